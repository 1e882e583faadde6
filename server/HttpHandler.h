#pragma once

#include <optional>
#include <string>

#include "server/HttpRequest.h"
#include "server/HttpResponse.h"

namespace runner::server {

// What the HTTP front (HttpFront) asks of the application that serves
// requests: whether to let a request's head in, whether it is cheap enough to
// serve on an I/O thread, the reply to it, the reply to a request that could
// not be read, and a note once a reply is made. Implemented by GameServer.
class HttpHandler {
  public:
    virtual ~HttpHandler() = default;

    // On an I/O thread, once a request's head is read and before any of its
    // body is: nothing to let it in, else the refusal. A refusal with `close`
    // false keeps the connection: the front then reads the body (within the
    // limit) and drops it.
    virtual std::optional<HttpResponse> Admit(HttpRequest& request) = 0;
    // True when Serve is quick and never waits (no storage): it then runs on
    // the I/O thread instead of a worker.
    virtual bool ServesInline(const HttpRequest& request) const = 0;
    // The reply to a complete, admitted request; on a worker thread unless
    // ServesInline.
    virtual HttpResponse Serve(HttpRequest& request) = 0;
    // The reply to a request that could not be read (`status` 400, 408, 413,
    // 414, 431, 505...); `request` holds what was read of it. The front ends
    // the connection after it.
    virtual HttpResponse Malformed(HttpRequest& request, int status, const std::string& reason) = 0;
    // Every reply, once made, from the thread that made it (log and metrics).
    virtual void Finished(const HttpRequest& request, const HttpResponse& response) = 0;
};

}  // namespace runner::server
