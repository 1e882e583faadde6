/*
 * Forwards login and logout to the host, storing the callback first so an immediate answer finds
 * it.
 */
#include "online/XMSDK.h"

#include <string>

#include "online/ChannelHost.h"
#include "platform/core/Log.h"

void XMSDK::Login(LoginCallback Doing, int type) {
    if (!HasActivity()) return;
    _logCallBack = std::move(Doing);
    CallHost("Login", {std::to_string(type)});
}

void XMSDK::Logout() {
    if (HasActivity()) CallHost("Logout");
}
