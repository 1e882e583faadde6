#pragma once
// YYBSDK: the YYB channel's adapter. Login type 1 is a QQ account, 2 a WeChat
// account; type 0 asks nothing. It can also continue a login the host has
// pending ("CheckGoLogin") and ask for an account already logged in. Owned by
// the channel bridge.
#include "online/SDKBase.h"

class YYBSDK : public SDKBase {
  public:
    using SDKBase::SDKBase;
    void Login(LoginCallback Doing, int type) override;
    void Logout() override;
    // Continues a pending login; cb receives the id.
    void AutoLogin(LoginCallback cb);
    // The logged-in account's id, or empty.
    std::string HasLogin();
};
