#pragma once
// OppoSDK: the OPPO channel's adapter: login and logout without arguments. Owned by the channel bridge.
#include "online/SDKBase.h"

class OppoSDK : public SDKBase {
  public:
    using SDKBase::SDKBase;
    void Login(LoginCallback Doing, int type) override;
    void Logout() override;
};
