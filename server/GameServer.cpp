#include "server/GameServer.h"

#include <spdlog/spdlog.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <regex>
#include <stdexcept>

#include "server/DecimalText.h"
#include "server/FormData.h"
#include "server/RequestContext.h"

namespace runner::server {
namespace {

constexpr const char* kRequestIdHeader = "X-Request-Id";
// Room for a request's line and headers on top of the body limit; httplib
// itself refuses a request line over 8 KiB.
constexpr std::size_t kHeadAllowance = 32 * 1024;

GameService::Settings ServiceSettings(const ServerConfig& config) {
    GameService::Settings settings;
    settings.salt = config.salt;
    settings.minVersion = VersionText::Parse(config.minVersion).value_or(VersionText());
    settings.downloadUrl = config.downloadUrl;
    settings.videoUrl = config.videoUrl;
    return settings;
}

// After refusing a request whose body was not read, the unread bytes must
// not be taken for the next request (a body can carry a whole smuggled
// request). Marking the request as closing makes httplib answer
// "Connection: close", and BoundedHttpServer ends the connection after such a
// reply. (The Request object itself is not const; httplib only lends it out
// as const.)
void CloseAfterReply(const httplib::Request& request) {
    auto& headers = const_cast<httplib::Request&>(request).headers;
    headers.erase("Connection");
    headers.emplace("Connection", "close");
}

// Paths are the client's text; keep log lines one line and short.
std::string SafeForLog(std::string_view text) {
    std::string out;
    for (const char c : text.substr(0, 120)) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    return out;
}

// Reasons for the refusals httplib makes by itself.
std::string Reason(int status) {
    switch (status) {
        case 400:
            return "bad request";
        case 404:
            return "unknown path";
        case 413:
            return "request body too large";
        case 414:
            return "request target too long";
        case 416:
            return "bad range";
        case 431:
            return "request headers too large";
        case 500:
            return "internal error";
        default:
            return "request refused";
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

GameServer::GameServer(const ServerConfig& config, std::unique_ptr<Storage> storage)
    : config_(config),
      storage_(std::move(storage)),
      limiter_(config.rateLimit, config.ResolvedBurst()),
      service_(std::make_unique<GameService>(ServiceSettings(config), *storage_, metrics_)),
      http_(config.maxBodyBytes + kHeadAllowance) {
    const auto threads = static_cast<std::size_t>(config_.threads);
    http_.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    http_.set_tcp_nodelay(true);
    http_.set_keep_alive_max_count(1000);
    http_.SetTimeouts(std::chrono::seconds(5), std::chrono::seconds(5), std::chrono::seconds(5));
    // Admit refuses oversized bodies first; this is httplib's own backstop.
    http_.set_payload_max_length(config_.maxBodyBytes);
    // Replaces httplib's defaults, which also set SO_REUSEPORT: with it a
    // second server started on a port in use would silently share it.
    http_.set_socket_options([this](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listenSocket_ = socket;
    });
    Routes();
}

GameServer::~GameServer() {
    Stop();
}

int GameServer::Bind() {
    if (config_.port == 0) {
        port_ = http_.bind_to_any_port(config_.listenAddress);
    } else {
        port_ = http_.bind_to_port(config_.listenAddress, config_.port) ? config_.port : -1;
    }
    if (port_ <= 0) {
        throw std::runtime_error("cannot listen on " + config_.listenAddress + ":" +
                                 std::to_string(config_.port));
    }
    // httplib listens with a backlog of 5; a burst of new connections beyond
    // that is dropped by the kernel and retried by the clients a second later.
    // Listening again on the bound socket raises the backlog.
    if (listenSocket_ >= 0 && ::listen(listenSocket_, SOMAXCONN) != 0) {
        spdlog::warn("could not raise the listen backlog: {}", std::strerror(errno));
    }
    return port_;
}

void GameServer::Run() {
    http_.listen_after_bind();
}

int GameServer::Start() {
    const int port = Bind();
    thread_ = std::thread([this] { Run(); });
    // Connections queue up in the bound socket already; waiting until the
    // server runs only makes the first request quick. Give up on a server
    // that never starts.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http_.is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            Stop();
            throw std::runtime_error("the HTTP server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port;
}

void GameServer::Stop() {
    http_.stop();
    if (thread_.joinable()) thread_.join();
}

void GameServer::EnsureBegun(const Request& request, Response& response) const {
    if (response.has_header(kRequestIdHeader)) return;
    const bool trusted = IsTrustedProxy(request.remote_addr);
    RequestContext::Begin(trusted ? request.get_header_value(kRequestIdHeader) : std::string());
    response.set_header(kRequestIdHeader, RequestContext::Id());
    response.set_header("Cache-Control", "no-store");
}

void GameServer::Routes() {
    http_.set_pre_routing_handler([this](const Request& req, Response& res) { return Admit(req, res); });
    http_.set_expect_100_continue_handler([this](const Request& req, Response& res) {
        // Asked before the client sends its body: refuse what Admit would.
        EnsureBegun(req, res);
        if (Admit(req, res) == httplib::Server::HandlerResponse::Handled) return res.status;
        return 100;
    });

    const auto get = [this](Endpoint::Id id, auto serve) {
        const std::string pattern =
            std::regex_replace(std::string(Endpoint::Of(id).path), std::regex(R"(\.)"), R"(\.)");
        http_.Get(pattern, [this, serve](const Request&, Response& res) { Answer(res, serve()); });
    };
    get(Endpoint::Video, [this] { return service_->Video(); });
    get(Endpoint::Now, [this] { return service_->Now(); });
    get(Endpoint::Uuid, [this] { return service_->NewUserId(); });
    get(Endpoint::Healthz, [this] {
        try {
            storage_->Ping();
            return ServiceReply::Text("ok\n");
        } catch (const std::exception& e) {
            spdlog::error("[{}] health check failed: {}", RequestContext::Id(), e.what());
            return ServiceReply::Text("unavailable\n", 503);
        }
    });
    get(Endpoint::Metrics, [this] {
        return ServiceReply::Text(metrics_.Render(), 200, "text/plain; version=0.0.4; charset=utf-8");
    });

    for (const Endpoint::Id id : {Endpoint::Ver, Endpoint::Load, Endpoint::Save, Endpoint::Record}) {
        const std::string pattern =
            std::regex_replace(std::string(Endpoint::Of(id).path), std::regex(R"(\.)"), R"(\.)");
        http_.Post(pattern,
                   [this, id](const Request& req, Response& res, const httplib::ContentReader& reader) {
                       ServeForm(req, res, reader, id);
                   });
    }

    http_.set_error_handler([this](const Request& req, Response& res) {
        EnsureBegun(req, res);
        if (!res.body.empty()) return;  // already an envelope of ours
        // httplib's own refusals (malformed request line, headers too long...):
        // where the request could not be read, what follows it cannot be
        // trusted to start a request either.
        CloseAfterReply(req);
        Answer(res, ServiceReply::Error(res.status, res.status, Reason(res.status)));
    });
    http_.set_exception_handler([this](const Request& req, Response& res, std::exception_ptr failure) {
        EnsureBegun(req, res);
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            spdlog::error("[{}] {} {} failed: {}", RequestContext::Id(), req.method, SafeForLog(req.path),
                          e.what());
        } catch (...) {
            spdlog::error("[{}] {} {} failed", RequestContext::Id(), req.method, SafeForLog(req.path));
        }
        Answer(res, ServiceReply::Error(500, ErrorCode::kInternal, "internal error"));
    });
    http_.set_logger([this](const Request& req, const Response& res) { LogAndCount(req, res); });
}

httplib::Server::HandlerResponse GameServer::Admit(const Request& req, Response& res) {
    using Handled = httplib::Server::HandlerResponse;
    EnsureBegun(req, res);
    if (RequestContext::Admitted()) return Handled::Unhandled;  // let in before "100 Continue"
    const Endpoint::Info& endpoint = Endpoint::Find(req.path);
    if (endpoint.id == Endpoint::Unknown) {
        Refuse(req, res, 404, "unknown path",
               req.has_header("Content-Length") || req.has_header("Transfer-Encoding"));
        return Handled::Handled;
    }
    const bool operational = endpoint.id == Endpoint::Healthz || endpoint.id == Endpoint::Metrics;
    if (!operational && !limiter_.Allow(ClientAddress(req), RateLimiter::Clock::now())) {
        res.set_header("Retry-After", "1");
        Refuse(req, res, 429, "too many requests", true);
        return Handled::Handled;
    }

    const bool wantsPost = endpoint.method == Endpoint::Method::Post;
    const bool methodOk = wantsPost ? req.method == "POST" : (req.method == "GET" || req.method == "HEAD");
    if (!methodOk) {
        res.set_header("Allow", wantsPost ? "POST" : "GET, HEAD");
        Refuse(req, res, 405, "method not allowed", true);
        return Handled::Handled;
    }

    const bool chunked = req.has_header("Transfer-Encoding");
    std::optional<std::int64_t> length;
    if (req.has_header("Content-Length")) {
        length = DecimalText::Parse(req.get_header_value("Content-Length"), 0, INT64_MAX / 2);
        if (!length || req.get_header_value_count("Content-Length") > 1) {
            Refuse(req, res, 400, "bad Content-Length", true);
            return Handled::Handled;
        }
    }
    if (!wantsPost) {
        // httplib reads no body for a GET; refuse one rather than misread it as
        // the next request.
        if (chunked || length.value_or(0) > 0) {
            Refuse(req, res, 400, "unexpected request body", true);
            return Handled::Handled;
        }
        RequestContext::MarkAdmitted();
        return Handled::Unhandled;
    }
    if (length && static_cast<std::uint64_t>(*length) > config_.maxBodyBytes) {
        Refuse(req, res, 413, "request body too large", true);
        return Handled::Handled;
    }
    if (!length && !chunked) {
        // Without either, httplib would wait for the connection to close.
        Refuse(req, res, 411, "Content-Length required", true);
        return Handled::Handled;
    }
    const std::string type = req.get_header_value("Content-Type");
    if (!type.empty() && !StartsWithNoCase(type, "application/x-www-form-urlencoded")) {
        Refuse(req, res, 415, "send the fields as application/x-www-form-urlencoded", true);
        return Handled::Handled;
    }
    RequestContext::MarkAdmitted();
    return Handled::Unhandled;
}

void GameServer::ServeForm(const Request& req, Response& res, const httplib::ContentReader& reader,
                           Endpoint::Id endpoint) {
    std::string body;
    bool tooLarge = false;
    const bool complete = reader([&](const char* data, std::size_t size) {
        if (body.size() + size > config_.maxBodyBytes) {
            tooLarge = true;
            return false;  // stop reading: a chunked body that outgrew the limit
        }
        body.append(data, size);
        return true;
    });
    if (tooLarge) {
        Refuse(req, res, 413, "request body too large", true);
        return;
    }
    if (!complete) {
        Refuse(req, res, 400, "incomplete request body", true);
        return;
    }
    std::string error;
    const std::optional<FormData> form = FormData::Parse(body, error);
    if (!form) {
        Answer(res, ServiceReply::Error(400, ErrorCode::kBadRequest, error));
        return;
    }
    switch (endpoint) {
        case Endpoint::Ver:
            Answer(res, service_->Version(*form));
            break;
        case Endpoint::Load:
            Answer(res, service_->Load(*form));
            break;
        case Endpoint::Save:
            Answer(res, service_->Save(*form));
            break;
        case Endpoint::Record:
            Answer(res, service_->Record(*form));
            break;
        default:
            Answer(res, ServiceReply::Error(404, ErrorCode::kNotFound, "unknown path"));
            break;
    }
}

void GameServer::Answer(Response& res, const ServiceReply& reply) {
    res.status = reply.status();
    res.set_content(reply.body(), reply.contentType().c_str());
    RequestContext::SetResult(reply.err());
}

void GameServer::Refuse(const Request& req, Response& res, int status, std::string message,
                        bool closeConnection) {
    if (closeConnection) CloseAfterReply(req);
    Answer(res, ServiceReply::Error(status, status, std::move(message)));
}

void GameServer::LogAndCount(const Request& req, const Response& res) {
    EnsureBegun(req, const_cast<Response&>(res));
    const Endpoint::Info& endpoint = Endpoint::Find(req.path);
    const auto latency = RequestContext::Clock::now() - RequestContext::Started();
    int result = RequestContext::Result();
    if (result < 0) result = res.status == 200 ? ErrorCode::kOk : res.status;
    metrics_.CountRequest(endpoint.id, result, latency);
    if (spdlog::should_log(spdlog::level::info)) {
        spdlog::info("[{}] {} {} {} {} err={} {:.2f}ms", RequestContext::Id(), ClientAddress(req), req.method,
                     endpoint.id == Endpoint::Unknown ? SafeForLog(req.path) : std::string(endpoint.path),
                     res.status, result, std::chrono::duration<double, std::milli>(latency).count());
    }
}

bool GameServer::IsTrustedProxy(const std::string& address) const {
    return std::find(config_.trustedProxies.begin(), config_.trustedProxies.end(), address) !=
           config_.trustedProxies.end();
}

std::string GameServer::ClientAddress(const Request& req) const {
    if (!IsTrustedProxy(req.remote_addr)) return req.remote_addr;
    // Each proxy appends the address it got the request from; the rightmost
    // entry that is not one of our proxies is the client. Entries left of it
    // were written by the client and prove nothing.
    std::vector<std::string> hops;
    const std::size_t headers = req.get_header_value_count("X-Forwarded-For");
    for (std::size_t i = 0; i < headers; ++i) {
        const std::string value = req.get_header_value("X-Forwarded-For", i);
        std::size_t start = 0;
        while (start <= value.size()) {
            std::size_t comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            std::string hop = value.substr(start, comma - start);
            hop.erase(0, hop.find_first_not_of(" \t"));
            hop.erase(hop.find_last_not_of(" \t") + 1);
            if (!hop.empty()) hops.push_back(hop);
            start = comma + 1;
        }
    }
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        if (!IsTrustedProxy(*it)) return SafeForLog(*it);
    }
    return req.remote_addr;
}

}  // namespace runner::server
