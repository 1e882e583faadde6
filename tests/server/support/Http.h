#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cctype>
#include <string>

#include "server/SaveSignature.h"

namespace runner::server::test {

// One reply as a test looks at it: the HTTP status, the envelope's "err" and
// "data" when the body is one (err -1 otherwise), the raw body and headers.
struct Reply {
    int status = -1;  // -1: no reply at all
    int err = -1;
    nlohmann::json data;
    std::string body;
    httplib::Headers headers;
};

inline Reply ToReply(const httplib::Result& result) {
    Reply reply;
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.headers = result->headers;
    const auto envelope = nlohmann::json::parse(reply.body, nullptr, false);
    if (envelope.is_object() && envelope.contains("err") && envelope["err"].is_number_integer() &&
        envelope.contains("data")) {
        reply.err = envelope["err"].get<int>();
        reply.data = envelope["data"];
    }
    return reply;
}

// Form encoding of one value: everything but unreserved characters as %XX.
inline std::string UrlEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

inline httplib::Client Client(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return client;
}

// A form post, encoded by cpp-httplib as the game's HTTP client would.
inline Reply Post(int port, const std::string& path, const httplib::Params& fields) {
    auto client = Client(port);
    return ToReply(client.Post(path.c_str(), fields));
}

inline Reply PostBody(int port, const std::string& path, const std::string& body,
                      const std::string& type = "application/x-www-form-urlencoded") {
    auto client = Client(port);
    return ToReply(client.Post(path.c_str(), body, type.c_str()));
}

inline Reply Get(int port, const std::string& path) {
    auto client = Client(port);
    return ToReply(client.Get(path.c_str()));
}

// The three fields of a signed save.
inline httplib::Params SaveFields(const std::string& salt, const std::string& uid, const std::string& data) {
    return {{"uid", uid}, {"pwd", SaveSignature::Expected(salt, uid)}, {"data", data}};
}

inline std::string Record(std::uint32_t checkId, int gold = 0) {
    return R"({"checkID":)" + std::to_string(checkId) + R"(,"totalGold":)" + std::to_string(gold) +
           R"(,"funBuildingCurLevel":[0,0,0,0,5],"curEquipData":[{"equipID":100,"curSkillLevel":0,)"
           R"("curSuitLevel":0,"unlock":true,"isEquip":true}],"curPetData":[]})";
}

}  // namespace runner::server::test
