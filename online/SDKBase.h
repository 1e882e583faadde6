#pragma once
// SDKBase: the base of the channel adapters. An adapter turns the game's login
// and advert requests into the named host calls of its channel and keeps the
// callbacks that the host's later answers run. Owned by the channel bridge
// (SDKManagerCopy), which attaches one adapter for the build's channel.
//
// Pending callbacks: each runs once and is cleared when its answer arrives; an
// answer with nothing pending is logged and ignored. Every caller asking whether
// an advert is available is kept and all of them hear the one answer (the menu
// asks twice at start). While an advert is playing a second PlayAd is refused at
// once with Noready, so the first caller's result is never lost.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"

class ChannelHost;

class SDKBase {
  public:
    using LoginCallback = std::function<void(const std::string&)>;
    using AdCallback = std::function<void(PlayResult)>;
    using AvailableCallback = std::function<void(bool)>;

    explicit SDKBase(ChannelHost* host) : host_(host) {}
    virtual ~SDKBase() = default;
    SDKBase(const SDKBase&) = delete;
    SDKBase& operator=(const SDKBase&) = delete;

    virtual void Login(LoginCallback Doing, int type) = 0;
    virtual void Logout() = 0;
    virtual void PlayAd(AdCallback callback, int position);
    virtual void IsAvailable(AvailableCallback callback);

    // Answers from the host.
    virtual void LogResult(const std::string& userId);
    void CheckResult(std::string_view code);
    void ShowResult(std::string_view code);

    // The advert result a code stands for: 0 OK, 1 Skip, 2 Failed, 3 Noready;
    // anything else (not an integer, another number) is Failed.
    static PlayResult ParsePlayResult(std::string_view code);

    bool HasPendingLogin() const { return static_cast<bool>(_logCallBack); }
    bool HasPendingAd() const { return static_cast<bool>(_playAdsResult); }
    size_t PendingAvailability() const { return _isAvailable.size(); }

  protected:
    bool HasActivity() const;
    // Calls the host when it has an activity; logs and does nothing otherwise.
    void CallHost(std::string_view method, const std::vector<std::string>& args = {});
    // Runs the pending login callback once with the id.
    void AnswerLogin(const std::string& userId);

    ChannelHost* host_;
    LoginCallback _logCallBack;
    AdCallback _playAdsResult;
    std::vector<AvailableCallback> _isAvailable;
};
