#pragma once
// HWSDK: the HW channel's adapter. Its login answer's account id is turned into
// the game's user id by SDKManagerCopy::GetHashString; logout is the host's own
// business. A minor's play-time report is asked for only when _isChild is set
// (nothing in the game sets it). Owned by the channel bridge.
#include "online/SDKBase.h"

class HWSDK : public SDKBase {
  public:
    using SDKBase::SDKBase;
    void Login(LoginCallback Doing, int type) override;
    void Logout() override {}
    void LogResult(const std::string& userId) override;
    // Asks the host for a play-time report ("CheckTime") when the account is a minor.
    void CheckTime();

    bool _isChild = false;
};
