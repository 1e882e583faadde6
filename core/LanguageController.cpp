#include "core/LanguageController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Csv.h"
#include "platform/data/Resources.h"

using namespace engine;

namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

LanguageController& LanguageController::Instance() {
    return Engine::Current().Singleton<LanguageController>();
}

LanguageController::LanguageController() {
    InitLanguageData();
}

void LanguageController::InitLanguageData() {
    mutiLanguageDict.clear();
    auto table = Resources::Instance().LoadTextAsset(kTablePath);
    if (!table) {
        Log::Error("Load File Error!");
        return;
    }
    LoadFromText(table->text);
}

void LanguageController::LoadFromText(std::string_view text) {
    mutiLanguageDict.clear();
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);  // a byte order mark is not part of the first key
    for (Csv::Row& row : Csv::Split(text)) {
        std::string key = std::move(row.front());
        row.erase(row.begin());
        // A second line with the same key would silently replace the first: keep the
        // first and say so (the shipped table's test refuses duplicates).
        if (!mutiLanguageDict.emplace(key, std::move(row)).second)
            Log::Warning("Language table: the key {} appears twice; the first line is kept", key);
    }
}

bool LanguageController::HasKey(std::string_view index) const {
    return mutiLanguageDict.find(index) != mutiLanguageDict.end();
}

std::string LanguageController::GetLanguage(std::string_view index, LanguageID language) const {
    auto it = mutiLanguageDict.find(index);
    const auto column = static_cast<size_t>(language);
    // A line with fewer texts than languages gives its key too, never a read past the line.
    if (it == mutiLanguageDict.end() || column >= it->second.size()) return std::string(index);
    std::string text = it->second[column];
    ReplaceAll(text, "\\n", "\n");
    ReplaceAll(text, "\\u3000", "\u3000");
    return text;
}
