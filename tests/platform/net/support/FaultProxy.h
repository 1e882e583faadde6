/*
 * Accepts connections on a loopback port of its own and gives each to a worker thread, which reads
 * a request, records its path and body, and then replies as told. A reply set for the path goes
 * first, then the mode decides. The acceptor, the workers and the test share the object: a mutex
 * guards the maps, the upstream address and the worker list, while the mode and the stop flag are
 * atomic. The waits on sockets are polls of 20 ms, so that the destructor can stop and join the
 * threads.
 */
#pragma once
// FaultProxy: a loopback HTTP server for tests that stands in front of the real
// game server and misbehaves on demand. In Forward mode each request goes to the
// upstream server and its reply comes back as it was; the other modes answer
// every request with an HTTP 500 page, with 200 and text that is not JSON, never
// (the connection stays silent), or by closing the connection. It counts the
// requests it received, by path. One thread per connection, keep-alive honoured.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

class FaultProxy {
  public:
    enum class Mode { Forward, Status500, Garbage, Silent, Close };

    // The socket listens and port_ is set before the thread starts, so BaseUrl is valid and
    // clients can connect as soon as the constructor returns.
    explicit FaultProxy(std::string upstream = {}) : upstream_(std::move(upstream)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Zero lets the system pick a free port, so several proxies can run side by side;
        // getsockname below finds out which.
        addr.sin_port = 0;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 64) != 0)
            throw std::runtime_error("proxy listen failed");
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    // The order matters. Once the acceptor has been joined, no new worker can appear, and the list
    // can be taken over whole.
    ~FaultProxy() {
        stop_ = true;
        acceptor_.join();
        ::close(listener_);
        std::vector<std::thread> workers;
        {
            std::lock_guard<std::mutex> g(mutex_);
            // Moved out so that the joins run without the lock: a worker may still need the mutex
            // to record its request, and would never end if it were held here.
            workers.swap(workers_);
        }
        for (auto& w : workers)
            w.join();
    }
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // Read once for each request, so a change applies from the next one on; connections that are
    // being kept silent notice it and close.
    void SetMode(Mode m) { mode_ = m; }
    // Answers every request of `path` with this status and body, whatever the mode.
    void SetReply(const std::string& path, long status, std::string body) {
        std::lock_guard<std::mutex> g(mutex_);
        canned_[path] = {status, std::move(body)};
    }
    void SetUpstream(std::string url) {
        std::lock_guard<std::mutex> g(mutex_);
        upstream_ = std::move(url);
    }
    int Port() const { return port_; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The path is without its query. A request counts once it has been read in full, before it is
    // answered, so those met with silence or a closed connection count too.
    int Requests(const std::string& path) const {
        std::lock_guard<std::mutex> g(mutex_);
        auto it = counts_.find(path);
        return it == counts_.end() ? 0 : it->second;
    }
    // The bodies received for path, in order.
    std::vector<std::string> Bodies(const std::string& path) const {
        std::lock_guard<std::mutex> g(mutex_);
        auto it = bodies_.find(path);
        return it == bodies_.end() ? std::vector<std::string>{} : it->second;
    }

  private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd fd{listener_, POLLIN, 0};
            // A plain accept would block and never see stop_. A timeout and an error both lead
            // back to the check.
            if (::poll(&fd, 1, 20) <= 0) continue;
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            std::lock_guard<std::mutex> g(mutex_);
            // A finished worker stays in the list until the destructor joins it.
            workers_.emplace_back([this, client] { Serve(client); });
        }
    }

    // Reads until `want` bytes are buffered or the peer closes; false on close or stop.
    bool Fill(int fd, std::string& buffer, size_t want) {
        // A want of 0 means one more chunk of any size, for when the length of the header is not
        // yet known.
        while (buffer.size() < want || want == 0) {
            pollfd p{fd, POLLIN, 0};
            if (stop_) return false;
            if (::poll(&p, 1, 20) <= 0) continue;
            char chunk[8192];
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer.append(chunk, static_cast<size_t>(n));
            if (want == 0) return true;
        }
        return true;
    }

    // The buffer outlives the single request: bytes that came early for the next one are kept and
    // used in the next round. Each way out closes the socket once.
    void Serve(int fd) {
        std::string buffer;
        while (!stop_) {
            size_t headerEnd;
            while ((headerEnd = buffer.find("\r\n\r\n")) == std::string::npos)
                if (!Fill(fd, buffer, 0)) return Close(fd);
            const std::string head = buffer.substr(0, headerEnd);
            size_t length = 0;
            // Header names may come in any case, so the search runs on a lower-case copy; lowering
            // keeps the length, so positions fit head as well. The 15 is the length of the name
            // with its colon, and stoul skips the space after it. Without the header the length
            // stays 0.
            for (size_t at = 0; (at = Lower(head).find("content-length:", at)) != std::string::npos; ++at)
                length = std::stoul(head.substr(at + 15));
            // The 4 is the blank line. With a header of 100 bytes and a body of 42, it waits for
            // 146.
            if (!Fill(fd, buffer, headerEnd + 4 + length)) return Close(fd);
            const std::string body = buffer.substr(headerEnd + 4, length);
            buffer.erase(0, headerEnd + 4 + length);
            // For "POST /a?x=1 HTTP/1.1" the spaces are at 4 and 11, so target is "/a?x=1" and
            // path "/a". The upstream gets target; counts and set replies go by path.
            const size_t sp1 = head.find(' ');
            const size_t sp2 = head.find(' ', sp1 + 1);
            const std::string method = head.substr(0, sp1);
            const std::string target = head.substr(sp1 + 1, sp2 - sp1 - 1);
            const std::string path = target.substr(0, target.find('?'));
            // Copied under the lock and sent after it is released, so a slow client does not hold
            // up the other threads.
            std::optional<std::pair<long, std::string>> canned;
            {
                std::lock_guard<std::mutex> g(mutex_);
                ++counts_[path];
                bodies_[path].push_back(body);
                if (auto it = canned_.find(path); it != canned_.end()) canned = it->second;
            }
            if (canned) {
                Send(fd, canned->first, "application/json", canned->second);
                continue;
            }
            switch (mode_.load()) {
                case Mode::Forward: {
                    long status = 0;
                    std::string reply;
                    // If the upstream cannot be reached, the client sees a closed connection, not
                    // an invented status.
                    if (!ForwardTo(method, target, body, status, reply)) return Close(fd);
                    Send(fd, status, "application/json", reply);
                    break;
                }
                case Mode::Status500:
                    Send(fd, 500, "text/html",
                         "<html><body><h1>500 Internal Server Error</h1></body></html>");
                    break;
                case Mode::Garbage:
                    Send(fd, 200, "text/plain", "}{ not json at all");
                    break;
                case Mode::Silent:
                    // Ends when the mode changes, the proxy stops or the client hangs up. The peek
                    // finds out about a hang-up without taking data from the socket.
                    while (!stop_ && mode_ == Mode::Silent) {
                        pollfd p{fd, POLLIN, 0};
                        if (::poll(&p, 1, 20) > 0) {
                            char c;
                            if (::recv(fd, &c, 1, MSG_PEEK) <= 0) return Close(fd);
                        }
                    }
                    return Close(fd);
                case Mode::Close:
                    return Close(fd);
            }
        }
        Close(fd);
    }

    static std::string Lower(std::string s) {
        // Through unsigned char, since tolower is undefined for the negative values a plain char
        // can have.
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // True for any HTTP status, 404 and 500 included; false only if the transfer itself failed.
    // Methods other than POST are sent on as GET.
    bool ForwardTo(const std::string& method, const std::string& target, const std::string& body,
                   long& status, std::string& reply) {
        std::string url;
        {
            std::lock_guard<std::mutex> g(mutex_);
            url = upstream_ + target;
        }
        CURL* e = curl_easy_init();
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_TIMEOUT, 10L);
        // The plus turns the lambda into a plain function pointer, which a variadic function like
        // this one needs. Returning the full size tells curl that all was taken; less would abort
        // the transfer.
        curl_easy_setopt(
            e, CURLOPT_WRITEFUNCTION, +[](char* d, size_t s, size_t n, void* out) {
                static_cast<std::string*>(out)->append(d, s * n);
                return s * n;
            });
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &reply);
        if (method == "POST") {
            // Set before the body, because curl copies as many bytes as the size says; without it
            // the copy would stop at the first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, body.c_str());
        }
        const CURLcode rc = curl_easy_perform(e);
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(e);
        return rc == CURLE_OK;
    }

    // The exact Content-Length tells the client where the reply ends, so the connection can stay
    // open for the next request.
    static void Send(int fd, long status, const char* type, const std::string& body) {
        std::string out = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + type +
                          "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        size_t sent = 0;
        while (sent < out.size()) {
            // One call may take only a part, hence the loop. Without MSG_NOSIGNAL, a client that
            // has hung up would end the whole test process with SIGPIPE.
            const ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    static void Close(int fd) { ::close(fd); }

    int listener_ = -1;
    int port_ = 0;
    std::string upstream_;
    std::atomic<bool> stop_{false};
    std::atomic<Mode> mode_{Mode::Forward};
    std::thread acceptor_;
    // Mutable so that the const getters can lock it. It guards upstream_ and the containers below.
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::pair<long, std::string>> canned_;
    std::map<std::string, std::vector<std::string>> bodies_;
};

}  // namespace net_test
