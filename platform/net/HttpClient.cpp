/*
 * Drives HTTP requests over one libcurl multi handle that advances only when Poll runs. Start
 * configures an easy handle for each request and files its Transfer in transfers_; a Transfer
 * moves to finished_ once it ends or cannot be queued, then to ready_ while callbacks run. OnData
 * fills the reply body during Poll, and Cancel searches all three containers. Ownership passes
 * along by unique_ptr, so the address libcurl holds for a Transfer stays the same throughout.
 */
#include "platform/net/HttpClient.h"

// The desktop client, on libcurl; the browser's is HttpClientFetch.cpp.
#ifndef __EMSCRIPTEN__

#include <curl/curl.h>

#include <mutex>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

// Must stay at one address while in flight: libcurl keeps raw pointers to the object and to
// errorText.
struct HttpClient::Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    Callback done;
    HttpResponse response;
    size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // A handle still attached to the multi handle has to be removed before this runs. The header
    // list goes last because the easy handle refers to it.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

}  // namespace

HttpClient::HttpClient() {
    GlobalInit();
    multi_ = curl_multi_init();
    if (Engine* e = Engine::CurrentOrNull()) e->AddSystem(this);
}

HttpClient::~HttpClient() {
    if (Engine* e = Engine::CurrentOrNull()) e->RemoveSystem(this);
    // Detach every easy handle before clear() destroys it; the multi handle is cleaned up last.
    for (auto& [id, t] : transfers_)
        curl_multi_remove_handle(Multi(multi_), t->easy);
    transfers_.clear();
    finished_.clear();
    ready_.clear();
    curl_multi_cleanup(Multi(multi_));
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

// Returns the number of bytes taken; any other count makes libcurl abort. A body exactly at the
// limit passes: with maxBytes 10 and 8 bytes held, a chunk of 2 is kept and a chunk of 3 is
// refused.
size_t HttpClient::OnData(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t bytes = size * count;
    if (t->response.body.size() + bytes > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes the transfer fail with a write error
    }
    t->response.body.append(data, bytes);
    return bytes;
}

// A null postBody means GET. The reply limit is copied here, so changing it later affects only
// later requests.
HttpRequestId HttpClient::Start(std::string_view url, const std::string* postBody, double timeoutSeconds,
                                Callback done) {
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->done = std::move(done);
    t->maxBytes = maxReplyBytes_;
    t->easy = curl_easy_init();
    ++started_;
    CURL* e = t->easy;
    // A string_view need not end in a zero byte, which libcurl requires. libcurl copies the
    // address, so a local is enough.
    const std::string address(url);
    curl_easy_setopt(e, CURLOPT_URL, address.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpClient::OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // No signals from the resolver's time-outs: the process has other threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    if (timeoutSeconds > 0) {
        // Rounds to the nearest millisecond: 0.25 s gives 250. A limit of 0.0004 s rounds to 0,
        // which libcurl reads as no limit, so it becomes 1.
        const long ms = static_cast<long>(timeoutSeconds * 1000.0 + 0.5);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, ms > 0 ? ms : 1L);
    }
    if (postBody) {
        // The size must be set before the copy, or libcurl would measure the body with strlen. The
        // copy is needed because PostForm's body is a local.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, postBody->c_str());
        // libcurl would otherwise wait for "100 Continue" before sending bodies over 1 KiB,
        // costing a round trip (or a second) with servers that do not answer it.
        t->headers = curl_slist_append(nullptr, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    const HttpRequestId id = t->id;
    if (const CURLMcode rc = curl_multi_add_handle(Multi(multi_), e); rc != CURLM_OK) {
        // Reported like any failed transfer, at the next delivery step.
        t->response.networkError = true;
        t->response.error = curl_multi_strerror(rc);
        // The handle never joined the multi handle; nulling it keeps the destructor from freeing
        // it twice.
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        finished_.push_back(std::move(t));
        return id;
    }
    transfers_.emplace(id, std::move(t));
    return id;
}

// Also returns true for a finished request whose callback has not started. Its entry stays in the
// list with an empty callback, so a delivery loop in Poll keeps valid indices.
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
    curl_multi_remove_handle(Multi(multi_), it->second->easy);
    transfers_.erase(it);
    return true;
}

// A Poll made from inside a callback still advances transfers, but leaves delivery to a later
// call.
void HttpClient::Poll() {
    if (!transfers_.empty()) {
        int running = 0;
        curl_multi_perform(Multi(multi_), &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // msg is invalid once the handle is removed: read everything first.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            Transfer* raw = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &raw);
            curl_multi_remove_handle(Multi(multi_), easy);
            if (!raw) continue;
            auto it = transfers_.find(raw->id);
            if (it == transfers_.end()) continue;
            // Keeps the Transfer, and with it the easy handle read below, alive after the map
            // entry is gone.
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            HttpResponse& r = t->response;
            if (code == CURLE_OK) {
                curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            } else {
                r.networkError = true;
                r.status = 0;
                // Part of the body may have arrived before the failure; callbacks never see it.
                r.body.clear();
                // Tested first, since libcurl's own code would report only a write error.
                if (t->tooLarge) {
                    r.error = "reply larger than " + std::to_string(t->maxBytes) + " bytes";
                } else {
                    r.error = curl_easy_strerror(code);
                    if (t->errorText[0] != '\0') r.error.append(": ").append(t->errorText);
                }
            }
            finished_.push_back(std::move(t));
        }
    }
    // Checked even with nothing in flight, because Start can put a failed request straight into
    // finished_.
    if (finished_.empty() || delivering_) return;
    // Callbacks may start or cancel requests: they run after the bookkeeping, from
    // a list of their own (Cancel looks there too).
    delivering_ = true;
    // ready_ is empty here, so finished_ becomes empty too. Requests that fail to start during a
    // callback land there and wait for the next Poll.
    ready_.swap(finished_);
    for (size_t i = 0; i < ready_.size(); ++i) {
        if (!ready_[i]) continue;  // cancelled after it finished
        Callback done = std::move(ready_[i]->done);
        // The response lives only until ready_ is cleared, so a callback must copy whatever it
        // keeps.
        if (done) done(ready_[i]->response);
    }
    ready_.clear();
    delivering_ = false;
}

}  // namespace engine

#endif  // !__EMSCRIPTEN__
