#pragma once
// HttpClient: the engine context's HTTP client — GET and form POST with an
// optional time limit, on libcurl's multi interface. Nothing blocks: starting a
// request only queues it, and the main loop's delivery step (EngineSystem::
// DeliverAsync) advances every transfer without waiting and calls the callbacks
// of those that finished, on the main thread, in the order they finished.
//
// A reply with any HTTP status is a reply (its status and body are handed on);
// only a failure of the transport — no connection, a name not resolved, the time
// limit reached, a reply too large — is a network error, with the transport's
// text. Only http and https addresses are fetched; redirects are not followed;
// no header of our own is sent and no cookie kept.
//
//   HttpClient::Instance().Get("http://127.0.0.1:8080/runner/now.php", 10.0,
//                              [](const HttpResponse& r) { ... });
//
// In the browser the same interface runs on the page's fetch (HttpClientFetch.cpp):
// same-origin requests with no cookies, no cache and no redirects followed; a
// reply lands between frames and is called back in the next delivery step.
//
// One per engine context (Instance() makes it and adds it to the engine's
// systems); destroyed with the engine, dropping what is still in flight without
// calling back. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/net/HttpForm.h"

namespace engine {

struct HttpResponse {
    bool networkError = false;  // true: no reply came (see error)
    long status = 0;            // the reply's HTTP status
    std::string body;           // the reply's body
    std::string error;          // the transport's error text on a network error
};

using HttpRequestId = uint64_t;

class HttpClient final : public EngineSystem {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    // Replies larger than this end as a network error, so that no server can
    // exhaust the game's memory.
    static constexpr size_t kDefaultMaxReplyBytes = 16u << 20;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current engine's client.
    static HttpClient& Instance();

    // timeoutSeconds > 0 limits the whole transfer; 0 means no limit of ours.
    HttpRequestId Get(std::string_view url, double timeoutSeconds, Callback done);
    HttpRequestId PostForm(std::string_view url, const HttpForm& form, double timeoutSeconds, Callback done);
    // Drops a request in flight without calling back; false when it is not in flight.
    bool Cancel(HttpRequestId id);

    // Advances every transfer without blocking and calls back the finished ones.
    void Poll();
    void DeliverAsync() override { Poll(); }

    size_t InFlight() const { return transfers_.size(); }
    uint64_t RequestsStarted() const { return started_; }
    void SetMaxReplyBytes(size_t bytes) { maxReplyBytes_ = bytes; }

  private:
    friend void DeliverFetchReply(HttpClient& client, HttpRequestId id, HttpResponse&& response);
    struct Transfer;
    HttpRequestId Start(std::string_view url, const std::string* postBody, double timeoutSeconds,
                        Callback done);
    static size_t OnData(char* data, size_t size, size_t count, void* self);

    void* multi_ = nullptr;  // CURLM*
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> finished_;  // done, not yet called back
    std::vector<std::unique_ptr<Transfer>> ready_;     // being called back
    bool delivering_ = false;
    HttpRequestId nextId_ = 1;
    uint64_t started_ = 0;
    size_t maxReplyBytes_ = kDefaultMaxReplyBytes;
};

}  // namespace engine
