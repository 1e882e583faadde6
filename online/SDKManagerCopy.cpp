/*
 * Passes the game's requests to the one attached adapter and brings the host's named answers back
 * to it. StartBridge comes first, because it stores the host pointer that SetChannel hands to each
 * adapter it builds. Afterwards an empty sdk_ marks a channel with no service, and requests that
 * belong to one channel find their adapter by dynamic_cast, doing nothing on the others. Play-time
 * messages bypass the adapters and end in AntiAddictSystem or in ShowMessage.
 */
#include "online/SDKManagerCopy.h"

#include <charconv>

#include "core/GameManager.h"
#include "online/AntiAddictSystem.h"
#include "online/ChannelHost.h"
#include "online/HWSDK.h"
#include "online/OppoSDK.h"
#include "online/VivoSDK.h"
#include "online/XMSDK.h"
#include "online/YYBSDK.h"
#include "platform/app/Application.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NameHash.h"

using engine::Log;

namespace {

// Used for log lines only. The order must follow the numbers SetChannel switches on; the range
// test keeps a host value such as 8 or -1 from indexing past the table.
const char* ChannelName(int type) {
    static const char* const names[] = {"PC", "YYB", "XiaoMi", "OPPO", "VIVO", "HW", "IOS", "Google"};
    return type >= 0 && type < 8 ? names[type] : "Unknown";
}

bool HasAdapterlessChannel(ChannelType t) {
    return t == ChannelType::PC || t == ChannelType::IOS || t == ChannelType::Google;
}

}  // namespace

// The first log line shows the channel set before the host is asked. A channelType already set to
// PC, IOS or Google ends the start early, leaving OpenAD and sdk_ as they were.
void SDKManagerCopy::StartBridge(ChannelHost* host) {
    Log::Info("Type{}", ChannelName(static_cast<int>(channelType)));
    host_ = host;
    if (host_) {
        // The receiver captures this, so it may run only while the bridge lives. It is set before
        // the host's first query.
        host_->SetReceiver([this](std::string_view message, std::string_view argument) {
            OnHostMessage(message, argument);
        });
    }
    if (HasAdapterlessChannel(channelType)) return;
    // Stays 0 without a host or activity, so SetChannel then replaces the default OPPO with type 0
    // and no adapter.
    int channel = 0;
    if (host_ && host_->HasActivity()) {
        channel = host_->CallInt("GetType");
        OpenAD = host_->CallBool("GetAdStatas");
    }
    SetChannel(channel);
}

// Replacing the adapter destroys the old one together with its pending callbacks. The number is
// stored even when unknown: 9 logs "Unknown" and leaves sdk_ empty.
void SDKManagerCopy::SetChannel(int type) {
    Log::Info("Type{}", ChannelName(type));
    channelType = static_cast<ChannelType>(type);
    switch (type) {
        case 1:
            sdk_ = std::make_unique<YYBSDK>(host_);
            break;
        case 2:
            sdk_ = std::make_unique<XMSDK>(host_);
            break;
        case 3:
            sdk_ = std::make_unique<OppoSDK>(host_);
            break;
        case 4:
            sdk_ = std::make_unique<VivoSDK>(host_);
            break;
        case 5:
            sdk_ = std::make_unique<HWSDK>(host_);
            break;
        // The own-account channel and the ones without a channel service have no adapter.
        default:
            sdk_.reset();
            break;
    }
}

// Without an adapter cb is dropped uncalled, unlike PlayAd and IsAvailable, which always answer in
// that case.
void SDKManagerCopy::Login(SDKBase::LoginCallback cb, int type) {
    Log::Info("登录{}", type);
    if (!sdk_) {
        Log::Warning("channel login on a channel without an adapter: ignored");
        return;
    }
    sdk_->Login(std::move(cb), type);
}

void SDKManagerCopy::AutoLogin(SDKBase::LoginCallback cb) {
    if (auto* yyb = dynamic_cast<YYBSDK*>(sdk_.get())) yyb->AutoLogin(std::move(cb));
}

// Answers before returning, since the adapter hands back the id directly; an empty id means nobody
// is logged in and cb is not run.
void SDKManagerCopy::HasLogin(const SDKBase::LoginCallback& cb) {
    auto* yyb = dynamic_cast<YYBSDK*>(sdk_.get());
    if (!yyb) return;
    const std::string id = yyb->HasLogin();
    if (!id.empty() && cb) cb(id);
}

void SDKManagerCopy::Logout() {
    if (sdk_) sdk_->Logout();
}

void SDKManagerCopy::ToLoginPanel() {
    Log::Info("重新登录");
    const auto& scenes = engine::Engine::Current().Scenes();
    // Index 1 needs at least two entries. The timer is stopped and its data cleared below even
    // when no scene could be loaded.
    if (scenes.BuildList().size() > 1)
        engine::Engine::Current().Scenes().LoadScene(scenes.BuildList()[1]);
    else
        Log::Warning("the build list has no login scene");
    Log::Info("停止计时");
    AntiAddictSystem::StopTimer();
    AntiAddictSystem::ClearData();
}

void SDKManagerCopy::PlayAd(SDKBase::AdCallback callback, int postion) {
    if (!sdk_) {
        // No channel service to ask: the caller hears at once that there is no advert.
        if (callback) callback(PlayResult::Noready);
        return;
    }
    sdk_->PlayAd(std::move(callback), postion);
}

void SDKManagerCopy::IsAvailable(SDKBase::AvailableCallback cb) {
    // channelType is public and can change without SetChannel, so it is tested as well as sdk_: a
    // leftover adapter is not asked on a channel without a service.
    if (HasAdapterlessChannel(channelType) || !sdk_) {
        if (cb) cb(false);
        return;
    }
    sdk_->IsAvailable(std::move(cb));
}

void SDKManagerCopy::CheckTime() {
    Log::Info("检查游戏时间 hw 接入");
    if (auto* hw = dynamic_cast<HWSDK*>(sdk_.get())) hw->CheckTime();
}

void SDKManagerCopy::UserAgree() {
    if (auto* xm = dynamic_cast<XMSDK*>(sdk_.get())) xm->UserAgree();
}

void SDKManagerCopy::Exit() {
    engine::Application::Quit();
}

// Four channels count as adult without asking the host. For the rest, None covers both a missing
// activity and an answer outside 0 to 3, which keeps the cast within the accepted range.
PersonType SDKManagerCopy::GetUserPesnaltype() {
    switch (channelType) {
        case ChannelType::PC:
        case ChannelType::YYB:
        case ChannelType::IOS:
        case ChannelType::Google:
            return PersonType::Adult;
        default:
            break;
    }
    if (!host_ || !host_->HasActivity()) return PersonType::None;
    const int type = host_->CallInt("Type");
    if (type < 0 || type > 3) {
        Log::Warning("the host's person type {} is not one the game knows: undetermined", type);
        return PersonType::None;
    }
    return static_cast<PersonType>(type);
}

void SDKManagerCopy::OnHostMessage(std::string_view message, std::string_view argument) {
    const std::string arg(argument);
    if (message == "LogResult") {
        if (sdk_) sdk_->LogResult(arg);
    } else if (message == "CheckResult") {
        if (sdk_) sdk_->CheckResult(arg);
    } else if (message == "ShowResult") {
        if (sdk_) sdk_->ShowResult(arg);
    } else if (message == "RealNameResult") {
        if (auto* vivo = dynamic_cast<VivoSDK*>(sdk_.get())) vivo->RealNameResult(arg);
    } else if (message == "TimeProcess") {
        TimeProcess(arg);
    } else if (message == "AntiAddictTip") {
        AntiAddictTip(arg);
    } else if (message == "Exit") {
        Exit();
    } else if (message == "UserAgree") {
        UserAgree();
    } else {
        Log::Warning("channel host: unknown message \"{}\" ({}) ignored", message, argument);
        return;
    }
    // Unknown names have already returned. A RealNameResult on a channel other than VIVO is
    // dropped without a log line.
    if (!sdk_ && (message == "LogResult" || message == "CheckResult" || message == "ShowResult"))
        Log::Warning("channel host: \"{}\" with no channel adapter ignored", message);
}

// Splits at the first plus only, so "2+a+b" gives type "2" and text "a+b". The type is compared as
// text: "02" or an empty type counts as a reminder.
void SDKManagerCopy::AntiAddictTip(std::string_view info) {
    const size_t plus = info.find('+');
    if (plus == std::string_view::npos) return;
    const std::string type(info.substr(0, plus));
    const std::string text(info.substr(plus + 1));
    if (type == "2")
        AntiAddictSystem::SetTimeout(text);
    else
        AntiAddictSystem::SetTip(text);
    Log::Info("type: {}", info);
}

void SDKManagerCopy::TimeProcess(std::string_view minutes) {
    int value = 0;
    auto [end, ec] = std::from_chars(minutes.data(), minutes.data() + minutes.size(), value);
    // The whole text must be one integer that fits an int: "12a" stops early, and " 121" fails
    // because from_chars skips no spaces.
    if (ec != std::errc() || end != minutes.data() + minutes.size() || minutes.empty()) {
        Log::Warning("TimeProcess: \"{}\" is not a number of minutes: ignored", minutes);
        return;
    }
    // Exactly 120 passes silently; 121 shows the message. Quitting starts only from its
    // confirmation, two seconds later.
    if (value <= 120) return;
    ShowMessage(kTwoHoursMessage, [this] { StartCoroutine(QuitLater(2.0f)); });
}

engine::Routine SDKManagerCopy::QuitLater(float seconds) {
    co_await engine::WaitRealSeconds(seconds);
    Exit();
}

// Matches the whole text exactly, so a host message differing by one character is shown unchanged.
std::string SDKManagerCopy::MessageKey(const std::string& text) {
    // The bridge's and the play-time limits' own messages have text keys whose
    // Chinese is the message itself, so players read them in their language.
    static constexpr std::pair<std::string_view, const char*> kKeys[] = {
        {AntiAddictSystem::kChildTip, "Text_26110"}, {AntiAddictSystem::kChildEnd, "Text_26111"},
        {AntiAddictSystem::kNight, "Text_26112"},    {AntiAddictSystem::kGuestEnd, "Text_26113"},
        {kTwoHoursMessage, "Text_26114"},
    };
    for (const auto& [message, key] : kKeys)
        if (text == message) return key;
    return text;
}

// An installed box takes precedence and gets the raw text, not a key. When the text is only
// logged, onConfirm never runs.
void SDKManagerCopy::ShowMessage(const std::string& text, std::function<void()> onConfirm) {
    if (messageBox_) {
        messageBox_(text, std::move(onConfirm));
        return;
    }
    // The game's one-button message box. What the host pushes is shown as it is.
    if (GameManager* gm = GameManager::Instance()) {
        gm->ShowCommonTip(MessageKey(text), true, std::move(onConfirm), {});
        return;
    }
    Log::Info("message: {}", text);
}

std::string SDKManagerCopy::GetHashString(std::string_view inputString) {
    std::string result = std::to_string(engine::NameHash(inputString));
    // Characters are bytes here: the ids the channel sends are ASCII.
    if (inputString.size() >= 7) result += inputString.substr(inputString.size() - 6);
    return result;
}
