#pragma once
// The HTTP layer's records: the game server's reply envelope {"err": int,
// "data": payload}, the request methods and the states of a request.
#include <climits>
#include <string>

#include "platform/core/Reflect.h"

namespace Zentra {

// The reply envelope; T is the payload's type on success.
template <class T>
struct HttpMessage {
    // What err holds when the text had no "err": such a text is not an envelope.
    static constexpr int kNoErr = INT_MIN;
    int err = kNoErr;
    T data{};
    RUNNER_FIELDS(err, data);
};

// The envelope of an error reply: its data is a text.
using HttpErrorMessage = HttpMessage<std::string>;

enum class HttpMethod { Get = 0, Post = 1, Put = 2, Delete = 3 };

enum class HttpStatus { Ready = 0, Requesting = 1, Completed = 2 };

}  // namespace Zentra
