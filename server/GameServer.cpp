/*
 * Connects the HTTP front to the game service, the storage and the optional site files. The front
 * is built with a reference to this object and calls it back: Admit judges a request by its head,
 * ServesInline says whether a worker is needed, Serve builds the response and Finished counts and
 * logs it. Admit or Malformed has to come first, because they give the request the id that the
 * later steps log and send back. The request also carries the result code from Answer to Finished.
 */
#include "server/GameServer.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "server/DecimalText.h"
#include "server/FormData.h"
#include "server/RequestContext.h"

namespace runner::server {
namespace {

constexpr const char* kRequestIdHeader = "X-Request-Id";

// A minimum version that does not parse becomes a default VersionText, so a bad setting does not
// stop the server from starting.
GameService::Settings ServiceSettings(const ServerConfig& config) {
    GameService::Settings settings;
    settings.salt = config.salt;
    settings.minVersion = VersionText::Parse(config.minVersion).value_or(VersionText());
    settings.downloadUrl = config.downloadUrl;
    settings.videoUrl = config.videoUrl;
    return settings;
}

// The cast drops fractions of a millisecond: 1.5 becomes 1500 ms, while 0.0005 becomes 0.
std::chrono::milliseconds Milliseconds(double seconds) {
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}

HttpFront::Settings FrontSettings(const ServerConfig& config) {
    HttpFront::Settings settings;
    settings.address = config.listenAddress;
    settings.port = config.port;
    settings.ioThreads = config.ResolvedIoThreads();
    settings.workerThreads = static_cast<std::size_t>(config.threads);
    settings.limits.maxBody = config.maxBodyBytes;
    settings.headTimeout = Milliseconds(config.headTimeout);
    settings.bodyTimeout = Milliseconds(config.bodyTimeout);
    settings.idleTimeout = Milliseconds(config.idleTimeout);
    // One setting bounds both directions: receiving a request body and writing a reply.
    settings.writeTimeout = Milliseconds(config.bodyTimeout);
    settings.maxConnections = config.maxConnections;
    settings.maxConnectionsPerClient = config.maxConnectionsPerClient;
    return settings;
}

// Paths are the client's text; keep log lines one line and short.
std::string SafeForLog(std::string_view text) {
    std::string out;
    // The limit counts bytes, and substr accepts shorter text as it is. Control bytes, line breaks
    // among them, become '?'; bytes from 0x80 up pass unchanged.
    for (const char c : text.substr(0, 120)) {
        const auto byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
    }
    return out;
}

// Only `text` is lowered, so `prefix` must be given in lower case. What follows the prefix is
// ignored: "Application/X-WWW-Form-Urlencoded; charset=utf-8" matches the form type.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

}  // namespace

// An empty web root leaves site_ null, which Admit and Serve take to mean that there are no files
// to serve. The front gets *this while construction is still under way; the verifier is in place
// before the owner can call Bind or Run.
GameServer::GameServer(const ServerConfig& config, std::unique_ptr<Storage> storage)
    : config_(config),
      storage_(std::move(storage)),
      limiter_(config.rateLimit, config.ResolvedBurst()),
      service_(std::make_unique<GameService>(ServiceSettings(config), *storage_, metrics_)),
      site_(config.webRoot.empty() ? nullptr : std::make_unique<StaticSite>(config.webRoot)),
      front_(FrontSettings(config), *this) {
    // Race records are replayed on the game's own tracks before they are stored;
    // a fresh store gets the tracks' built-in records as its first opponents.
    raceVerifier_ = std::make_unique<RaceVerifier>(config.ResolvedAssetsDir());
    raceVerifier_->ImportBuiltIns(*storage_);
    // The service gets a plain pointer; ownership stays with raceVerifier_.
    service_->SetRaceVerifier(raceVerifier_.get());
}

// The thread has to be joined before thread_ is destroyed, since destroying a joinable std::thread
// ends the process.
GameServer::~GameServer() {
    Stop();
}

int GameServer::Bind() {
    port_ = front_.Bind();
    return port_;
}

void GameServer::Run() {
    front_.Run();
}

// Binds on the caller's thread, so the port is known before the new thread exists, then polls once
// a millisecond, for up to five seconds, until the front reports that it runs.
int GameServer::Start() {
    const int port = Bind();
    thread_ = std::thread([this] { Run(); });
    // Connections queue up in the bound socket already; waiting until the
    // server runs only makes the first request quick.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!front_.IsRunning()) {
        if (std::chrono::steady_clock::now() > deadline) {
            // Joins the thread before throwing, so the caller does not get the exception while it
            // still runs.
            Stop();
            throw std::runtime_error("the HTTP server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port;
}

// The joinable test lets this be called again, as the destructor does after an explicit stop, or
// when Run was called without Start. It must not be called on thread_ itself, which cannot join
// itself.
void GameServer::Stop() {
    front_.Stop();
    if (thread_.joinable()) thread_.join();
}

void GameServer::GiveId(HttpRequest& request) const {
    // An id once given is kept, so a request that was admitted and later found malformed has the
    // same id throughout.
    if (!request.id.empty()) return;
    // Only a trusted proxy's id is adopted, so one id follows a request
    // through both logs; a client cannot choose what goes into ours.
    const std::string given = IsTrustedProxy(request.remoteAddress) ? request.Value(kRequestIdHeader) : "";
    // Even a trusted proxy's id must pass IsSafeId; otherwise a new one is made.
    request.id = RequestContext::IsSafeId(given) ? given : RequestContext::NewId();
}

// Returns nothing to let the request through, or the refusal to send. The last argument of Refuse
// says whether the connection closes after it, as it does where a body may follow that nobody
// wants.
std::optional<HttpResponse> GameServer::Admit(HttpRequest& req) {
    GiveId(req);
    const Endpoint::Info& endpoint = Endpoint::Find(req.path);
    // The browser build's files: GET and HEAD without a body, like the endpoints that read.
    if (endpoint.id == Endpoint::Unknown && site_ && site_->Has(req.path)) {
        if (req.method != "GET" && req.method != "HEAD") {
            HttpResponse refusal = Refuse(req, 405, "method not allowed", true);
            refusal.Set("Allow", "GET, HEAD");
            return refusal;
        }
        std::optional<std::int64_t> length;
        if (req.Has("Content-Length")) length = DecimalText::Parse(req.Value("Content-Length"), 0, INT64_MAX / 2);
        // "Content-Length: 0" counts as no body and passes; a length of 5 is refused, and so is
        // Transfer-Encoding whatever its chunks hold.
        if (req.Has("Transfer-Encoding") || length.value_or(0) > 0)
            return Refuse(req, 400, "unexpected request body", true);
        if (!limiter_.Allow(ClientAddress(req), RateLimiter::Clock::now())) {
            HttpResponse refusal = Refuse(req, 429, "too many requests", false);
            refusal.Set("Retry-After", "1");
            return refusal;
        }
        return std::nullopt;
    }
    if (endpoint.id == Endpoint::Unknown) {
        // Closes only when a body was announced; a plain GET for a wrong path keeps its
        // connection.
        return Refuse(req, 404, "unknown path", req.Has("Content-Length") || req.Has("Transfer-Encoding"));
    }
    // Health checks and metrics bypass the limiter, so frequent polling is not answered with 429
    // and does not use up an allowance.
    const bool operational = endpoint.id == Endpoint::Healthz || endpoint.id == Endpoint::Metrics;
    if (!operational && !limiter_.Allow(ClientAddress(req), RateLimiter::Clock::now())) {
        // The connection stays open: a client that retries after the pause
        // need not connect again (a body within the limit is read and dropped).
        HttpResponse refusal = Refuse(req, 429, "too many requests", false);
        refusal.Set("Retry-After", "1");
        return refusal;
    }

    const bool wantsPost = endpoint.method == Endpoint::Method::Post;
    const bool methodOk = wantsPost ? req.method == "POST" : (req.method == "GET" || req.method == "HEAD");
    if (!methodOk) {
        HttpResponse refusal = Refuse(req, 405, "method not allowed", true);
        refusal.Set("Allow", wantsPost ? "POST" : "GET, HEAD");
        return refusal;
    }

    // The parser has already refused malformed, repeated and conflicting
    // lengths; what is left is whether this endpoint takes a body.
    const bool chunked = req.Has("Transfer-Encoding");
    std::optional<std::int64_t> length;
    if (req.Has("Content-Length")) length = DecimalText::Parse(req.Value("Content-Length"), 0, INT64_MAX / 2);
    if (!wantsPost) {
        if (chunked || length.value_or(0) > 0) return Refuse(req, 400, "unexpected request body", true);
        return std::nullopt;
    }
    // The parse allows no value below 0, so the cast to unsigned keeps the value. A length equal
    // to the limit passes. A chunked body has no length to test here; the front holds the same
    // limit in its own settings.
    if (length && static_cast<std::uint64_t>(*length) > config_.maxBodyBytes) {
        return Refuse(req, 413, "request body too large", true);
    }
    if (!length && !chunked) return Refuse(req, 411, "Content-Length required", true);
    const std::string type = req.Value("Content-Type");
    // A missing Content-Type is accepted and the body is treated as form fields.
    if (!type.empty() && !StartsWithNoCase(type, "application/x-www-form-urlencoded")) {
        return Refuse(req, 415, "send the fields as application/x-www-form-urlencoded", true);
    }
    return std::nullopt;
}

bool GameServer::ServesInline(const HttpRequest& request) const {
    // Neither waits for storage nor takes long. A load is one indexed read;
    // where that never waits (SQLite) the two hand-overs to a worker and back
    // would cost more than the read.
    switch (Endpoint::Find(request.path).id) {
        case Endpoint::Unknown:  // admitted: a file of the browser build, in memory
            return true;
        case Endpoint::Ver:
        case Endpoint::Video:
        case Endpoint::Now:
        case Endpoint::Metrics:
            return true;
        case Endpoint::Load:
            return storage_->LoadsWithoutWaiting();
        // Whatever is not listed goes to a worker, including Healthz, which pings the storage. A
        // new endpoint lands here until it is known not to wait.
        default:
            return false;
    }
}

HttpResponse GameServer::Serve(HttpRequest& req) {
    RequestContext::Adopt(req.id, req.started);
    const Endpoint::Id endpoint = Endpoint::Find(req.path).id;
    if (endpoint == Endpoint::Unknown && site_) {
        // When the site returns nothing, control falls through to ServeEndpoint, whose last
        // default answers 404 once the fields parse.
        if (std::optional<HttpResponse> file = site_->Serve(req)) {
            // A file does not pass through Answer, so its id header is added here, no "no-store"
            // is set, and req.result stays as it was for Finished to interpret.
            file->headers.push_back({kRequestIdHeader, req.id});
            return std::move(*file);
        }
    }
    try {
        return Answer(req, ServeEndpoint(req, endpoint));
    } catch (const std::exception& e) {
        // The exception's text goes to the log only; the client gets a fixed "internal error" with
        // the id to look it up by.
        spdlog::error("[{}] {} {} failed: {}", req.id, req.method, SafeForLog(req.path), e.what());
    } catch (...) {
        spdlog::error("[{}] {} {} failed", req.id, req.method, SafeForLog(req.path));
    }
    return Answer(req, ServiceReply::Error(500, ErrorCode::kInternal, "internal error"));
}

// The first switch answers endpoints that take no fields and so never look at the body; the second
// handles those that need the parsed form.
ServiceReply GameServer::ServeEndpoint(HttpRequest& req, Endpoint::Id endpoint) {
    switch (endpoint) {
        case Endpoint::Video:
            return service_->Video();
        case Endpoint::Now:
            return service_->Now();
        case Endpoint::Uuid:
            return service_->NewUserId();
        case Endpoint::Healthz:
            try {
                storage_->Ping();
                return ServiceReply::Text("ok\n");
            } catch (const std::exception& e) {
                spdlog::error("[{}] health check failed: {}", req.id, e.what());
                return ServiceReply::Text("unavailable\n", 503);
            }
        case Endpoint::Metrics:
            return ServiceReply::Text(RenderMetrics(), 200, "text/plain; version=0.0.4; charset=utf-8");
        default:
            break;
    }
    std::string error;
    const std::optional<FormData> form = FormData::Parse(req.body, error);
    if (!form) return ServiceReply::Error(400, ErrorCode::kBadRequest, error);
    switch (endpoint) {
        case Endpoint::Ver:
            return service_->Version(*form);
        case Endpoint::Load:
            return service_->Load(*form);
        case Endpoint::Save:
            return service_->Save(*form);
        case Endpoint::Record:
            return service_->Record(*form);
        default:
            return ServiceReply::Error(404, ErrorCode::kNotFound, "unknown path");
    }
}

// Answers a request that could not be parsed, which may have no id yet. The connection closes, as
// it may be unclear where the next request would begin.
HttpResponse GameServer::Malformed(HttpRequest& req, int status, const std::string& reason) {
    GiveId(req);
    return Refuse(req, status, reason, true);
}

HttpResponse GameServer::Answer(HttpRequest& req, const ServiceReply& reply) const {
    HttpResponse response;
    response.status = reply.status();
    response.contentType = reply.contentType();
    response.body = reply.body();
    response.headers.push_back({kRequestIdHeader, req.id});
    response.headers.push_back({"Cache-Control", "no-store"});
    // Finished reads this later to count and log the outcome, which is why the request is not
    // const.
    req.result = reply.err();
    return response;
}

HttpResponse GameServer::Refuse(HttpRequest& req, int status, std::string message,
                                bool closeConnection) const {
    // The status doubles as the error code, so a 429 refusal is also counted and logged as result
    // 429.
    HttpResponse response = Answer(req, ServiceReply::Error(status, status, std::move(message)));
    response.close = closeConnection;
    return response;
}

void GameServer::Finished(const HttpRequest& req, const HttpResponse& res) {
    const Endpoint::Info& endpoint = Endpoint::Find(req.path);
    const auto latency = HttpRequest::Clock::now() - req.started;
    int result = req.result;
    // A negative result means that no code was set, so the status decides: 200 counts as kOk,
    // while 304 counts as 304.
    if (result < 0) result = res.status == 200 ? ErrorCode::kOk : res.status;
    metrics_.CountRequest(endpoint.id, result, latency);
    // Tested first so that the address lookup and the string copies are skipped when info lines
    // are off.
    if (spdlog::should_log(spdlog::level::info)) {
        spdlog::info("[{}] {} {} {} {} err={} {:.2f}ms", req.id, ClientAddress(req), SafeForLog(req.method),
                     endpoint.id == Endpoint::Unknown ? SafeForLog(req.path) : std::string(endpoint.path),
                     res.status, result, std::chrono::duration<double, std::milli>(latency).count());
    }
}

std::string GameServer::RenderMetrics() {
    std::string out = metrics_.Render();
    if (raceVerifier_) out += raceVerifier_->RenderMetrics();
    const HttpFront::Counters& c = front_.counters();
    const auto value = [](const std::atomic<std::uint64_t>& counter) {
        // Each counter is read on its own without ordering, so the figures may come from slightly
        // different moments.
        return counter.load(std::memory_order_relaxed);
    };
    out += "# HELP runner_connections_open Client connections open now.\n";
    out += "# TYPE runner_connections_open gauge\n";
    out += fmt::format("runner_connections_open {}\n", value(c.open));
    out += "# HELP runner_connections_closed_total Connections the server closed, by reason.\n";
    out += "# TYPE runner_connections_closed_total counter\n";
    const std::pair<const char*, const std::atomic<std::uint64_t>*> reasons[] = {
        {"refused", &c.refused},           {"evicted", &c.evicted},
        {"idle_timeout", &c.idleTimeouts}, {"head_timeout", &c.headTimeouts},
        {"body_timeout", &c.bodyTimeouts}, {"write_timeout", &c.writeTimeouts}};
    for (const auto& [reason, counter] : reasons) {
        // Doubled braces print as single ones, giving lines such as
        // runner_connections_closed_total{reason="evicted"} 3.
        out += fmt::format("runner_connections_closed_total{{reason=\"{}\"}} {}\n", reason, value(*counter));
    }
    return out;
}

// Compares the text exactly: a proxy must be configured in the same spelling as the address seen
// here, and a range would match nothing.
bool GameServer::IsTrustedProxy(const std::string& address) const {
    return std::find(config_.trustedProxies.begin(), config_.trustedProxies.end(), address) !=
           config_.trustedProxies.end();
}

std::string GameServer::ClientAddress(const HttpRequest& req) const {
    // A direct client's forwarding header is ignored, so it cannot choose the address it is rate
    // limited and logged under.
    if (!IsTrustedProxy(req.remoteAddress)) return req.remoteAddress;
    // Each proxy appends the address it got the request from; the rightmost
    // entry that is not one of our proxies is the client. Entries left of it
    // were written by the client and prove nothing.
    std::vector<std::string> hops;
    // Repeated headers are read in order into one list, as if they had been joined by commas.
    for (const HttpHeader& header : req.headers) {
        if (!HttpRequest::EqualNoCase(header.name, "X-Forwarded-For")) continue;
        const std::string& value = header.value;
        std::size_t start = 0;
        // For "a, b" the pieces start at 0 and 2; the last sets start to 5, past the size of 4,
        // which ends the loop.
        while (start <= value.size()) {
            std::size_t comma = value.find(',', start);
            if (comma == std::string::npos) comma = value.size();
            std::string hop = value.substr(start, comma - start);
            // A blank piece is erased whole here, as npos removes everything; the next erase then
            // starts at 0, and the empty hop is skipped.
            hop.erase(0, hop.find_first_not_of(" \t"));
            hop.erase(hop.find_last_not_of(" \t") + 1);
            if (!hop.empty()) hops.push_back(hop);
            start = comma + 1;
        }
    }
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        // With P and Q trusted, a request from Q carrying "a, b, P" skips P and yields b. The
        // result is also the limiter's key, so cleaning it keeps that key short too.
        if (!IsTrustedProxy(*it)) return SafeForLog(*it);
    }
    // Reached when the header is absent, empty or names only proxies; the proxy itself then counts
    // as the client.
    return req.remoteAddress;
}

}  // namespace runner::server
