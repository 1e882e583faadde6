/*
 * Closes the connection's socket on destruction, unless the descriptor is negative.
 */
#include "server/HttpConnection.h"

#include <unistd.h>

namespace runner::server {

HttpConnection::~HttpConnection() {
    if (fd >= 0) ::close(fd);
}

}  // namespace runner::server
