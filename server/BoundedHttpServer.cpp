#include "server/BoundedHttpServer.h"

#include <sys/socket.h>
#include <unistd.h>

#include "server/BoundedSocketStream.h"

namespace runner::server {

void BoundedHttpServer::SetTimeouts(std::chrono::milliseconds read, std::chrono::milliseconds write,
                                    std::chrono::milliseconds keepAlive) {
    readTimeout_ = read;
    writeTimeout_ = write;
    keepAliveTimeout_ = keepAlive;
    set_read_timeout(read);
    set_write_timeout(write);
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(keepAlive).count());
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    bool ok = false;
    {
        BoundedSocketStream stream(sock, readTimeout_, writeTimeout_, readBudget_);
        // Stop waiting for the next request as soon as the server is stopped.
        const auto running = [this] { return svr_sock_ != INVALID_SOCKET; };
        for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
            if (!stream.WaitForRequest(keepAliveTimeout_, running)) break;
            bool closed = false;
            // The last request a connection may make is answered "Connection: close".
            ok = process_request(stream, left == 1, closed, nullptr);
            if (!ok || closed || stream.Exhausted() || stream.ReplyClosesConnection()) break;
        }
    }  // the stream sends what it still holds
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace runner::server
