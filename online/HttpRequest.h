#pragma once
// HttpRequest<TResult>: one request to the game server that a coroutine can
// wait on and then inspect:
//
//   auto request = HttpManager::MakePostRequest<std::vector<RaceRecord>>(url);
//   request.formData().AddField("uid", uid);
//   request.timeout = 10;
//   co_await request.Send();
//   if (request.isSuccess()) Use(request.result()); else Log(request.errorCode(), request.errorInfo());
//
// Error code 0 on success, -1 on a network error or a body that is not a reply
// envelope (errorInfo then starts with "parse json fail:"), else the reply's
// "err" with its "data" text as errorInfo, whatever the HTTP status.
//
// Copies share one state, which the reply writes into: the request may go (or
// the waiting coroutine be stopped) while it is in flight.
#include <memory>
#include <string>
#include <utility>

#include "online/HttpMessage.h"
#include "online/HttpReply.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpForm.h"

namespace Zentra {

template <class TResult>
class HttpRequest {
  public:
    HttpRequest(std::string uri_, HttpMethod method_)
        : uri(std::move(uri_)), method(method_), state_(std::make_shared<State>()) {}

    std::string uri;
    HttpMethod method;
    int timeout = 0;  // seconds; 0: no time limit

    HttpStatus status() const { return state_->status; }
    const TResult& result() const { return state_->result; }
    engine::HttpForm& formData() { return state_->formData; }
    const engine::HttpForm& formData() const { return state_->formData; }
    int errorCode() const { return state_->errorCode; }
    const std::string& errorInfo() const { return state_->errorInfo; }
    bool isSuccess() const { return state_->status == HttpStatus::Completed && state_->errorCode == 0; }

    // A step that sends the request (a GET for HttpMethod::Get, else a POST of
    // formData) and ends once the outcome is stored.
    engine::Routine Send() { return Run(state_, uri, method, timeout); }

  private:
    struct State {
        HttpStatus status = HttpStatus::Ready;
        TResult result{};
        engine::HttpForm formData;
        int errorCode = 0;
        std::string errorInfo;
    };

    // Takes its arguments by value: the coroutine frame keeps them, not the request.
    static engine::Routine Run(std::shared_ptr<State> state, std::string uri, HttpMethod method,
                               int timeout) {
        state->status = HttpStatus::Requesting;
        engine::Log::Info("request:{}", uri);
        auto done = [state](const engine::HttpResponse& r) { Store(*state, r); };
        engine::HttpClient& client = engine::HttpClient::Instance();
        const double limit = timeout > 0 ? timeout : 0;
        if (method == HttpMethod::Get)
            client.Get(uri, limit, std::move(done));
        else
            client.PostForm(uri, state->formData, limit, std::move(done));
        // The condition holds a plain pointer (the frame's `state` keeps it alive): g++ 12
        // destroys a co_await operand's temporaries twice, which would drop a counted copy.
        const State* raw = state.get();
        co_await engine::WaitUntil([raw] { return raw->status == HttpStatus::Completed; });
    }

    static void Store(State& s, const engine::HttpResponse& r) {
        s.status = HttpStatus::Completed;
        if (r.networkError) {
            s.errorCode = -1;
            s.errorInfo = r.error;
            return;
        }
        engine::Log::Info("rawData:{}", r.body);
        int err = 0;
        std::string text;
        switch (HttpReply::Decode(r.body, s.result, err, text)) {
            case HttpReply::Outcome::Ok:
                s.errorCode = 0;
                s.errorInfo.clear();
                return;
            case HttpReply::Outcome::ServerError:
                s.errorCode = err;
                s.errorInfo = std::move(text);
                return;
            case HttpReply::Outcome::Unparseable:
                s.errorCode = -1;
                s.errorInfo = "parse json fail:" + r.body;
                return;
        }
    }

    std::shared_ptr<State> state_;
};

}  // namespace Zentra
