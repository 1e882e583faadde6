// HttpClient in the browser: each request is one call of the page's fetch, with
// an AbortController for the time limit and for Cancel. The reply's bytes are
// copied into the client's list of finished transfers as soon as the browser has
// them (between frames); Poll hands them to the callbacks on the main loop, in the
// order they finished, exactly as the desktop client does. The desktop client is
// HttpClient.cpp.
#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/net/HttpClient.h"

namespace engine {

struct HttpClient::Transfer {
    HttpRequestId id = 0;
    Callback done;
    HttpResponse response;
};

namespace {

// Replies may arrive after their client is gone (the engine was torn down while a
// request was in flight): they are dropped unless the client is still alive.
std::unordered_set<HttpClient*>& LiveClients() {
    static std::unordered_set<HttpClient*> clients;
    return clients;
}

// Starts a fetch; its end calls runner_http_done with the same client and id.
// Statuses of every kind are replies; a refused connection, an abort for the time
// limit, a redirect (not followed, as on the desktop) or a reply over maxBytes is
// a network error with a text.
EM_JS(void, RunnerFetchStart,
      (void* client, double id, const char* url, const char* body, int bodyLength, int post,
       double timeoutMs, double maxBytes),
      {
          const controller = new AbortController();
          if (!Module.runnerFetches) Module.runnerFetches = new Map();
          const key = client + ":" + id;
          Module.runnerFetches.set(key, controller);
          let timedOut = false;
          const timer = timeoutMs > 0 ? setTimeout(function() {
              timedOut = true;
              controller.abort();
          }, timeoutMs) : 0;
          const init = {method : post ? "POST" : "GET", signal : controller.signal, redirect : "manual",
                        credentials : "omit", cache : "no-store"};
          if (post) {
              init.body = HEAPU8.slice(body, body + bodyLength);
              init.headers = {"Content-Type" : "application/x-www-form-urlencoded"};
          }
          const toHeap = function(bytes) {
              const p = _malloc(bytes.length + 1);
              HEAPU8.set(bytes, p);
              return p;
          };
          const finish = function(status, bytes, error) {
              if (timer) clearTimeout(timer);
              if (Module.runnerFetches.get(key) !== controller) return;  // cancelled
              Module.runnerFetches.delete(key);
              const data = bytes || new Uint8Array(0);
              const text = new TextEncoder().encode(error || "");
              const dataPtr = toHeap(data);
              const textPtr = toHeap(text);
              _runner_http_done(client, id, status, dataPtr, data.length, textPtr, text.length);
              _free(dataPtr);
              _free(textPtr);
          };
          fetch(UTF8ToString(url), init)
              .then(function(reply) {
                  if (reply.type === "opaqueredirect") return finish(0, null, "redirect not followed");
                  return reply.arrayBuffer().then(function(buffer) {
                      if (buffer.byteLength > maxBytes)
                          return finish(0, null, "reply larger than " + maxBytes + " bytes");
                      finish(reply.status, new Uint8Array(buffer), null);
                  });
              })
              .catch(function(e) {
                  finish(0, null, timedOut ? "time limit reached" : String((e && e.message) || e));
              });
      });

EM_JS(void, RunnerFetchCancel, (void* client, double id), {
    const key = client + ":" + id;
    const controller = Module.runnerFetches && Module.runnerFetches.get(key);
    if (!controller) return;
    Module.runnerFetches.delete(key);
    controller.abort();
});

}  // namespace

void DeliverFetchReply(HttpClient& client, HttpRequestId id, HttpResponse&& response) {
    auto it = client.transfers_.find(id);
    if (it == client.transfers_.end()) return;
    std::unique_ptr<HttpClient::Transfer> t = std::move(it->second);
    client.transfers_.erase(it);
    t->response = std::move(response);
    client.finished_.push_back(std::move(t));
}

}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE void runner_http_done(void* client, double id, int status, const char* data,
                                                      int dataLength, const char* error, int errorLength) {
    auto* c = static_cast<engine::HttpClient*>(client);
    if (!engine::LiveClients().contains(c)) return;
    engine::HttpResponse r;
    if (status == 0) {
        r.networkError = true;
        r.error.assign(error, static_cast<size_t>(errorLength));
    } else {
        r.status = status;
        r.body.assign(data, static_cast<size_t>(dataLength));
    }
    engine::DeliverFetchReply(*c, static_cast<engine::HttpRequestId>(id), std::move(r));
}

namespace engine {

HttpClient::HttpClient() {
    LiveClients().insert(this);
    if (Engine* e = Engine::CurrentOrNull()) e->AddSystem(this);
}

HttpClient::~HttpClient() {
    if (Engine* e = Engine::CurrentOrNull()) e->RemoveSystem(this);
    for (auto& [id, t] : transfers_)
        RunnerFetchCancel(this, static_cast<double>(id));
    LiveClients().erase(this);
}

HttpClient& HttpClient::Instance() {
    return Engine::Current().Singleton<HttpClient>();
}

HttpRequestId HttpClient::Get(std::string_view url, double timeoutSeconds, Callback done) {
    return Start(url, nullptr, timeoutSeconds, std::move(done));
}

HttpRequestId HttpClient::PostForm(std::string_view url, const HttpForm& form, double timeoutSeconds,
                                   Callback done) {
    const std::string body = form.Encode();
    return Start(url, &body, timeoutSeconds, std::move(done));
}

size_t HttpClient::OnData(char*, size_t, size_t, void*) {
    return 0;  // libcurl's write callback; fetch hands over the whole body at once
}

HttpRequestId HttpClient::Start(std::string_view url, const std::string* postBody, double timeoutSeconds,
                                Callback done) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->done = std::move(done);
    ++started_;
    const HttpRequestId id = t->id;
    const std::string address(url);
    if (!(address.starts_with("http://") || address.starts_with("https://"))) {
        t->response.networkError = true;
        t->response.error = "only http and https addresses are fetched";
        finished_.push_back(std::move(t));
        return id;
    }
    transfers_.emplace(id, std::move(t));
    RunnerFetchStart(this, static_cast<double>(id), address.c_str(), postBody ? postBody->data() : nullptr,
                     postBody ? static_cast<int>(postBody->size()) : 0, postBody ? 1 : 0,
                     timeoutSeconds > 0 ? timeoutSeconds * 1000.0 : 0.0, static_cast<double>(maxReplyBytes_));
    return id;
}

bool HttpClient::Cancel(HttpRequestId id) {
    auto it = transfers_.find(id);
    if (it == transfers_.end()) {
        for (auto* list : {&finished_, &ready_})
            for (auto& f : *list)
                if (f && f->id == id && f->done) {
                    f->done = nullptr;
                    return true;
                }
        return false;
    }
    RunnerFetchCancel(this, static_cast<double>(id));
    transfers_.erase(it);
    return true;
}

void HttpClient::Poll() {
    if (finished_.empty() || delivering_) return;
    // Callbacks may start or cancel requests: they run from a list of their own
    // (Cancel looks there too).
    delivering_ = true;
    ready_.swap(finished_);
    for (size_t i = 0; i < ready_.size(); ++i) {
        if (!ready_[i]) continue;
        Callback done = std::move(ready_[i]->done);
        if (done) done(ready_[i]->response);
    }
    ready_.clear();
    delivering_ = false;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
