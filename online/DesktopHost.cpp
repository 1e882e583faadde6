/*
 * Plays the part of a phone's channel from a small settings record. Configure changes that record;
 * the value-returning calls answer from it at once, while Call turns a command into a timed
 * message in queue_. DeliverAsync later hands the due messages to the receiver, which must be set
 * by then, or they are dropped with a warning. PlayAd answers the same way, but a played advert
 * queues its result only when it closes.
 */
#include "online/DesktopHost.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/GameManager.h"
#include "online/DesktopAdvert.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

using engine::Log;

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is defined only for unsigned char values and EOF, so a negative char, as in UTF-8
    // text, has to be cast first.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The whole text must be a number: "12x" fails because parsing stops before the end. By then out
// may already hold 12, so callers pass a scratch variable, not a setting.
bool ParseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Parses into a local, so out keeps its value on failure and Configure can pass a setting
// directly. The finite check is needed because from_chars also accepts "inf" and "nan".
bool ParseSeconds(std::string_view s, double& out) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || !std::isfinite(v) || v < 0 ||
        v > 3600)
        return false;
    out = v;
    return true;
}

bool ParseSwitch(std::string_view s, bool& out) {
    const std::string v = Lower(s);
    if (v == "on" || v == "true" || v == "1" || v == "yes") return out = true, true;
    if (v == "off" || v == "false" || v == "0" || v == "no") return out = false, true;
    return false;
}

// A name from the list, or its index given as a number.
template <size_t N>
bool ParseNamed(std::string_view s, const char* const (&names)[N], int& out) {
    // Names are tried first, ignoring case: among the channels both "oppo" and "3" give 3, while
    // "8" is past the last index and fails with out unchanged.
    const std::string v = Lower(s);
    for (size_t i = 0; i < N; ++i)
        if (v == Lower(names[i])) return out = static_cast<int>(i), true;
    int n = 0;
    if (ParseInt(s, n) && n >= 0 && n < static_cast<int>(N)) return out = n, true;
    return false;
}

// Configure casts a name's position in these lists straight to the enum, so their order must stay
// the same as the enums' values.
const char* const kChannels[] = {"PC", "YYB", "XiaoMi", "OPPO", "VIVO", "HW", "IOS", "Google"};
const char* const kPersons[] = {"none", "adult", "child", "guest"};
const char* const kAdResults[] = {"complete", "skip", "fail", "notready"};

}  // namespace

DesktopHost::DesktopHost() {
    // Without a current engine the host can still be made, but it is not registered for the
    // delivery step.
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->AddSystem(this);
}

DesktopHost::~DesktopHost() {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->RemoveSystem(this);
}

DesktopHost& DesktopHost::Instance() {
    return engine::Engine::Current().Singleton<DesktopHost>();
}

std::string DesktopHost::Set(std::string_view key, std::string_view value) {
    return Instance().Configure(key, value);
}

std::string DesktopHost::SetFromOption(std::string_view keyEqualsValue) {
    // Only the first '=' separates, so "user=a=b" sets the value "a=b". An empty value is passed
    // on for Configure to judge.
    const size_t eq = keyEqualsValue.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return "host setting \"" + std::string(keyEqualsValue) + "\" is not KEY=VALUE";
    return Set(keyEqualsValue.substr(0, eq), keyEqualsValue.substr(eq + 1));
}

std::string DesktopHost::Configure(std::string_view key, std::string_view value) {
    const std::string k = Lower(key);
    const std::string bad = "host setting " + k + ": \"" + std::string(value) + "\" is not ";
    int n = 0;
    if (k == "channel") {
        if (!ParseNamed(value, kChannels, n))
            return bad + "a channel (PC, YYB, XiaoMi, OPPO, VIVO, HW, IOS, Google)";
        config_.channel = static_cast<ChannelType>(n);
    } else if (k == "ads") {
        if (!ParseSwitch(value, config_.ads)) return bad + "on or off";
    } else if (k == "person") {
        if (!ParseNamed(value, kPersons, n)) return bad + "a person type (none, adult, child, guest)";
        config_.person = static_cast<PersonType>(n);
    } else if (k == "ad") {
        if (!ParseNamed(value, kAdResults, n))
            return bad + "an advert result (complete, skip, fail, notready)";
        config_.ad = static_cast<AdResult>(n);
    } else if (k == "login") {
        const std::string v = Lower(value);
        if (v != "success" && v != "fail") return bad + "success or fail";
        config_.loginSucceeds = v == "success";
    } else if (k == "user") {
        if (value.empty()) return bad + "an account id";
        config_.user = std::string(value);
    } else if (k == "realname") {
        const std::string v = Lower(value);
        if (v != "adult" && v != "child") return bad + "adult or child";
        config_.realNameChild = v == "child";
    } else if (k == "minutes") {
        if (!ParseInt(value, n) || n < 0) return bad + "a number of minutes";
        config_.minutes = n;
    } else if (k == "delay") {
        if (!ParseSeconds(value, config_.delay)) return bad + "seconds between 0 and 3600";
    } else if (k == "ad-seconds") {
        if (!ParseSeconds(value, config_.adSeconds)) return bad + "seconds between 0 and 3600";
    } else if (k == "activity") {
        if (!ParseSwitch(value, config_.activity)) return bad + "on or off";
    } else if (k == "send") {
        // Splits at the first colon: "ShowResult:1" sends 1, and a bare name sends an empty
        // argument. The delay is fixed when the message is queued; changing it later does not move
        // the message.
        const size_t colon = value.find(':');
        const std::string_view name = value.substr(0, colon);
        if (name.empty()) return bad + "NAME or NAME:ARG";
        Send(std::string(name),
             colon == std::string_view::npos ? std::string() : std::string(value.substr(colon + 1)),
             config_.delay);
    } else {
        return "unknown host setting \"" + std::string(key) +
               "\" (channel, ads, person, ad, login, user, realname, minutes, delay, ad-seconds, activity, "
               "send)";
    }
    return {};
}

int DesktopHost::CallInt(std::string_view method) {
    calls_.emplace_back(method);
    if (method == "GetType") return static_cast<int>(config_.channel);
    if (method == "Type") return static_cast<int>(config_.person);
    Log::Warning("desktop host: unknown call \"{}\" ignored", method);
    return 0;
}

bool DesktopHost::CallBool(std::string_view method) {
    calls_.emplace_back(method);
    // Reflects only the ads switch; an advert set to "notready" shows up in IsAvailable and PlayAd
    // instead.
    if (method == "GetAdStatas") return config_.ads;
    Log::Warning("desktop host: unknown call \"{}\" ignored", method);
    return false;
}

std::string DesktopHost::CallString(std::string_view method) {
    calls_.emplace_back(method);
    if (method == "HasLogin") return loggedIn_;
    Log::Warning("desktop host: unknown call \"{}\" ignored", method);
    return {};
}

void DesktopHost::Call(std::string_view method, const std::vector<std::string>& args) {
    // Recorded before the activity check, so calls that reach nothing are listed too; of the
    // arguments only the first is kept.
    calls_.push_back(args.empty() ? std::string(method) : std::string(method) + "(" + args.front() + ")");
    if (!config_.activity) return;
    if (method == "Login" || method == "CheckGoLogin") {
        // The login state changes at once, so HasLogin gives the new id before LogResult is
        // delivered. A failed login also clears an earlier one and answers with an empty id.
        loggedIn_ = config_.loginSucceeds ? config_.user : std::string();
        Send("LogResult", loggedIn_, config_.delay);
    } else if (method == "Logout") {
        loggedIn_.clear();
    } else if (method == "IsAvailable") {
        const bool ready = config_.ads && config_.ad != AdResult::NotReady;
        Send("CheckResult", ready ? "1" : "0", config_.delay);
    } else if (method == "PlayAd") {
        PlayAd();
    } else if (method == "RealName") {
        Send("RealNameResult", config_.realNameChild ? "1" : "0", config_.delay);
    } else if (method == "CheckTime") {
        Send("TimeProcess", std::to_string(config_.minutes), config_.delay);
    } else if (method == "UserAgree") {
        // Acknowledged; nothing to answer.
    } else {
        Log::Warning("desktop host: unknown call \"{}\" ignored", method);
    }
}

void DesktopHost::PlayAd() {
    // Checked before the failure setting, so with ads off even "fail" answers 3. A second request
    // while an advert is showing gets 3 as well.
    if (!config_.ads || config_.ad == AdResult::NotReady || advertShowing_) {
        Send("ShowResult", "3", config_.delay);
        return;
    }
    if (config_.ad == AdResult::Fail) {
        Send("ShowResult", "2", config_.delay);
        return;
    }
    advertShowing_ = true;
    const GameManager* gm = GameManager::Instance();
    const bool chinese = gm && gm->CurLanguageID == LanguageID::Chinese;
    // Read now, so changing the setting during the countdown does not alter this advert's result.
    const bool endsAsSkip = config_.ad == AdResult::Skip;
    DesktopAdvert::Show(static_cast<float>(config_.adSeconds), chinese,
                        [this, endsAsSkip](DesktopAdvert::Outcome o) {
                            advertShowing_ = false;
                            // Failed comes first: an advert removed early gives 2 even when set to
                            // "skip". With that setting a finished countdown gives 1 instead of 0.
                            const char* code = o == DesktopAdvert::Outcome::Failed                  ? "2"
                                               : o == DesktopAdvert::Outcome::Skipped || endsAsSkip ? "1"
                                                                                                    : "0";
                            // The advert has closed: its result goes out on the next delivery step.
                            Send("ShowResult", code, 0.0);
                        });
}

double DesktopHost::Now() {
    return engine::Time::RealtimeSinceStartup();
}

void DesktopHost::Send(std::string message, std::string argument, double delay) {
    queue_.push_back(Message{Now() + delay, ++seq_, std::move(message), std::move(argument)});
}

void DesktopHost::DeliverAsync() {
    if (queue_.empty()) return;
    const double now = Now();
    // Take out what is due first: a receiver may send more while it runs.
    dueScratch_.clear();
    // Moves the due messages to the front. At time 2.0, with due times 1.0, 5.0 and 1.5, the first
    // and third are taken and 5.0 stays queued.
    auto notDue =
        std::stable_partition(queue_.begin(), queue_.end(), [now](const Message& m) { return m.due <= now; });
    std::move(queue_.begin(), notDue, std::back_inserter(dueScratch_));
    queue_.erase(queue_.begin(), notDue);
    // Due time decides before sending order: a message sent at 1.0 with delay 0.2 goes after one
    // sent at 1.1 with delay 0. The sequence number settles equal times.
    std::stable_sort(dueScratch_.begin(), dueScratch_.end(), [](const Message& a, const Message& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // The loop runs over a local list, so a receiver that calls Send only grows queue_; even a
    // message with delay 0 waits for a later delivery.
    std::vector<Message> due;
    due.swap(dueScratch_);
    for (const Message& m : due) {
        if (receiver_)
            receiver_(m.name, m.argument);
        else
            Log::Warning("desktop host: no receiver for \"{}\"", m.name);
    }
    // Hands the emptied buffer back so that its capacity is reused by the next delivery.
    due.clear();
    dueScratch_.swap(due);
}
