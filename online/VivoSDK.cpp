/*
 * Sends login and logout to the host and keeps a follow-up step, so that the answer to a pending
 * login also starts the real-name check.
 */
#include "online/VivoSDK.h"

#include <string>

#include "online/ChannelHost.h"
#include "platform/core/Log.h"

void VivoSDK::Login(LoginCallback Doing, int type) {
    if (!HasActivity()) return;
    CallHost("Login", {std::to_string(type)});
    _logCallBack = std::move(Doing);
    _RealNameCallBack = [this](const std::string&) { CallHost("RealName"); };
}

void VivoSDK::Logout() {
    if (HasActivity()) CallHost("Logout");
}

void VivoSDK::LogResult(const std::string& userId) {
    const bool waiting = HasPendingLogin();
    AnswerLogin(userId);
    if (!waiting || !_RealNameCallBack) return;
    // Moved out and cleared before it runs, so one login asks once.
    LoginCallback next = std::move(_RealNameCallBack);
    _RealNameCallBack = nullptr;
    next(userId);
}

void VivoSDK::RealNameResult(const std::string& info) {
    isChlid = info == "1";
    engine::Log::Info("RealNameResult {}", info);
}
