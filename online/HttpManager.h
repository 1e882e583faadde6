#pragma once
// HttpManager: the game's request layer over the engine's HTTP client, in the
// namespace Zentra. Fire-and-forget GET and form POST calls that hand either the
// decoded "data" of the game server's reply envelope {"err", "data"} to `ok`, or
// an error code and text to `fail`:
//   - a network error (no connection, time limit) is fail(-1, the transport's
//     text), for a POST followed by "  uri ===>" and the address;
//   - a reply with any HTTP status is decoded: "err" not 0 is fail(err, the
//     reply's data text), so a server's 4xx and 5xx envelopes say what went
//     wrong; a body that is not an envelope is fail(-1, "parse json fail:" body).
// Callbacks run on the main loop, in the order the replies arrived; nothing is
// retried or cancelled here. MakePostRequest builds an HttpRequest that a
// coroutine can wait on instead.
//
// A singleton component (SingletonBase): its node is made on the first request
// and kept for the engine context's life.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "online/HttpMessage.h"
#include "online/HttpReply.h"
#include "online/HttpRequest.h"
#include "online/SingletonBase.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpForm.h"

namespace Zentra {

class HttpManager : public SingletonBase<HttpManager> {
  public:
    static constexpr const char* kSingletonName = "HttpManager";
    const char* TypeName() const override { return "HttpManager"; }

    template <class T>
    using Ok = std::function<void(const T&)>;
    using Fail = std::function<void(int, const std::string&)>;

    // GET without a time limit.
    template <class T>
    static void Get(const std::string& url, Ok<T> ok, Fail fail) {
        engine::Log::Info("GET:{}", url);
        if (!instance()) return;
        engine::HttpClient::Instance().Get(
            url, 0, [ok = std::move(ok), fail = std::move(fail)](const engine::HttpResponse& r) {
                if (r.networkError)
                    HandleCallBack<T>(-1, r.error, ok, fail);
                else
                    HandleCallBack<T>(0, r.body, ok, fail);
            });
    }

    // POST of the form; a time limit of `timeout` seconds when greater than 0.
    template <class T>
    static void Post(const std::string& url, const engine::HttpForm& formData, Ok<T> ok, Fail fail,
                     int timeout = 0) {
        engine::Log::Info("POST:{}", url);
        if (!instance()) return;
        engine::HttpClient::Instance().PostForm(
            url, formData, timeout > 0 ? timeout : 0,
            [url, ok = std::move(ok), fail = std::move(fail)](const engine::HttpResponse& r) {
                if (r.networkError)
                    HandleCallBack<T>(-1, r.error + "  uri ===>" + url, ok, fail);
                else
                    HandleCallBack<T>(0, r.body, ok, fail);
            });
    }

    // Decodes an outcome: errCode 0 with the reply body, or a network error's code and text.
    template <class T>
    static void HandleCallBack(int errCode, const std::string& data, const Ok<T>& callback,
                               const Fail& fail) {
        if (errCode != 0) {
            if (fail) fail(errCode, data);
            return;
        }
        engine::Log::Info("result:{}", data);
        T payload{};
        int err = 0;
        std::string errText;
        switch (HttpReply::Decode(data, payload, err, errText)) {
            case HttpReply::Outcome::Ok:
                if (callback) callback(payload);
                return;
            case HttpReply::Outcome::ServerError:
                if (fail) fail(err, errText);
                return;
            case HttpReply::Outcome::Unparseable:
                if (fail) fail(-1, "parse json fail:" + data);
                return;
        }
    }

    // A POST request a coroutine can wait on, without fields.
    template <class TResult>
    static HttpRequest<TResult> MakePostRequest(std::string uri) {
        return HttpRequest<TResult>(std::move(uri), HttpMethod::Post);
    }
    // The same with each field of the reflected record `args` as a form field of
    // the field's name, its value as text (integers in decimal).
    template <class TResult, class Args>
    static HttpRequest<TResult> MakePostRequest(std::string uri, const Args& args) {
        HttpRequest<TResult> request(std::move(uri), HttpMethod::Post);
        engine::ForEachField(args, [&request](std::string_view name, const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, std::string>) {
                request.formData().AddField(name, value);
            } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
                request.formData().AddField(name, static_cast<long long>(value));
            } else {
                static_assert(std::is_same_v<V, std::string>, "form fields are texts or integers");
            }
        });
        return request;
    }
};

}  // namespace Zentra
