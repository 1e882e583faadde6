#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/FormData.h"
#include "server/Metrics.h"
#include "server/RaceVerifier.h"
#include "server/ServiceReply.h"
#include "server/Storage.h"
#include "server/UserIdGenerator.h"
#include "server/VersionText.h"

namespace runner::server {

// What the game's endpoints do, apart from HTTP: each takes the decoded form
// fields of one request and returns its reply. Every field is checked before
// anything is stored; a storage failure becomes an error reply (503) that the
// game retries. Thread-safe. Owned by GameServer.
class GameService {
  public:
    struct Settings {
        std::string salt;
        VersionText minVersion;
        std::string downloadUrl;
        std::string videoUrl;
    };

    static constexpr std::size_t kOpponents = 2;
    // Draws of a new user id before giving up; with 60-bit ids even one
    // collision means something is badly wrong with the random source.
    static constexpr int kIdAttempts = 8;

    GameService(Settings settings, Storage& storage, Metrics& metrics,
                UserIdGenerator ids = UserIdGenerator());

    ServiceReply Version(const FormData& form) const;
    ServiceReply Video() const;
    ServiceReply Now() const;
    ServiceReply NewUserId() const;
    ServiceReply Load(const FormData& form) const;
    ServiceReply Save(const FormData& form) const;
    ServiceReply Record(const FormData& form) const;

    // Race records are replayed before they are stored (none: stored as sent).
    void SetRaceVerifier(const RaceVerifier* verifier) { verifier_ = verifier; }

  private:
    ServiceReply LoadRaceRecords(const FormData& form) const;
    ServiceReply SaveRaceRecord(const FormData& form) const;

    Settings settings_;
    Storage& storage_;
    Metrics& metrics_;
    UserIdGenerator ids_;
    const RaceVerifier* verifier_ = nullptr;
};

}  // namespace runner::server
