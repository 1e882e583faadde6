#pragma once
// VivoSDK: the VIVO channel's adapter. After a login answer it asks the host for
// the account's real-name check; the answer "1" marks the account as a minor.
// Owned by the channel bridge.
#include "online/SDKBase.h"

class VivoSDK : public SDKBase {
  public:
    using SDKBase::SDKBase;
    void Login(LoginCallback Doing, int type) override;
    void Logout() override;
    void LogResult(const std::string& userId) override;
    // The host's answer to "RealName".
    void RealNameResult(const std::string& info);

    bool isChlid = false;

  private:
    // The step after the login answer: asks for the real-name check.
    LoginCallback _RealNameCallBack;
};
