#pragma once
// UserIdList: the game's own user ids used on this device, kept in the settings
// store under "UserID" as one text, most recent first, joined by "|", at most
// five. The login frame reads and updates it; nothing else writes it. Static
// helpers over the stored text, so the rules can be checked without a store.
#include <string>
#include <string_view>
#include <vector>

class UserIdList {
  public:
    static constexpr const char* kKey = "UserID";
    static constexpr size_t kMaxIds = 5;

    // The ids of a stored text, in order; an empty text is no ids.
    static std::vector<std::string> Split(std::string_view stored);
    static std::string Join(const std::vector<std::string>& ids);

    // A newly issued id goes first; the list keeps its first four before it.
    static std::string WithNewId(std::string_view stored, const std::string& id);
    // An id chosen on the switch panel: moved to the front when stored, else put
    // first with the oldest dropped beyond five.
    static std::string WithChosenId(std::string_view stored, const std::string& id);

    // The stored ids of this device, and the first of them (empty when none).
    static std::vector<std::string> Load();
    static std::string First();
    static void Store(const std::string& joined);
};
