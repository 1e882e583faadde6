/*
 * Drives the login screen: button, dropdown and key handlers pick a user id, put it in the
 * GameManager and start coroutines that talk to the server. The id has to be set before
 * StartChain, because the last step, ReadUserRecord, takes it from there. Chain, GetUserID and
 * CheckUserID raise running_ through a StepGuard, and the login handlers do nothing while it is
 * above zero. Each coroutine also carries the generation_ it was started with and compares it
 * after its waits; an error panel bumps the number, so late replies change nothing. A step that
 * ends the chain sets stepFailed_ as well, since the version panel leaves the generation alone.
 */
#include "online/LoginFrameWrapper.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "online/CloudSave.h"
#include "online/HttpManager.h"
#include "online/SDKManagerCopy.h"
#include "online/ServerSettings.h"
#include "online/UserIdList.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/data/Json.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "ui/HyperLink.h"
#include "ui/LoadingFrameWrapper.h"

using namespace engine;
using Zentra::HttpManager;
using Zentra::HttpRequest;

namespace {

// Counts a running server step for as long as its coroutine lives (a stopped
// coroutine destroys its frame, and with it the guard).
struct StepGuard {
    explicit StepGuard(int& counter) : counter_(counter) { ++counter_; }
    ~StepGuard() { --counter_; }
    // A copied guard would lower the counter twice for one increase, and StepRunning would then
    // report idle while a step is still under way.
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;
    int& counter_;
};

// Whether a record text is a JSON object (the record itself, not a bare value).
bool IsJsonObject(const std::string& text) {
    // The first non-blank character is tested before the full validation, so an array such as [1]
    // or a bare 12 is refused even though it is valid JSON. Empty or all-blank text finds no
    // character and is refused too.
    const size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string::npos && text[first] == '{' && ValidateJson(text);
}

}  // namespace

// --- start and wiring ---------------------------------------------------------

void LoginFrameWrapper::Start() {
    id = GuiFrameID::LoginFrameWrapper;
    InitGui();
    // loginBar_ here and channelType below are filled by OnStart, so OnStart has to have run by
    // the time InitGui returns.
    if (Image* bar = loginBar_.Get()) bar->SetFillAmount(0.0f);
    if (GameManager* gm = GameManager::Instance()) gm->LoadingPercent = 0;
    isComplete = false;
    // The polling is not counted in running_. If it were, OnChannelLogin would see a running step
    // and drop the very account the polling found.
    if (channelType == ChannelType::YYB) StartCoroutine(AutoLogin(generation_));
}

void LoginFrameWrapper::OnStart(ElementDict&) {
    // The build's channel decides which login entries the frame shows.
    if (const SDKManagerCopy* bridge = SDKManagerCopy::Instance()) channelType = bridge->channelType;
    loginBar_ = ElementComponent<Image>("LoginBar");
    toggle_ = ElementComponent<Toggle>("Toggle");
    input_ = ElementComponent<InputField>("SwitchUserIDInputField");
    dropdown_ = ElementComponent<Dropdown>("SwitchUserDropdown");

    // Exactly one of the three entries ends up shown: YYB and HW have their own, and every other
    // channel, PC included, gets EnterGame.
    const bool yyb = channelType == ChannelType::YYB;
    const bool hw = channelType == ChannelType::HW;
    SetShown("YYBLogin", yyb);
    SetShown("HWLogin", hw);
    SetShown("EnterGame", !yyb && !hw);

    // Only a stored 1 counts as consent; with any other value the agreement panel opens over the
    // frame.
    const bool accepted = PlayerPrefs::GetInt(kPrivateCheckKey) == 1;
    if (Toggle* t = toggle_.Get()) {
        // The stored value is shown without a notification, so restoring it does not write the
        // preference again. The listener added next saves later changes, including the SetIsOn
        // calls made by the Agree button and the Return key.
        t->SetIsOnWithoutNotify(accepted);
        t->onValueChanged.Add([](bool on) { PlayerPrefs::SetInt(kPrivateCheckKey, on ? 1 : 0); });
    }
    SetShown("Xieyi", !accepted);
    // The typed id goes in with Return, as the switch panel's button would.
    if (InputField* field = input_.Get())
        field->onEndEdit.Add([this](const std::string&) {
            // The end of editing alone does not log in: Return must have gone down in this very
            // frame and the switch panel must still be visible.
            if (!Input::GetKeyDown(KeyCode::Return) || !Shown("SwitchUserIDBg")) return;
            // Marks this Return as used. HandleKeys may run later in the same frame with the field
            // no longer focused, and would otherwise act on the same key press a second time.
            returnFrame_ = Time::FrameCount();
            OnSwitchLoginBtn();
        });
}

void LoginFrameWrapper::OnShowTextAndImage(ElementDict&) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"LoginErrorRetryBtn_Text", "Text_00010"}, {"LoginVersionWrong_Text", "Text_00023"},
        {"LoginVersionWrongBtn_Text", "Text_00024"}, {"LoginBtn_Text", "Text_00000"},
        {"SwitchBtn_Text", "Text_00002"},          {"LoginBar_Text", "Text_00005"},
        {"RegisterSuccessBtn_Text", "Text_00000"}, {"RegisterTip", "Text_00160"},
        {"OneKetRegisterBtn_Text", "Text_00162"},  {"SwitchLoginBtn_Text", "Text_00000"},
        {"RegisterSuccessTitle", "Text_00163"},    {"SwitchUserIDTitle", "Text_00163"},
        // The agreement panel, its button, the age notice and the field's hint.
        {"XieyiTitle", "Text_22221"},              {"XieyiText", "Text_22222"},
        {"Agree_Text", "Text_22223"},              {"AgeTip_Text", "Text_22224"},
        {"AgeTipText", "Text_22225"},              {"SwitchUserIDPlaceholder", "Text_00156"},
        {"YSPanel_Text", "Text_22221"},            {"CloseAgeTip_Text", "Text_00017"},
        // The channels' login entries.
        {"HWLogin_Text", "Text_26101"},            {"QQLogin_Text", "Text_26102"},
        {"WXLogin_Text", "Text_26103"},
    };
    // Elements that are not found are skipped, so an entry without a matching element does no
    // harm.
    for (const auto& [name, key] : kTexts)
        if (auto* t = ElementComponent<Text>(name)) gm->InitText(t, key);
    // The default entry: the game's own ids on PC, the channel's account elsewhere.
    if (auto* t = ElementComponent<Text>("EnterGame_Text"))
        gm->InitText(t, channelType == ChannelType::PC ? "Text_26100" : "Text_26101");
    // The consent line in the current language, its link to the policy page.
    if (auto* link = ElementComponent<HyperLink>("XieyiLink")) {
        link->SetConsentLine(false);
        gm->InitText(link, "Text_22226");
        std::string line = gm->GetLanguage("Text_22226");
        // Only the first "{0}" is replaced, 3 being its length: "See {0}." has it at 4 and becomes
        // "See ", the address, then ".". A text without the mark is shown unchanged. SetText has
        // to follow InitText, which was given the key of the unfilled line.
        if (const size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, link->PolicyUrl());
        link->SetText(line);
    }
    static constexpr std::pair<const char*, const char*> kImages[] = {
        {"LoginBtn_Image", "Image_00300"}, {"SwitchBtn_Image", "Image_00301"}, {"TitleImg", "logo"}};
    for (const auto& [name, key] : kImages)
        if (auto* i = ElementComponent<Image>(name)) gm->InitImage(i, key);
}

// --- every frame ----------------------------------------------------------------

void LoginFrameWrapper::Update() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // The park's controller sets exactly 100 when the park is built.
    if (LoadingFrameWrapper::StepLoading(loginBar_.Get(), isComplete)) return;
    // Keys are read only in frames where StepLoading returns false.
    HandleKeys();
}

// Return goes to the first visible panel in a fixed order: version, error, agreement, switch, new
// id, and last the login button. The order matters because several of them can be visible at once,
// the error panel over the switch panel for example.
void LoginFrameWrapper::HandleKeys() {
    // Typing into the field belongs to the field; its Return is handled on its end of editing.
    if (InputField* field = input_.Get(); field && field->IsFocused()) return;
    if (Input::GetKeyDown(KeyCode::Escape)) {
        if (Shown("SwitchUserIDBg")) SetShown("SwitchUserIDBg", false);
        else if (Shown("AgeTipPanel")) SetShown("AgeTipPanel", false);
        // Leaves even when no panel was open, so a Return pressed in the same frame as Escape is
        // ignored.
        return;
    }
    if (!Input::GetKeyDown(KeyCode::Return) || returnFrame_ == Time::FrameCount()) return;
    // Recorded before the panels are looked at, so the press counts as used even if none of them
    // acts on it. The version panel takes Return without doing anything; its download opens only
    // by its button.
    returnFrame_ = Time::FrameCount();
    // The topmost panel's default button.
    if (Shown("LoginVersionWrongBg")) return;
    if (Shown("LoginErrorBg")) OnRetry();
    else if (Shown("Xieyi")) {
        if (Toggle* t = toggle_.Get()) t->SetIsOn(true);
        SetShown("Xieyi", false);
    } else if (Shown("SwitchUserIDBg")) OnSwitchLoginBtn();
    else if (Shown("RegisterSuccessBg")) {
        // GetUserID has already put the new id into the GameManager, so the chain can start
        // without choosing one.
        SetShown("RegisterSuccessBg", false);
        EnterChainView();
        StartChain();
    } else if (Shown("LoginBtn") && !StepRunning()) OnLoginBtn();
}

// --- buttons --------------------------------------------------------------------

void LoginFrameWrapper::OnButtonClick(Button* btn) {
    // Buttons are told apart by their node's name, so renaming a node in the layout cuts it off
    // from its action and sends it to LogUnknownButton.
    GuiFrameWrapper::OnButtonClick(btn);
    if (!btn) return;
    GameManager* gm = GameManager::Instance();
    if (gm) gm->PlaySound(AudioID::ClickButton);
    const std::string& name = btn->GetNode()->Name();
    if (name == "LoginBtn") {
        OnLoginBtn();
    } else if (name == "OneKetRegisterBtn") {
        // GetUserID does not look for a running step itself, so the test has to stand here; a
        // double press would otherwise ask the server for two ids.
        if (!StepRunning()) StartCoroutine(GetUserID(generation_));
    } else if (name == "RegisterSuccessBtn") {
        SetShown("RegisterSuccessBg", false);
        EnterChainView();
        StartChain();
    } else if (name == "SwitchBtn") {
        ShowSwitchPanel();
    } else if (name == "CloseSwitchUserIDBg") {
        SetShown("SwitchUserIDBg", false);
    } else if (name == "SwitchLoginBtn") {
        OnSwitchLoginBtn();
    } else if (name == "EnterGame" || name == "HWLogin") {
        // The number is handed on to the channel's Login as its type: 0 for the plain entries, 1
        // for QQLogin and 2 for WXLogin. On PC it is not used.
        EnterGame(0);
    } else if (name == "QQLogin") {
        EnterGame(1);
    } else if (name == "WXLogin") {
        EnterGame(2);
    } else if (name == "LoginErrorRetryBtn") {
        OnRetry();
    } else if (name == "LoginVersionWrongBtn") {
        // The address comes from the server's version reply, and JumpToURL stores it whatever it
        // is, so the scheme is tested again before anything is opened.
        if (IsWebAddress(updateURL))
            Application::OpenURL(updateURL);
        else
            Log::Warning("The download address \"{}\" is not an http or https address; not opened", updateURL);
    } else if (name == "YSPanel") {
        SetShown("Xieyi", true);
    } else if (name == "Agree") {
        if (Toggle* t = toggle_.Get()) t->SetIsOn(true);
        SetShown("Xieyi", false);
    } else if (name == "AgeTip") {
        // The age notice opens only while the current language is Chinese; in other languages the
        // press has no effect beyond the click sound.
        if (gm && gm->CurLanguageID == LanguageID::Chinese) SetShown("AgeTipPanel", true);
    } else if (name == "CloseAgeTip") {
        SetShown("AgeTipPanel", false);
    } else {
        LogUnknownButton(btn);
    }
}

void LoginFrameWrapper::OnDropdownClick(Dropdown* dpd) {
    if (!dpd) return;
    if (dpd->GetNode()->Name() != "SwitchUserDropdown") {
        Log::Info("Can not find Dropdown: {}", dpd->GetNode()->Name());
        return;
    }
    const auto& options = dpd->Options();
    const int v = dpd->Value();
    // The choice is copied into the input field because OnSwitchLoginBtn reads only the field. The
    // range test covers an empty list and a value outside it.
    if (InputField* field = input_.Get(); field && v >= 0 && v < static_cast<int>(options.size()))
        field->SetText(options[static_cast<size_t>(v)].text);
}

// A missing toggle counts as not accepted, so without it the login is refused with a tip.
bool LoginFrameWrapper::AgreementAccepted() const {
    const Toggle* t = toggle_.Get();
    return t && t->IsOn();
}

void LoginFrameWrapper::OnLoginBtn() {
    GameManager* gm = GameManager::Instance();
    if (!gm || StepRunning()) return;
    if (!AgreementAccepted()) {
        gm->ShowCommonTip("Text_22220");
        return;
    }
    // A device without a stored id gets a new one first. GetUserID then stops at the success
    // panel, and the chain starts only when the player confirms there.
    const std::string first = UserIdList::First();
    if (first.empty()) {
        StartCoroutine(GetUserID(generation_));
        return;
    }
    gm->UserID = first;
    EnterChainView();
    StartChain();
}

// PC logs in with the device's own ids, as OnLoginBtn does; other channels ask the bridge for an
// account and go on in OnChannelLogin. Nothing is counted in running_ while the answer is awaited.
void LoginFrameWrapper::EnterGame(int type) {
    GameManager* gm = GameManager::Instance();
    if (!gm || StepRunning()) return;
    if (!AgreementAccepted()) {
        gm->ShowCommonTip("Text_22220");
        return;
    }
    if (channelType == ChannelType::PC) {
        const std::string first = UserIdList::First();
        if (first.empty()) {
            StartCoroutine(GetUserID(generation_));
            return;
        }
        gm->UserID = first;
        EnterChainView();
        SetShown("EnterGame", false);
        // Hides the toggle's parent rather than the toggle, so whatever else sits under that
        // parent disappears with it.
        if (Toggle* t = toggle_.Get(); t && t->GetNode()->Parent()) t->GetNode()->Parent()->SetActive(false);
        StartChain();
        return;
    }
    SDKManagerCopy* bridge = SDKManagerCopy::Instance();
    if (!bridge) {
        gm->ShowCommonTip(kLoginFailed);
        return;
    }
    // The answer comes later; it counts only while the frame still waits for it
    // (no error panel or other login came in between).
    // A second press asks again; the channel answers the latest request.
    const int generation = generation_;
    // The callback holds a Ref, not a bare this, and tests it when the answer arrives, since the
    // frame may have been destroyed by then.
    engine::Ref<LoginFrameWrapper> self(this);
    bridge->Login(
        [self, generation](const std::string& userId) {
            LoginFrameWrapper* frame = self.Get();
            if (frame && frame->Current(generation)) frame->OnChannelLogin(userId);
        },
        type);
}

void LoginFrameWrapper::OnChannelLogin(const std::string& userId) {
    GameManager* gm = GameManager::Instance();
    // Both the login buttons and AutoLogin can deliver an account. Once the first has started a
    // chain, a later answer ends here and cannot change the UserID under it.
    if (!gm || StepRunning()) return;
    if (userId.empty()) {
        gm->ShowCommonTip(kLoginFailed);
        return;
    }
    // Channel accounts are the channel's: they are not added to the device's own ids.
    gm->UserID = userId;
    // This also shows the loading bar, which is the sign AutoLogin's loop watches for to stop
    // asking.
    EnterChainView();
    SetShown("EnterGame", false);
    SetShown("YYBLogin", false);
    SetShown("HWLogin", false);
    if (Toggle* t = toggle_.Get(); t && t->GetNode()->Parent()) t->GetNode()->Parent()->SetActive(false);
    StartChain();
}

Routine LoginFrameWrapper::AutoLogin(int generation) {
    // Once a second the channel is asked whether an account is already logged
    // in, until a login is under way (its bar is shown) or an error panel ends it.
    while (Current(generation) && !Shown("LoginBarFrameBg")) {
        bool answered = false;
        if (SDKManagerCopy* bridge = SDKManagerCopy::Instance())
            bridge->HasLogin([this, &answered](const std::string& userId) {
                answered = true;
                OnChannelLogin(userId);
            });
        // Any answer ends the polling, even an empty id, for which OnChannelLogin only shows a
        // tip.
        if (answered) co_return;
        co_await WaitSeconds(1.0f);
    }
}

void LoginFrameWrapper::ShowSwitchPanel() {
    SetShown("SwitchUserIDBg", true);
    const std::vector<std::string> ids = UserIdList::Load();
    InputField* field = input_.Get();
    Dropdown* dropdown = dropdown_.Get();
    if (ids.empty()) {
        SetShown("SwitchUserDropdown", false);
        if (field) field->SetText("");
    } else {
        SetShown("SwitchUserDropdown", true);
        // The first stored id goes into the field, matching the dropdown's index 0 set below, so
        // both show the same id when the panel opens.
        if (field) field->SetText(ids.front());
        if (dropdown) {
            // The panel can be opened repeatedly; without clearing, the ids would be listed once
            // more on each opening.
            dropdown->ClearOptions();
            for (const std::string& uid : ids)
                dropdown->AddOption(uid);
            dropdown->SetValueWithoutNotify(0);
            dropdown->RefreshShownValue();
        }
    }
    // Ready for typing at once.
    if (field) field->ActivateInputField();
}

void LoginFrameWrapper::OnSwitchLoginBtn() {
    GameManager* gm = GameManager::Instance();
    if (!gm || StepRunning()) return;
    std::string uid = input_.Get() ? input_.Get()->GetText() : std::string();
    // Ids are issued without spaces; a pasted one may carry some around it.
    const size_t a = uid.find_first_not_of(" \t");
    // Only spaces and tabs at the ends are cut. For "  123 " a is 2 and b is 4, so substr(2, 3)
    // gives "123". An all-blank text has no first character and becomes empty, which leads to the
    // tip below.
    const size_t b = uid.find_last_not_of(" \t");
    uid = a == std::string::npos ? std::string() : uid.substr(a, b - a + 1);
    if (uid.empty()) {
        gm->ShowCommonTip("Text_00156");
        return;
    }
    // The id is passed by value, so the coroutine keeps its own copy after this function's local
    // is gone.
    StartCoroutine(CheckUserID(uid, generation_));
}

// Sends no request itself: the player presses a login button again, and the new step takes the
// generation that ShowLoginMessage has already bumped. Progress goes back to zero so the bar does
// not start from the failed attempt.
void LoginFrameWrapper::OnRetry() {
    SetShown("LoginErrorBg", false);
    SetShown("LoginBarFrameBg", false);
    SetShown("LoginBtn", true);
    SetShown("SwitchBtn", true);
    if (GameManager* gm = GameManager::Instance()) gm->LoadingPercent = 0;
    if (Image* bar = loginBar_.Get()) bar->SetFillAmount(0.0f);
}

void LoginFrameWrapper::ShowLoginMessage(const std::string& message) {
    // Every step of an older generation ends at its next check.
    ++generation_;
    SetShown("LoginErrorBg", true);
    if (auto* t = ElementComponent<Text>("LoginErrorText"))
        if (GameManager* gm = GameManager::Instance()) gm->InitText(t, message);
}

// Stops nothing by itself, as it does not bump generation_; CheckVersion sets stepFailed_ before
// calling it. The panel is shown even for an address that cannot be opened, so the player still
// learns that the version is too old.
void LoginFrameWrapper::JumpToURL(const std::string& url) {
    updateURL = url;
    if (!IsWebAddress(url))
        Log::Warning("The version reply's download address \"{}\" is not an http or https address", url);
    SetShown("LoginVersionWrongBg", true);
}

void LoginFrameWrapper::EnterChainView() {
    SetShown("LoginBarFrameBg", true);
    SetShown("SwitchUserIDBg", false);
    SetShown("LoginBtn", false);
    SetShown("SwitchBtn", false);
}

// Does not test StepRunning, so callers do that first. CheckUserID depends on this, since it calls
// here while its own guard is still counted.
void LoginFrameWrapper::StartChain() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadingPercent = 0;
    StartCoroutine(Chain(generation_));
}

void LoginFrameWrapper::SetShown(const char* name, bool shown) {
    if (Node* n = Element(name)) n->SetActive(shown);
}

// ActiveInHierarchy makes an element under a hidden parent count as hidden, so a button on a
// closed panel is not taken for the default one. A missing element counts as hidden too.
bool LoginFrameWrapper::Shown(const char* name) const {
    Node* n = Element(name);
    return n && n->ActiveInHierarchy();
}

// The parts are joined as they are, with no slash added; the callers here pass paths that begin
// with one.
std::string LoginFrameWrapper::Url(std::string_view path) const {
    return ServerSettings::Current().BaseUrl() + std::string(path);
}

// --- helpers of the steps ---------------------------------------------------------

std::vector<std::string> LoginFrameWrapper::SplitTimeReply(std::string_view reply) {
    // The separators all become one mark, and the text is then cut at each: "7-1-2 3:4:5" with a
    // line feed turns into "7|1|2|3|4|5" and gives six parts. Two separators in a row leave an
    // empty part between them, and an empty reply gives one empty part, so the result is never an
    // empty list.
    std::string text;
    text.reserve(reply.size());
    for (char c : reply) {
        if (c == '\n' || c == '\r') continue;
        text += (c == '-' || c == ' ' || c == ':') ? '|' : c;
    }
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

bool LoginFrameWrapper::IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// --- the server steps ---------------------------------------------------------------

Routine LoginFrameWrapper::Chain(int generation) {
    StepGuard guard(running_);
    // An earlier attempt may have left the flag set, and the chain would then stop after its first
    // step.
    stepFailed_ = false;
    // The version, video and clock requests do not depend on each other: they go
    // out together, and their replies are taken in the chain's order (a version
    // too old stops the chain before the others are looked at). One round trip
    // instead of three keeps a login within a few frames.
    auto version = HttpManager::MakePostRequest<std::string>(Url("/runner/ver.php"));
    version.formData().AddField("ver", Application::Version());
    version.formData().AddField("channel", "ios");
    version.timeout = kStepTimeoutSeconds;
    auto video = Zentra::HttpRequest<std::string>(Url("/runner/video.php"), Zentra::HttpMethod::Get);
    video.timeout = kStepTimeoutSeconds;
    // The requests run as coroutines of their own while the steps below receive copies of them.
    // This relies on a copy seeing the status and result of the request that was sent.
    StartCoroutine(version.Send());
    StartCoroutine(video.Send());
    auto time = SendTimeRequest();

    co_await CheckVersion(generation, version);
    // Both tests are needed: an error panel bumps the generation, while the version panel only
    // sets stepFailed_.
    if (!Current(generation) || stepFailed_) co_return;
    co_await GetVideo(generation, video);
    if (!Current(generation) || stepFailed_) co_return;
    co_await InitTime(generation, time);
    if (!Current(generation) || stepFailed_) co_return;
    co_await ReadUserRecord(generation);
}

Routine LoginFrameWrapper::CheckVersion(int generation, Zentra::HttpRequest<std::string> request) {
    co_await UntilDone(request);
    if (!Current(generation)) co_return;
    const int err = request.errorCode();
    // -1: no reply, or not a reply envelope. 400 and up: the server's own
    // failures (a bad request, an internal error), not a version verdict.
    if (err == -1 || err >= 400) {
        Log::Warning("Version check failed: {} {}", err, request.errorInfo());
        stepFailed_ = true;
        ShowLoginMessage("Text_00151");
        co_return;
    }
    // What is left is 0 or a code between the failures above. Here errorInfo is the download
    // address, so code 1 with a text opens the version panel, while code 0, or code 1 with an
    // empty text, lets the chain go on.
    if (err != 0 && !request.errorInfo().empty()) {
        stepFailed_ = true;
        JumpToURL(request.errorInfo());
    }
}

Routine LoginFrameWrapper::GetVideo(int generation, Zentra::HttpRequest<std::string> request) {
    co_await UntilDone(request);
    GameManager* gm = GameManager::Instance();
    if (!Current(generation) || !gm) co_return;
    // A missing or unreadable offer only means no video: the login goes on.
    gm->IsVideo = request.isSuccess();
    // Both fields are written on failure as well, so an offer from an earlier login does not stay
    // behind.
    gm->VideoURL = request.isSuccess() ? request.result() : std::string();
    if (request.errorCode() == -1) Log::Warning("Video offer unreadable: {}", request.errorInfo());
}

std::shared_ptr<LoginFrameWrapper::TimeReply> LoginFrameWrapper::SendTimeRequest() const {
    const std::string url = Url("/runner/now.php");
    // The reply lands in shared state: the step may be stopped while it is in flight.
    auto reply = std::make_shared<TimeReply>();
    Log::Info("GET:{}", url);
    HttpClient::Instance().Get(url, kStepTimeoutSeconds, [reply](const HttpResponse& r) {
        // The body is set only for a 2xx reply, and done is set in every case, after the body.
        // InitTime therefore always gets out of its wait and tells a failure by the missing body.
        if (!r.networkError && r.status >= 200 && r.status < 300) reply->body = r.body;
        reply->done = true;
    });
    return reply;
}

Routine LoginFrameWrapper::InitTime(int generation, std::shared_ptr<TimeReply> reply) {
    // The condition uses a bare pointer; the reply parameter, held in the coroutine's frame, keeps
    // the object alive for the whole wait.
    const TimeReply* raw = reply.get();
    if (!raw->done) co_await WaitUntil([raw] { return raw->done; });
    const std::optional<std::string>& body = reply->body;
    if (!Current(generation)) co_return;
    GameManager* gm = GameManager::Instance();
    // Unlike the video offer, the clock is required: a failed or empty reply ends the login with
    // the error panel.
    if (!body || body->empty() || !gm) {
        stepFailed_ = true;
        ShowLoginMessage("Text_00151");
        co_return;
    }
    const std::vector<std::string> parts = SplitTimeReply(*body);
    // The clock checks the count, that each part is a whole number and every field's range.
    if (parts.size() < 6 || !gm->InitTime(parts)) {
        Log::Warning("Server time reply \"{}\" is not a date and time", *body);
        stepFailed_ = true;
        ShowLoginMessage("Text_00151");
    }
}

Routine LoginFrameWrapper::ReadUserRecord(int generation) {
    co_await NextFrame();
    GameManager* gm = GameManager::Instance();
    if (!Current(generation) || !gm) co_return;
    // A copy, so the waits below and the request all concern the same player even if the
    // GameManager's UserID changes meanwhile.
    const std::string uid = gm->UserID;

    // The saves an earlier run left unsent go first, so the copy read below has them.
    CloudSave& cloud = CloudSave::Instance();
    // Waits at most ten seconds: begun at 50.0, it gives up at 60.0. Running out of time is no
    // failure, because the text still pending is compared with the server's copy further down.
    const double until = Time::RealtimeSinceStartup() + kStepTimeoutSeconds;
    while (cloud.Busy(uid) && cloud.PendingText(uid) && Time::RealtimeSinceStartup() < until)
        co_await NextFrame();
    if (!Current(generation)) co_return;

    auto request = HttpManager::MakePostRequest<std::string>(Url("/runner/load.php"));
    request.formData().AddField("uid", uid);
    request.timeout = kStepTimeoutSeconds;
    co_await request.Send();
    // The GameManager is fetched again because it may have gone away during the request, leaving
    // the earlier pointer dangling.
    if (!Current(generation) || !(gm = GameManager::Instance())) co_return;

    const int err = request.errorCode();
    std::string data;
    if (err == 404) {
        data.clear();  // no record on the server: a new player
    } else if (err == 0 && IsJsonObject(request.result())) {
        data = request.result();
    } else {
        // A reply of code 0 that is not a JSON object lands here too. Taking it for an empty
        // record would start an existing player as a new one.
        Log::Warning("Record of {} not loaded: {} {}", uid, err, request.errorInfo());
        stepFailed_ = true;
        ShowLoginMessage("Text_00151");
        co_return;
    }

    // A local text the server has not acknowledged and whose counter is higher wins.
    bool postLocal = false;
    if (std::optional<std::string> local = cloud.PendingText(uid)) {
        const std::optional<uint32_t> localId = CloudSave::ReadCheckId(*local);
        // No record on the server counts as counter 0, so a local 1 beats it but a local 0 does
        // not. A record whose counter cannot be read gives no value and loses to a local text that
        // has one.
        const std::optional<uint32_t> serverId = data.empty() ? std::optional<uint32_t>(0)
                                                              : CloudSave::ReadCheckId(data);
        // With local 9 and server 7 the local text wins; with 9 on both sides the server's copy
        // stays. A local text without a readable counter is never used.
        if (localId && (!serverId || *localId > *serverId)) {
            Log::Info("The unsent local record of {} (checkID {}) is newer than the server's", uid, *localId);
            data = *local;
            postLocal = true;
        }
    }
    if (!gm->InitUserData(data)) {
        stepFailed_ = true;
        ShowLoginMessage("Text_00151");
        co_return;
    }
    // Posted only after InitUserData has accepted the text, so a local record that cannot be
    // loaded is not sent to the server.
    if (postLocal) cloud.Save(uid, data);
    gm->InitRoleData();
    gm->GoToPlayground(true);
}

Routine LoginFrameWrapper::GetUserID(int generation) {
    StepGuard guard(running_);
    co_await NextFrame();
    auto request = Zentra::HttpRequest<std::string>(Url("/runner/uuid.php"), Zentra::HttpMethod::Get);
    request.timeout = kStepTimeoutSeconds;
    co_await request.Send();
    GameManager* gm = GameManager::Instance();
    if (!Current(generation) || !gm) co_return;
    // A successful reply with an empty id is a failure too, otherwise an empty string would be
    // stored in the device's list.
    if (!request.isSuccess() || request.result().empty()) {
        Log::Warning("No new user id: {} {}", request.errorCode(), request.errorInfo());
        ShowLoginMessage("Text_00155");
        co_return;
    }
    const std::string uid = request.result();
    UserIdList::Store(UserIdList::WithNewId(PlayerPrefs::GetString(UserIdList::kKey), uid));
    // The id is set now because the success panel's button and the Return key start the chain
    // without choosing one.
    gm->UserID = uid;
    SetShown("SwitchUserIDBg", false);
    SetShown("RegisterSuccessBg", true);
    if (auto* t = ElementComponent<Text>("RegisterSuccess_Text")) t->SetText(uid);
}

// Checks a typed id by asking for its record; only the success of the reply matters, and the chain
// reads the record again later.
Routine LoginFrameWrapper::CheckUserID(std::string uid, int generation) {
    StepGuard guard(running_);
    co_await NextFrame();
    auto request = HttpManager::MakePostRequest<std::string>(Url("/runner/load.php"));
    request.formData().AddField("uid", uid);
    request.timeout = kStepTimeoutSeconds;
    co_await request.Send();
    GameManager* gm = GameManager::Instance();
    if (!Current(generation) || !gm) co_return;
    if (!request.isSuccess()) {
        Log::Info("User id {} not taken: {} {}", uid, request.errorCode(), request.errorInfo());
        // A refused id brings only a tip. The generation stays and the switch panel remains open,
        // so the player can correct the id and try again.
        gm->ShowCommonTip("Text_00157");
        co_return;
    }
    // The id enters the stored list only after the server has accepted it, so mistyped ones are
    // not offered in the dropdown later.
    UserIdList::Store(UserIdList::WithChosenId(PlayerPrefs::GetString(UserIdList::kKey), uid));
    gm->UserID = uid;
    EnterChainView();
    // This step ends here; the chain counts as running from now on.
    StartChain();
}
