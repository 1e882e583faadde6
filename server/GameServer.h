#pragma once

#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "server/BoundedHttpServer.h"
#include "server/GameService.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/Storage.h"

namespace runner::server {

// The HTTP side of the server: a cpp-httplib server (BoundedHttpServer) with
// a thread pool and TCP_NODELAY that admits, routes and answers requests for
// GameService, and serves /healthz and /metrics.
//
// Admission happens when a request's headers have been read and before any
// of its body is: unknown paths, wrong methods, rate-limited clients, bodies
// announced larger than the limit, GET requests with a body and bodies of
// another type than a form are refused there, so a refused body is never read.
// A body without a declared length (chunked) is read up to the limit and
// refused as soon as it passes it. No request can make the server read more
// than the limit plus room for its headers (BoundedSocketStream). Every reply carries X-Request-Id, and every
// request is logged with it and counted in the metrics.
// Owns the storage; owned by main (or a test).
class GameServer {
  public:
    GameServer(const ServerConfig& config, std::unique_ptr<Storage> storage);
    ~GameServer();  // stops serving
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the listen address; returns the port (the one chosen when the
    // configured port is 0). Throws std::runtime_error when it cannot bind.
    int Bind();
    // Serves until Stop. Bind first.
    void Run();
    // Bind and Run on a thread of its own; returns the port.
    int Start();
    // Stops serving; Run returns. Safe from any thread, and more than once.
    void Stop();

    int port() const { return port_; }
    Metrics& metrics() { return metrics_; }

  private:
    using Request = httplib::Request;
    using Response = httplib::Response;

    void Routes();
    httplib::Server::HandlerResponse Admit(const Request& request, Response& response);
    void ServeForm(const Request& request, Response& response, const httplib::ContentReader& reader,
                   Endpoint::Id endpoint);
    void Answer(Response& response, const ServiceReply& reply);
    void Refuse(const Request& request, Response& response, int status, std::string message,
                bool closeConnection);
    void LogAndCount(const Request& request, const Response& response);
    std::string ClientAddress(const Request& request) const;
    bool IsTrustedProxy(const std::string& address) const;
    // Starts the request's context unless Admit (or an earlier hook) has.
    void EnsureBegun(const Request& request, Response& response) const;

    ServerConfig config_;
    std::unique_ptr<Storage> storage_;
    Metrics metrics_;
    RateLimiter limiter_;
    std::unique_ptr<GameService> service_;
    BoundedHttpServer http_;
    int port_ = -1;
    socket_t listenSocket_ = -1;  // set while binding
    std::thread thread_;
};

}  // namespace runner::server
