#pragma once

#include <httplib.h>

#include <chrono>
#include <cstddef>

namespace runner::server {

// A cpp-httplib server that serves each connection through a
// BoundedSocketStream, so no request can make it read (and hold) more than
// the read budget, and a refused body is not read on. Otherwise it is the
// library's server: routes, handlers and settings are set on it as usual.
// The keep-alive loop below follows the library's own. Owned by GameServer.
class BoundedHttpServer final : public httplib::Server {
  public:
    // `readBudget`: the most a request may read, head and body together.
    explicit BoundedHttpServer(std::size_t readBudget) : readBudget_(readBudget) {}

    // Timeouts as set_read_timeout and friends would; kept here because the
    // library keeps its own copies private to its socket streams.
    void SetTimeouts(std::chrono::milliseconds read, std::chrono::milliseconds write,
                     std::chrono::milliseconds keepAlive);

  private:
    bool process_and_close_socket(socket_t sock) override;

    const std::size_t readBudget_;
    std::chrono::milliseconds readTimeout_{5000};
    std::chrono::milliseconds writeTimeout_{5000};
    std::chrono::milliseconds keepAliveTimeout_{5000};
};

}  // namespace runner::server
