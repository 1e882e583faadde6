/*
 * Stores the login callback before calling the host, so even an immediate answer finds it.
 */
#include "online/OppoSDK.h"

#include <string>

#include "online/ChannelHost.h"
#include "platform/core/Log.h"

void OppoSDK::Login(LoginCallback Doing, int type) {
    (void)type;
    _logCallBack = std::move(Doing);
    CallHost("Login");
}

void OppoSDK::Logout() {
    CallHost("Logout");
}
