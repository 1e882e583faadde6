#pragma once
// HttpReply: reads the body of a game-server reply, the envelope {"err": int,
// "data": payload}, for HttpManager and HttpRequest. Stateless.
#include <string>
#include <string_view>

#include "online/HttpMessage.h"
#include "platform/data/Json.h"

namespace Zentra {

class HttpReply {
  public:
    enum class Outcome { Ok, ServerError, Unparseable };

    // Ok with the payload; ServerError with "err" and the error text (the reply's
    // "data" when it is a text, else the whole body); Unparseable when the body is
    // not a JSON object with an integer "err" (an HTML error page), or when "err"
    // is 0 and "data" is not of the payload's type.
    template <class T>
    static Outcome Decode(std::string_view body, T& payload, int& err, std::string& errText) {
        if (!ReadErr(body, err)) return Outcome::Unparseable;
        if (err != 0) {
            HttpErrorMessage message;
            errText = engine::FromJson(body, message) ? message.data : std::string(body);
            return Outcome::ServerError;
        }
        HttpMessage<T> message;
        if (!engine::FromJson(body, message)) return Outcome::Unparseable;
        payload = std::move(message.data);
        return Outcome::Ok;
    }

    // The envelope's "err"; false when body is not a JSON object with an integer "err".
    static bool ReadErr(std::string_view body, int& err);
};

}  // namespace Zentra
