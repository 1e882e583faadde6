#pragma once
// CloudSave: mirrors the player's record to the game server. Every save posts
// the whole record text to "/runner/save.php" as the form uid, pwd (GetMD5: the
// MD5 of the salt followed by the user id) and data, with a time limit of 10 s;
// only a reply with err 0 acknowledges it. Nothing of it ever reaches the
// player: failures are logged and retried.
//
// What keeps a save from being lost or from flooding a server that is down:
//   - the newest text of each player that the server has not acknowledged (the
//     outbox) is written to the settings store before it is posted, and the next
//     start sends it again (ResendPending) — a killed game loses nothing;
//   - a failed post is retried after a back-off that starts at 0.5 s and doubles
//     up to 30 s, each wait drawn between half and all of its nominal length
//     (jitter, so that clients a server outage failed together do not return
//     together); one retry is pending per player at a time, and it sends the
//     newest unacknowledged text, which carries every earlier change;
//   - while a retry is pending, new saves only replace the outbox: they go with
//     the retry instead of each knocking on its own;
//   - a retry stops once a newer text of the same player was acknowledged. Texts
//     are ordered by their counter (the record's "checkID"), then by when they
//     were saved: the server applies a counter equal to its own, so of two texts
//     with one counter the later is the newer;
//   - any acknowledgement ends the back-off and sends a waiting outbox at once.
// Waits run on the engine's real-time clock (Time::RealtimeSinceStartup), which a
// headless run advances by its fixed step.
//
// An engine system of the context (Instance()), ticked in the delivery step.
// The record's owner hands it each text with Save(userId, text).
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Event.h"
#include "platform/core/Random.h"

class CloudSave final : public engine::EngineSystem {
  public:
    struct Settings {
        double firstRetryDelay = 0.5;  // seconds, nominal
        double maxRetryDelay = 30.0;   // seconds, nominal
        double jitter = 0.5;           // a wait is its nominal length times [1 - jitter, 1]
        int timeoutSeconds = 10;       // time limit of each post
    };
    struct Stats {
        uint64_t posts = 0;         // posts sent, retries included
        uint64_t acknowledged = 0;  // replies with err 0
        uint64_t failed = 0;        // network errors, err not 0, unreadable replies
        uint64_t retries = 0;       // posts sent by the back-off
    };

    // Settings-store keys: the outbox text of a player is kPendingKey + user id; the
    // device-wide kPendingUsersKey lists, as a JSON array, the players that have one.
    static constexpr const char* kPendingKey = "CloudSavePending";
    static constexpr const char* kPendingUsersKey = "CloudSavePendingUsers";
    static constexpr const char* kSavePath = "/runner/save.php";

    CloudSave();
    ~CloudSave() override;
    CloudSave(const CloudSave&) = delete;
    CloudSave& operator=(const CloudSave&) = delete;

    static CloudSave& Instance();

    void SetSettings(const Settings& settings) { settings_ = settings; }
    const Settings& GetSettings() const { return settings_; }

    // Saves one record text of the player: into the outbox, then posted (at once, or
    // with the pending retry). An empty user id is logged and nothing is sent.
    void Save(const std::string& userId, const std::string& recordText);

    // Sends the outbox texts an earlier run left in the settings store. Call at
    // start, before the login reads the server's copy.
    void ResendPending();

    // The player's newest unacknowledged text, or none once the server has it.
    std::optional<std::string> PendingText(const std::string& userId) const;
    // Whether a post of the player is in flight or a retry is waiting.
    bool Busy(const std::string& userId) const;
    // Seconds until the player's waiting retry (negative when none waits).
    double RetryIn(const std::string& userId) const;

    // The signature "pwd" of userID: the MD5 of the salt followed by the id, as 32
    // lowercase hexadecimal digits; none for an empty id.
    static std::optional<std::string> GetMD5(const std::string& userID);
    // The record text's counter "checkID"; none when the text has no readable one.
    static std::optional<uint32_t> ReadCheckId(std::string_view recordText);

    const Stats& GetStats() const { return stats_; }
    // Raised when the server acknowledged a text: user id, its counter.
    engine::Event<const std::string&, uint32_t> onAcknowledged;

    void DeliverAsync() override;

  private:
    // The order of texts: counter first, then the order they were saved in.
    struct Version {
        uint32_t checkId = 0;
        uint64_t seq = 0;
        bool NewerThan(const Version& o) const {
            return checkId != o.checkId ? checkId > o.checkId : seq > o.seq;
        }
    };
    struct Player {
        bool anyAcked = false;
        Version acked;
        bool hasPending = false;  // an outbox text the server has not acknowledged
        Version pending;
        std::string pendingText;
        std::vector<uint64_t> inFlight;  // seq of each post in flight
        int failures = 0;                // failed attempts since the last acknowledgement
        double retryAt = -1;             // real time of the waiting retry; < 0: none
    };

    void Post(const std::string& userId, Player& p, const std::string& text, Version v, bool retry);
    void OnAcknowledged(const std::string& userId, Version v);
    void OnFailed(const std::string& userId, Version v, int code, const std::string& why);
    void ScheduleRetry(const std::string& userId, Player& p);
    void SetPending(const std::string& userId, Player& p, const std::string& text, Version v);
    void ClearPending(const std::string& userId, Player& p);
    bool PendingInFlight(const Player& p) const;
    std::vector<std::string> StoredPendingUsers() const;
    void StorePendingUsers(const std::vector<std::string>& users) const;
    double Now() const;

    Settings settings_;
    Stats stats_;
    std::unordered_map<std::string, Player> players_;
    uint64_t seq_ = 0;
    engine::Pcg32 rng_;
};
