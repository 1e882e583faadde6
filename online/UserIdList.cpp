/*
 * Turns the stored text into a list of ids and back, works out the new text when an id is added or
 * chosen, and reads or writes the settings store. The two With functions only compute a text from
 * the one given; nothing is saved until a caller passes the result to Store.
 */
#include "online/UserIdList.h"

#include <algorithm>

#include "platform/data/PlayerPrefs.h"

using engine::PlayerPrefs;

std::vector<std::string> UserIdList::Split(std::string_view stored) {
    std::vector<std::string> ids;
    if (stored.empty()) return ids;
    size_t start = 0;
    while (true) {
        const size_t bar = stored.find('|', start);
        std::string_view part = stored.substr(start, bar == std::string_view::npos ? std::string_view::npos
                                                                                   : bar - start);
        // Empty parts are dropped, so "a||b|" gives a and b.
        if (!part.empty()) ids.emplace_back(part);
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return ids;
}

std::string UserIdList::Join(const std::vector<std::string>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += '|';
        out += ids[i];
    }
    return out;
}

std::string UserIdList::WithNewId(std::string_view stored, const std::string& id) {
    std::vector<std::string> ids = Split(stored);
    // Trimmed to four before the insert, so five stored ids lose the last one.
    if (ids.size() > kMaxIds - 1) ids.resize(kMaxIds - 1);
    ids.insert(ids.begin(), id);
    return Join(ids);
}

std::string UserIdList::WithChosenId(std::string_view stored, const std::string& id) {
    std::vector<std::string> ids = Split(stored);
    // Removing the id first keeps it single: choosing c in "a|b|c" gives "c|a|b".
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    ids.insert(ids.begin(), id);
    if (ids.size() > kMaxIds) ids.resize(kMaxIds);
    return Join(ids);
}

std::vector<std::string> UserIdList::Load() {
    return Split(PlayerPrefs::GetString(kKey));
}

std::string UserIdList::First() {
    const std::vector<std::string> ids = Load();
    return ids.empty() ? std::string() : ids.front();
}

void UserIdList::Store(const std::string& joined) {
    PlayerPrefs::SetString(kKey, joined);
}
