#pragma once
// LanguageController: the text table "Language/Language", one line per text key
// ("Text_00017") with a text per language in LanguageID order (Chinese, then
// English). Every player-visible text is looked up here by key. One per engine
// context, created at the manager's start-up, which loads the table.
//
// The table is split at every line break and every ASCII comma, with no quoting,
// so a text can hold no ASCII comma (Chinese texts use the full-width comma).
// Inside a text, the two characters \n stand for a line break and the six
// characters \u3000 for an ideographic space; everything else (rich-text tags,
// "{0}" placeholders) is kept as written.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Enums.h"

class LanguageController {
  public:
    static constexpr const char* kTablePath = "Language/Language";

    static LanguageController& Instance();

    LanguageController();

    // (Re)creates the map and loads the table; a missing table logs
    // "Load File Error!" and leaves the map empty, so every lookup gives its key.
    void InitLanguageData();
    // Fills the map from table text (what InitLanguageData does with the file).
    void LoadFromText(std::string_view text);

    // The text of `index` in `language`, escapes replaced; the key itself when the
    // table lacks the key or the key's line has no text for that language.
    std::string GetLanguage(std::string_view index, LanguageID language) const;
    bool HasKey(std::string_view index) const;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Key -> the line's texts in LanguageID order.
    std::unordered_map<std::string, std::vector<std::string>, KeyHash, std::equal_to<>> mutiLanguageDict;
};
