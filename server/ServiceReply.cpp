#include "server/ServiceReply.h"

namespace runner::server {

ServiceReply ServiceReply::Envelope(int err, const nlohmann::json& data, int status) {
    // Every text placed here was checked to be UTF-8 on the way in; replacing
    // rather than throwing keeps a reply possible should one slip through.
    return EnvelopeOfJson(err, data.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), status);
}

ServiceReply ServiceReply::EnvelopeOfJson(int err, const std::string& dataJson, int status) {
    ServiceReply reply;
    reply.status_ = status;
    reply.err_ = err;
    // Written by hand to keep "err" first, where a person reading raw replies looks.
    reply.body_.reserve(dataJson.size() + 24);
    reply.body_.append("{\"err\":")
        .append(std::to_string(err))
        .append(",\"data\":")
        .append(dataJson)
        .append("}");
    reply.contentType_ = "application/json; charset=utf-8";
    return reply;
}

ServiceReply ServiceReply::Error(int status, int err, std::string message) {
    return Envelope(err, nlohmann::json(std::move(message)), status);
}

ServiceReply ServiceReply::Text(std::string text, int status, std::string contentType) {
    ServiceReply reply;
    reply.status_ = status;
    reply.err_ = status == 200 ? ErrorCode::kOk : status;
    reply.body_ = std::move(text);
    reply.contentType_ = std::move(contentType);
    return reply;
}

}  // namespace runner::server
