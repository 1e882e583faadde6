#pragma once
// RemoteApi: the game's two calls to the record service ("/runner/record.php"
// on the game server): the recorded racers of a race track, and the upload of
// the player's finished record. Static; replies arrive on the main loop.
//
// The load has a time limit (kLoadTimeoutSeconds): a stalled server must not
// leave the race preparation waiting, so after it the built-in records stand in.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflect.h"

class RemoteApi {
  public:
    static constexpr const char* kPath = "/runner/record.php";
    static constexpr int kLoadTimeoutSeconds = 10;

    // One stored record as the service lists it.
    struct Record {
        int id = 0;
        int race = 0;
        std::string uid;
        std::string data;
        std::string frames;
        std::string pubtime;
        RUNNER_FIELDS(id, race, uid, data, frames, pubtime);
    };

    using LoadOk = std::function<void(const std::vector<Record>&)>;
    using Fail = std::function<void(int, const std::string&)>;

    // Sends the load ("uid", "race"); an empty uid goes as "anonymous".
    static void LoadUserRecord(const std::string& uid, int race, LoadOk ok, Fail fail);
    // Sends the save ("action" save, "uid", "race", "data", "frames").
    static void SaveUserRecord(const std::string& uid, int race, const std::string& data, int frames,
                               std::function<void(const std::string&)> ok, Fail fail);

    static std::string Url();
};
