/*
 * Posts players' record texts to the server and keeps the newest unacknowledged one per player, in
 * memory and in PlayerPrefs. Save and ResendPending set this pending text and post it unless a
 * retry is waiting. A success clears it if nothing newer waits; a failure sets retryAt, and
 * DeliverAsync posts it again once that time has come. Versions, made of the record's counter and
 * a running seq_, tell which text is newer, so answers may arrive in any order. A retryAt below 0
 * means no retry is waiting, and inFlight holds the seq of the posts still unanswered.
 */
#include "online/CloudSave.h"

#include <algorithm>
#include <cmath>

#include "online/HttpManager.h"
#include "online/ServerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/net/Md5.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {
// Only the counter of a record text; every other key is passed over.
struct CheckIdOnly {
    // int64_t holds the whole uint32_t range and -1 besides, so a missing or too large counter can
    // be refused instead of wrapping round.
    int64_t checkID = -1;  // stays -1 when the text has none
    RUNNER_FIELDS(checkID);
};
}  // namespace

CloudSave::CloudSave() : rng_(std::random_device{}(), std::random_device{}()) {
    // Jitter has its own generator: drawing from the game's seeded one would make
    // runs depend on how the network behaved.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->AddSystem(this);
}

CloudSave::~CloudSave() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveSystem(this);
}

CloudSave& CloudSave::Instance() {
    return engine::Engine::Current().Singleton<CloudSave>();
}

double CloudSave::Now() const {
    return engine::Engine::Current().GetTime().realtimeSinceStartup;
}

// The salt goes first and the id second; swapping them gives another digest.
std::optional<std::string> CloudSave::GetMD5(const std::string& userID) {
    if (userID.empty()) return std::nullopt;
    return engine::Md5::HexDigest(ServerSettings::Current().Salt() + userID);
}

std::optional<uint32_t> CloudSave::ReadCheckId(std::string_view recordText) {
    CheckIdOnly only;
    if (!engine::FromJson(recordText, only) || only.checkID < 0 || only.checkID > UINT32_MAX)
        return std::nullopt;
    return static_cast<uint32_t>(only.checkID);
}

void CloudSave::Save(const std::string& userId, const std::string& recordText) {
    if (userId.empty()) {
        Log::Warning("cloud save: no user id yet, the record is not posted");
        return;
    }
    // A text without a readable counter is given 0. seq_ grows with each version, so two texts
    // with the same counter can still be told apart.
    const Version v{ReadCheckId(recordText).value_or(0), ++seq_};
    Player& p = players_[userId];
    SetPending(userId, p, recordText, v);
    if (p.retryAt >= 0) {
        // The server failed lately: this text goes with the waiting retry.
        Log::Debug("cloud save: counter {} waits for the retry in {:.1f} s", v.checkId, p.retryAt - Now());
        return;
    }
    // Does not wait for earlier posts, so several of one player's can be unanswered at once.
    Post(userId, p, recordText, v, false);
}

void CloudSave::ResendPending() {
    // StoredPendingUsers returns a copy, so changes to the stored list do not disturb this loop.
    for (const std::string& userId : StoredPendingUsers()) {
        const std::string key = kPendingKey + userId;
        if (!PlayerPrefs::HasKey(key)) continue;
        std::string text = PlayerPrefs::GetString(key);
        Player& p = players_[userId];
        if (p.hasPending) continue;  // this run has saved a newer text already
        const Version v{ReadCheckId(text).value_or(0), ++seq_};
        p.hasPending = true;
        p.pending = v;
        p.pendingText = std::move(text);
        Log::Info("cloud save: sending the unacknowledged record of {} (counter {}) again", userId,
                  v.checkId);
        if (p.retryAt < 0) Post(userId, p, p.pendingText, v, false);
    }
}

std::optional<std::string> CloudSave::PendingText(const std::string& userId) const {
    // For a player already known to this run memory decides, even when it says nothing is pending.
    // PlayerPrefs is read only for a player not in the map.
    if (auto it = players_.find(userId); it != players_.end()) {
        if (it->second.hasPending) return it->second.pendingText;
        return std::nullopt;
    }
    const std::string key = kPendingKey + userId;
    if (PlayerPrefs::HasKey(key)) return PlayerPrefs::GetString(key);
    return std::nullopt;
}

bool CloudSave::Busy(const std::string& userId) const {
    auto it = players_.find(userId);
    return it != players_.end() && (!it->second.inFlight.empty() || it->second.retryAt >= 0);
}

double CloudSave::RetryIn(const std::string& userId) const {
    auto it = players_.find(userId);
    if (it == players_.end() || it->second.retryAt < 0) return -1;
    // A retry that is due but not yet taken up by DeliverAsync gives 0, which keeps it apart from
    // the -1 for no retry.
    return std::max(0.0, it->second.retryAt - Now());
}

void CloudSave::Post(const std::string& userId, Player& p, const std::string& text, Version v, bool retry) {
    engine::HttpForm form;
    form.AddField("uid", userId);
    form.AddField("pwd", GetMD5(userId).value_or(std::string()));
    form.AddField("data", text);
    // Noted before the request is made, so its answer finds the seq to erase however soon it
    // comes.
    p.inFlight.push_back(v.seq);
    ++stats_.posts;
    if (retry) ++stats_.retries;
    // The callbacks find the player again by id: the map may have grown meanwhile.
    Zentra::HttpManager::Post<std::string>(
        ServerSettings::Current().Url(kSavePath), form,
        [this, userId, v](const std::string&) { OnAcknowledged(userId, v); },
        [this, userId, v](int code, const std::string& why) { OnFailed(userId, v, code, why); },
        settings_.timeoutSeconds);
}

void CloudSave::OnAcknowledged(const std::string& userId, Version v) {
    Player& p = players_[userId];
    std::erase(p.inFlight, v.seq);
    ++stats_.acknowledged;
    Log::Info("网络数据存储成功");
    // acked only moves forward. If counters 7 and 8 are both in flight and 8 is answered first,
    // acked becomes 8 and the later answer for 7 leaves it there. anyAcked lets the first answer
    // through, when acked holds no real version yet.
    if (!p.anyAcked || v.NewerThan(p.acked)) {
        p.anyAcked = true;
        p.acked = v;
    }
    p.failures = 0;
    // An answer for counter 7 leaves a pending 8 in place. If 8 is still in flight its own answer
    // settles it; otherwise it is posted below without waiting for the retry time.
    if (p.hasPending && !p.pending.NewerThan(p.acked)) {
        ClearPending(userId, p);
        p.retryAt = -1;
    } else if (p.hasPending && !PendingInFlight(p)) {
        // The server is back and a newer text waits: it goes now.
        p.retryAt = -1;
        Post(userId, p, p.pendingText, p.pending, true);
    }
    // Raised last, when the player's state is settled, so a listener that asks for PendingText or
    // calls Save sees the result of this answer.
    onAcknowledged.Raise(userId, v.checkId);
}

void CloudSave::OnFailed(const std::string& userId, Version v, int code, const std::string& why) {
    Player& p = players_[userId];
    std::erase(p.inFlight, v.seq);
    ++stats_.failed;
    // The pending text is cleared only by an acknowledgement, so a late failure of an older post
    // needs no retry.
    if (!p.hasPending) {
        Log::Info("cloud save: counter {} not accepted ({}), a newer record is on the server", v.checkId,
                  code);
        return;
    }
    // The newest text is already on its way: its own outcome decides what follows.
    if (PendingInFlight(p) || p.retryAt >= 0) {
        Log::Info("cloud save: counter {} not accepted ({}): {}", v.checkId, code, why);
        return;
    }
    // A failure that finds a retry waiting has returned above, so several posts failing together
    // raise failures, and with it the wait, only once.
    ScheduleRetry(userId, p);
    Log::Warning("cloud save: counter {} not accepted ({}): {}; retry {} in {:.2f} s", v.checkId, code, why,
                 p.failures, p.retryAt - Now());
}

void CloudSave::ScheduleRetry(const std::string& /*userId*/, Player& p) {
    ++p.failures;
    // Nominal wait: first * 2^(failures - 1), capped; the exponent is capped too so
    // that a long outage cannot overflow it.
    const int exponent = std::min(p.failures - 1, 30);
    // With a firstRetryDelay of 2 and a maxRetryDelay of 60, for example, the nominal waits are 2,
    // 4, 8, 16 and 32 s, and the sixth, 64, is cut to 60.
    const double nominal =
        std::min(settings_.maxRetryDelay, settings_.firstRetryDelay * std::ldexp(1.0, exponent));
    const double u = rng_.Value();  // [0, 1]
    // Jitter only shortens the wait: a nominal 10 s with jitter 0.5 and u 0.4 gives 10 * (1 - 0.2)
    // = 8 s. This spreads out clients that failed at the same moment. A jitter above 1 could make
    // the wait negative.
    const double wait = nominal * (1.0 - settings_.jitter * u);
    p.retryAt = Now() + wait;
}

void CloudSave::DeliverAsync() {
    if (players_.empty()) return;
    const double now = Now();
    for (auto& [userId, p] : players_) {
        if (p.retryAt < 0 || now < p.retryAt) continue;
        // Cleared even when nothing is posted below, because Save holds new texts back as long as
        // retryAt is set.
        p.retryAt = -1;
        if (!p.hasPending || PendingInFlight(p)) continue;
        Post(userId, p, p.pendingText, p.pending, true);
    }
}

// A retry keeps the seq of the text it repeats, so a match means that very text is still
// unanswered. DeliverAsync and OnAcknowledged test this before posting, which keeps one seq from
// standing in the list twice.
bool CloudSave::PendingInFlight(const Player& p) const {
    return std::find(p.inFlight.begin(), p.inFlight.end(), p.pending.seq) != p.inFlight.end();
}

void CloudSave::SetPending(const std::string& userId, Player& p, const std::string& text, Version v) {
    // A text older than the outbox's (its counter went down) does not replace it.
    if (p.hasPending && p.pending.NewerThan(v)) return;
    const bool wasPending = p.hasPending;
    p.hasPending = true;
    p.pending = v;
    p.pendingText = text;
    // Written through before the post goes: a killed game sends it at the next start.
    if (!PlayerPrefs::SetString(kPendingKey + userId, text))
        Log::Warning("cloud save: the unsent record could not be stored; it is kept for this run only");
    // The stored list is touched only when the player goes from nothing pending to something, not
    // on each save. The user may still be listed from an earlier run, hence the search before
    // adding.
    if (!wasPending) {
        std::vector<std::string> users = StoredPendingUsers();
        if (std::find(users.begin(), users.end(), userId) == users.end()) {
            users.push_back(userId);
            StorePendingUsers(users);
        }
    }
}

void CloudSave::ClearPending(const std::string& userId, Player& p) {
    p.hasPending = false;
    p.pendingText.clear();
    // clear() alone may keep the buffer of the record text allocated.
    p.pendingText.shrink_to_fit();
    // The text goes before the list entry: if the game ends between the two, a listed user without
    // a text is left, and ResendPending skips it.
    PlayerPrefs::DeleteKey(kPendingKey + userId);
    std::vector<std::string> users = StoredPendingUsers();
    if (std::erase(users, userId) > 0) StorePendingUsers(users);
}

std::vector<std::string> CloudSave::StoredPendingUsers() const {
    std::vector<std::string> users;
    const std::string text = PlayerPrefs::GetString(kPendingUsersKey);
    if (!text.empty() && !engine::FromJson(text, users))
        Log::Warning("cloud save: the list of unsent records is unreadable and is started afresh");
    return users;
}

void CloudSave::StorePendingUsers(const std::vector<std::string>& users) const {
    // No users means no key; StoredPendingUsers takes an empty text as an empty list without
    // parsing it.
    if (users.empty())
        PlayerPrefs::DeleteKey(kPendingUsersKey);
    else
        PlayerPrefs::SetString(kPendingUsersKey, engine::ToJson(users));
}
