/*
 * Passes login requests to the host and keeps the callback for its answer; Login and AutoLogin
 * share one slot, so a later request replaces the earlier callback.
 */
#include "online/YYBSDK.h"

#include <string>

#include "online/ChannelHost.h"
#include "platform/core/Log.h"

void YYBSDK::Login(LoginCallback Doing, int type) {
    if (type == 0) return;
    engine::Log::Info("登陆{}", type);
    CallHost("Login", {std::to_string(type)});
    _logCallBack = std::move(Doing);
}

void YYBSDK::Logout() {
    if (HasActivity()) CallHost("Logout");
}

void YYBSDK::AutoLogin(LoginCallback cb) {
    _logCallBack = std::move(cb);
    CallHost("CheckGoLogin");
}

std::string YYBSDK::HasLogin() {
    if (!HasActivity()) return {};
    return host_->CallString("HasLogin");
}
