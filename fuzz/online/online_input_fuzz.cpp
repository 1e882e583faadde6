// libFuzzer target: arbitrary bytes as a game-server reply body and as the game's
// config file. Beyond "no crash, no sanitizer report" it checks:
//   - a body decodes as a success only when its "err" reads as 0, and as a server
//     error only with an "err" other than 0;
//   - a config value that reads as a server address normalizes to an http(s)
//     address that normalizes to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "online/HttpReply.h"
#include "online/ServerSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    int err = 0;
    const bool enveloped = Zentra::HttpReply::ReadErr(text, err);
    {
        std::string payload;
        int code = 0;
        std::string why;
        const auto outcome = Zentra::HttpReply::Decode(text, payload, code, why);
        if (outcome == Zentra::HttpReply::Outcome::Ok && !(enveloped && err == 0)) std::abort();
        if (outcome == Zentra::HttpReply::Outcome::ServerError && !(enveloped && err != 0 && code == err))
            std::abort();
    }
    {
        std::vector<int> payload;
        int code = 0;
        std::string why;
        Zentra::HttpReply::Decode(text, payload, code, why);
    }

    for (const char* key : {"server", "salt"}) {
        const auto value = ServerSettings::ReadConfigValue(text, key);
        if (!value) continue;
        if (const auto url = ServerSettings::NormalizeBaseUrl(*value)) {
            if (!url->starts_with("http://") && !url->starts_with("https://")) std::abort();
            if (ServerSettings::NormalizeBaseUrl(*url) != url) std::abort();
        }
    }
    return 0;
}
