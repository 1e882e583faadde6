/*
 * Posts both record calls as forms to one address; the service tells them apart by the "action"
 * field, which only the save sends.
 */
#include "race/RemoteApi.h"

#include "online/HttpManager.h"
#include "online/ServerSettings.h"

namespace {
// Both calls go through this, so the form's uid is never empty.
std::string UidOrAnonymous(const std::string& uid) { return uid.empty() ? "anonymous" : uid; }
}  // namespace

std::string RemoteApi::Url() { return ServerSettings::Current().BaseUrl() + kPath; }

void RemoteApi::LoadUserRecord(const std::string& uid, int race, LoadOk ok, Fail fail) {
    engine::HttpForm form;
    form.AddField("uid", UidOrAnonymous(uid));
    form.AddField("race", static_cast<long long>(race));
    Zentra::HttpManager::Post<std::vector<Record>>(Url(), form, std::move(ok), std::move(fail), kLoadTimeoutSeconds);
}

// No time limit is passed here, unlike the load, so HttpManager's own default applies. The
// callbacks are moved into the request.
void RemoteApi::SaveUserRecord(const std::string& uid, int race, const std::string& data, int frames,
                               std::function<void(const std::string&)> ok, Fail fail) {
    engine::HttpForm form;
    form.AddField("action", "save");
    form.AddField("uid", UidOrAnonymous(uid));
    form.AddField("race", static_cast<long long>(race));
    form.AddField("data", data);
    form.AddField("frames", static_cast<long long>(frames));
    Zentra::HttpManager::Post<std::string>(Url(), form, std::move(ok), std::move(fail));
}
