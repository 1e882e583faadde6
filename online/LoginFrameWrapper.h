#pragma once
// LoginFrameWrapper: the first frame, opened by the login scene's boot. The
// player accepts the user agreement (stored as "PrivateCheck"), then logs in
// with the most recent id of this device, has the server issue a new one, or
// picks or types another on the switch panel. Logging in runs the chain of
// server steps — version, video offer, server clock, player record — and ends
// by loading the park, whose progress this frame's bar shows until the park's
// completion replaces the frame.
//
// The version, video and clock requests go out together and their replies are
// taken in that order; the record is read last. Every step has a time limit; a
// step that fails shows the error panel, whose
// retry brings the login buttons back. Only one chain runs at a time: the
// buttons that start it are hidden while it runs. Keyboard: Return presses the
// shown default button (agree, log in, go on, log in with the typed id, retry),
// Escape closes the switch panel; the switch panel's field takes typing.
// Created and destroyed by the frame registry.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "online/HttpRequest.h"
#include "platform/core/Coroutine.h"
#include "ui/GuiFrameWrapper.h"

namespace engine {
class Image;
class InputField;
class RectTransform;
}  // namespace engine

class LoginFrameWrapper : public GuiFrameWrapper {
  public:
    static constexpr const char* kPrivateCheckKey = "PrivateCheck";
    // Seconds each server step may take before it counts as failed.
    static constexpr int kStepTimeoutSeconds = 10;

    const char* TypeName() const override { return "LoginFrameWrapper"; }

    bool isComplete = false;
    std::string updateURL;
    // The build's distribution channel, taken from the channel bridge as the
    // frame starts (the game's own ids, PC, without a bridge).
    ChannelType channelType = ChannelType::PC;
    // What the player is told when the channel's login returned no account
    // ("登录失败" in Chinese).
    static constexpr const char* kLoginFailed = "Text_26115";

    void OnStart(ElementDict& dict) override;
    void OnShowTextAndImage(ElementDict& dict) override;
    void OnButtonClick(engine::Button* btn) override;
    void OnDropdownClick(engine::Dropdown* dpd) override;

    void OnLoginBtn();
    void EnterGame(int type);
    void OnSwitchLoginBtn();
    // The channel's answer to a login: an account id, or empty when it failed.
    void OnChannelLogin(const std::string& userId);
    // Shows the error panel with the text of `message` (a text key) and stops
    // the steps this frame runs.
    void ShowLoginMessage(const std::string& message);
    // Shows the version-too-old panel; its button opens `url`.
    void JumpToURL(const std::string& url);

    // Whether the agreement toggle is on.
    bool AgreementAccepted() const;
    // Whether a server step (chain, new id, id check) is running.
    bool StepRunning() const { return running_ > 0; }

    // The time reply split into its parts ("-", " " and ":" separate, line feeds
    // dropped); the clock takes the first six.
    static std::vector<std::string> SplitTimeReply(std::string_view reply);
    // Whether an address may be opened from the version panel (http or https).
    static bool IsWebAddress(std::string_view url);

  protected:
    void Start() override;
    void Update() override;

  private:
    void ShowSwitchPanel();
    void StartChain();
    void EnterChainView();
    void OnRetry();
    void SetShown(const char* name, bool shown);
    bool Shown(const char* name) const;
    void HandleKeys();

    // The clock's reply: plain text, not an envelope.
    struct TimeReply {
        bool done = false;
        std::optional<std::string> body;  // a 2xx reply's body
    };
    std::shared_ptr<TimeReply> SendTimeRequest() const;
    // Waits until the request (already sent) has its outcome.
    template <class T>
    static engine::Routine UntilDone(Zentra::HttpRequest<T> request) {
        // A plain pointer in the condition: the coroutine frame keeps `request` alive.
        const Zentra::HttpRequest<T>* raw = &request;
        if (raw->status() != Zentra::HttpStatus::Completed)
            co_await engine::WaitUntil([raw] { return raw->status() == Zentra::HttpStatus::Completed; });
    }

    engine::Routine Chain(int generation);
    engine::Routine CheckVersion(int generation, Zentra::HttpRequest<std::string> request);
    engine::Routine GetVideo(int generation, Zentra::HttpRequest<std::string> request);
    engine::Routine InitTime(int generation, std::shared_ptr<TimeReply> reply);
    engine::Routine ReadUserRecord(int generation);
    engine::Routine GetUserID(int generation);
    engine::Routine CheckUserID(std::string uid, int generation);
    // YYB: asks the channel once a second for an account already logged in.
    engine::Routine AutoLogin(int generation);
    // Ends a step: the chain goes on only while `generation` is the current one.
    bool Current(int generation) const { return generation == generation_; }
    std::string Url(std::string_view path) const;

    engine::Ref<engine::Image> loginBar_;
    engine::Ref<engine::Toggle> toggle_;
    engine::Ref<engine::InputField> input_;
    engine::Ref<engine::Dropdown> dropdown_;
    // Bumped by every error panel: the steps of an older generation end quietly.
    int generation_ = 0;
    int running_ = 0;
    bool stepFailed_ = false;
    int64_t returnFrame_ = -1;  // the frame whose Return was handled
};
