#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace runner::server {

// The "err" codes this server answers with. 0 is success; the game retries a
// save on anything else. Codes of bad requests mirror the HTTP status sent
// with them.
namespace ErrorCode {
constexpr int kOk = 0;
constexpr int kVersionTooOld = 1;  // ver.php; data is the download address
constexpr int kNoVideo = 1;        // video.php
constexpr int kBadRequest = 400;
constexpr int kBadSignature = 403;
constexpr int kNotFound = 404;  // load.php: no record; or an unknown path
constexpr int kMethodNotAllowed = 405;
constexpr int kCounterTooFarAhead = 409;
constexpr int kRecordRefused = 422;  // record.php: the race record does not replay to its time
constexpr int kLengthRequired = 411;
constexpr int kBodyTooLarge = 413;
constexpr int kUnsupportedMediaType = 415;
constexpr int kTooManyRequests = 429;
constexpr int kInternal = 500;
constexpr int kUnavailable = 503;  // the database failed; try again
}  // namespace ErrorCode

// One answer of an endpoint: the HTTP status and either the JSON envelope
// {"err": ..., "data": ...} every game endpoint uses, or plain text
// (now.php, healthz, metrics). A plain value.
class ServiceReply {
  public:
    static ServiceReply Envelope(int err, const nlohmann::json& data, int status = 200);
    // The same with `dataJson` already written as JSON text.
    static ServiceReply EnvelopeOfJson(int err, const std::string& dataJson, int status = 200);
    // An error envelope whose data is `message`, sent with HTTP `status`.
    static ServiceReply Error(int status, int err, std::string message);
    static ServiceReply Text(std::string text, int status = 200,
                             std::string contentType = "text/plain; charset=utf-8");

    int status() const { return status_; }
    int err() const { return err_; }
    const std::string& body() const { return body_; }
    const std::string& contentType() const { return contentType_; }

  private:
    int status_ = 200;
    int err_ = 0;
    std::string body_;
    std::string contentType_;
};

}  // namespace runner::server
