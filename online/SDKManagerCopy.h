#pragma once
// SDKManagerCopy: the game's one entry to the distribution channel's services
// (channel login, rewarded adverts, age checks), which live in the host
// application. It learns the build's channel from the host, attaches the
// channel's adapter (an SDKBase), forwards the game's requests as named host
// calls and takes the host's answers as named messages with one text argument.
// A component kept for the engine context's life (SingletonBase); the host is
// given by the program (the phone's activity, or DesktopHost) and outlives it.
//
// Without an adapter (the own-account channel PC, IOS, Google) nothing is asked
// of the host: advert availability is false and an advert is Noready, at once.
// Messages nobody knows, and arguments that cannot be read, are logged and
// ignored. Host messages arrive on the main loop; no locking.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "online/SDKBase.h"
#include "online/SingletonBase.h"

class ChannelHost;

class SDKManagerCopy : public Zentra::SingletonBase<SDKManagerCopy> {
  public:
    static constexpr const char* kSingletonName = "SDKManagerCopy";
    const char* TypeName() const override { return "SDKManagerCopy"; }

    // The bridge of this engine context, made when needed; null while it is torn down.
    static SDKManagerCopy* Instance() { return instance(); }

    // The build's channel; OPPO until the host reports it.
    ChannelType channelType = ChannelType::OPPO;
    // Adverts are offered on this build; true until the host reports it.
    bool OpenAD = true;

    // Start-up: with a host whose activity exists, asks it for the channel and the
    // advert switch and attaches the channel's adapter. Null host: no activity.
    void StartBridge(ChannelHost* host);
    // Attaches the adapter of channel `type`: 0 none (own accounts), 1 YYB,
    // 2 XiaoMi, 3 OPPO, 4 VIVO, 5 HW, anything else none.
    void SetChannel(int type);
    SDKBase* sdk() const { return sdk_.get(); }
    ChannelHost* host() const { return host_; }

    // --- requests ---
    void Login(SDKBase::LoginCallback cb, int type);
    void AutoLogin(SDKBase::LoginCallback cb);
    void HasLogin(const SDKBase::LoginCallback& cb);
    void Logout();
    // Back to the login scene (the build's scene 1), stopping the play-time limits.
    void ToLoginPanel();
    void PlayAd(SDKBase::AdCallback callback, int postion);
    void IsAvailable(SDKBase::AvailableCallback cb);
    void CheckTime();
    void UserAgree();
    void Exit();
    PersonType GetUserPesnaltype();

    // --- messages from the host ---
    // Dispatches a named message; unknown names are logged and ignored.
    void OnHostMessage(std::string_view message, std::string_view argument);
    // "type+text" for the anti-addiction timer: type 2 is a stop message, any
    // other a reminder; fewer than two parts do nothing.
    void AntiAddictTip(std::string_view info);
    // The HW play-time report: above 120 minutes a message that ends the game.
    void TimeProcess(std::string_view minutes);

    // The HW account id transformation: the decimal text of the engine's signed
    // 32-bit name hash of s, then s's last 6 characters when s has at least 7.
    static std::string GetHashString(std::string_view inputString);

    // How one-button messages reach the player: (text, what its confirmation
    // does). Unset, the game's message box shows them (GameManager::ShowCommonTip);
    // without a game manager the text is only logged.
    using MessageBox = std::function<void(const std::string& text, std::function<void()> onConfirm)>;
    void SetMessageBox(MessageBox box) { messageBox_ = std::move(box); }
    void ShowMessage(const std::string& text, std::function<void()> onConfirm);
    // The text key the message box shows for one of the fixed messages (the
    // HW report's, the play-time limits'), or the text itself for any other.
    static std::string MessageKey(const std::string& text);

    static constexpr const char* kTwoHoursMessage = "游戏健康系统提示：您已游戏2小时，请注意休息";

  private:
    engine::Routine QuitLater(float seconds);
    ChannelHost* host_ = nullptr;
    std::unique_ptr<SDKBase> sdk_;
    MessageBox messageBox_;
};
