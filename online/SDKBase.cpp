/*
 * Turns requests into host calls and holds their callbacks until the answer arrives: one slot for
 * a login, one for an advert and a list for availability questions. A request stores its callback
 * before the host is called, so an answer given during that call already finds it. An answer
 * empties its slot before running the callback, so the callback may start a new request of the
 * same kind.
 */
#include "online/SDKBase.h"

#include <charconv>
#include <string>

#include "online/ChannelHost.h"
#include "platform/core/Log.h"

using engine::Log;

bool SDKBase::HasActivity() const {
    return host_ && host_->HasActivity();
}

void SDKBase::CallHost(std::string_view method, const std::vector<std::string>& args) {
    if (!HasActivity()) {
        Log::Warning("channel host: no activity for \"{}\"", method);
        return;
    }
    host_->Call(method, args);
}

void SDKBase::PlayAd(AdCallback callback, int position) {
    if (_playAdsResult) {
        // The first advert's result still has a caller waiting: this one is refused.
        Log::Warning("PlayAd refused: an advert is already playing");
        if (callback) callback(PlayResult::Noready);
        return;
    }
    if (!HasActivity()) {
        if (callback) callback(PlayResult::Noready);
        return;
    }
    // Stored first: a filled slot is what marks an advert as playing. The position travels as
    // decimal text, 2 as "2".
    _playAdsResult = std::move(callback);
    host_->Call("PlayAd", {std::to_string(position)});
}

void SDKBase::IsAvailable(AvailableCallback callback) {
    if (!HasActivity()) {
        if (callback) callback(false);
        return;
    }
    _isAvailable.push_back(std::move(callback));
    // One question answers everyone waiting; ask only when none is out yet.
    if (_isAvailable.size() == 1) host_->Call("IsAvailable");
}

void SDKBase::AnswerLogin(const std::string& userId) {
    if (!_logCallBack) {
        Log::Warning("LogResult with no login waiting: ignored");
        return;
    }
    // A moved-from std::function has no guaranteed state, so the explicit null is what makes
    // HasPendingLogin false during the callback.
    LoginCallback cb = std::move(_logCallBack);
    _logCallBack = nullptr;
    cb(userId);
}

void SDKBase::LogResult(const std::string& userId) {
    AnswerLogin(userId);
}

void SDKBase::CheckResult(std::string_view code) {
    if (_isAvailable.empty()) {
        Log::Warning("CheckResult({}) with no availability question waiting: ignored", code);
        return;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
    // The whole text must be an integer: "1" means available and "0" not, while "1x" stops at the
    // x and counts as not available.
    const bool parsed = ec == std::errc() && end == code.data() + code.size() && !code.empty();
    if (!parsed) Log::Warning("CheckResult: \"{}\" is not an integer, taken as not available", code);
    const bool available = parsed && value != 0;
    // Callers may ask again from inside their callback: answer the ones waiting now.
    std::vector<AvailableCallback> waiting;
    // A question asked inside a callback lands in the emptied list, makes its size 1 and so sends
    // a new host call.
    waiting.swap(_isAvailable);
    for (AvailableCallback& cb : waiting)
        if (cb) cb(available);
}

void SDKBase::ShowResult(std::string_view code) {
    if (!_playAdsResult) {
        Log::Warning("ShowResult({}) with no advert waiting: ignored", code);
        return;
    }
    AdCallback cb = std::move(_playAdsResult);
    _playAdsResult = nullptr;
    cb(ParsePlayResult(code));
}

PlayResult SDKBase::ParsePlayResult(std::string_view code) {
    int value = -1;
    // Trailing characters spoil the code: "3" gives Noready, "3 " gives Failed.
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), value);
    if (ec != std::errc() || end != code.data() + code.size() || code.empty()) return PlayResult::Failed;
    switch (value) {
        case 0:
            return PlayResult::OK;
        case 1:
            return PlayResult::Skip;
        case 2:
            return PlayResult::Failed;
        case 3:
            return PlayResult::Noready;
        default:
            return PlayResult::Failed;
    }
}
