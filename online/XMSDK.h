#pragma once
// XMSDK: the XiaoMi channel's adapter: login with the login type as text, and the user's acceptance of the
// agreement. Owned by the channel bridge.
#include "online/SDKBase.h"

class XMSDK : public SDKBase {
  public:
    using SDKBase::SDKBase;
    void Login(LoginCallback Doing, int type) override;
    void Logout() override;
    // Tells the host that the user accepted the agreement.
    void UserAgree() { CallHost("UserAgree"); }
};
