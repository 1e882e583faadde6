#pragma once

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/Endpoint.h"
#include "server/GameService.h"
#include "server/HttpFront.h"
#include "server/HttpHandler.h"
#include "server/Metrics.h"
#include "server/RateLimiter.h"
#include "server/ServerConfig.h"
#include "server/StaticSite.h"
#include "server/Storage.h"

namespace runner::server {

// The HTTP side of the server: an HttpFront (event loops and a worker pool)
// through which it admits, routes and answers requests for GameService, and
// serves /healthz and /metrics.
//
// Admission happens when a request's head has been read and before any of
// its body is: unknown paths, wrong methods, rate-limited clients, bodies
// announced larger than the limit, GET requests with a body and bodies of
// another type than a form are refused there, so a refused body is never
// kept. A chunked body is read up to the limit and refused as soon as it
// passes it. Every reply carries X-Request-Id, and every request is logged
// with it and counted in the metrics. Requests that touch storage run on the
// workers; the others on the I/O threads. Owns the storage; owned by main (or
// a test).
class GameServer final : private HttpHandler {
  public:
    GameServer(const ServerConfig& config, std::unique_ptr<Storage> storage);
    ~GameServer() override;  // stops serving
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds the listen address; returns the port (the one chosen when the
    // configured port is 0). Throws std::runtime_error when it cannot bind.
    int Bind();
    // Serves until Stop. Bind first.
    void Run();
    // Bind and Run on a thread of its own; returns the port.
    int Start();
    // Stops serving; Run returns once the requests in flight are answered.
    // Safe from any thread, and more than once.
    void Stop();

    int port() const { return port_; }
    Metrics& metrics() { return metrics_; }

  private:
    std::optional<HttpResponse> Admit(HttpRequest& request) override;
    bool ServesInline(const HttpRequest& request) const override;
    HttpResponse Serve(HttpRequest& request) override;
    HttpResponse Malformed(HttpRequest& request, int status, const std::string& reason) override;
    void Finished(const HttpRequest& request, const HttpResponse& response) override;

    ServiceReply ServeEndpoint(HttpRequest& request, Endpoint::Id endpoint);
    HttpResponse Answer(HttpRequest& request, const ServiceReply& reply) const;
    HttpResponse Refuse(HttpRequest& request, int status, std::string message, bool closeConnection) const;
    void GiveId(HttpRequest& request) const;
    std::string ClientAddress(const HttpRequest& request) const;
    bool IsTrustedProxy(const std::string& address) const;
    std::string RenderMetrics();

    ServerConfig config_;
    std::unique_ptr<Storage> storage_;
    Metrics metrics_;
    RateLimiter limiter_;
    std::unique_ptr<GameService> service_;
    std::unique_ptr<RaceVerifier> raceVerifier_;
    std::unique_ptr<StaticSite> site_;  // the browser build, with --web-root
    HttpFront front_;
    int port_ = -1;
    std::thread thread_;
};

}  // namespace runner::server
