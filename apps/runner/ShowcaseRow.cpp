/*
 * Turns a data index into a row's texts, finding the child nodes by name on each call and passing
 * over absent ones.
 */
#include "apps/runner/ShowcaseRow.h"

#include <array>

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/ui/Text.h"

using namespace engine;

void ShowcaseRow::InitPrefabItem(const std::any& data) {
    // The data must hold exactly an int; any other type throws std::bad_any_cast.
    const int index = std::any_cast<int>(data);
    // A few captions of the text table, in turn: missions, rewards, sign-in.
    static constexpr std::array<const char*, 4> kCaptions{"Text_00062", "Text_00068", "Text_00065",
                                                          "Text_00067"};
    GameManager* gm = GameManager::Instance();
    // Assigning afresh drops the caption of an earlier call. Index 5 takes entry 5 % 4 = 1,
    // Text_00068, and ends in "#6"; without a manager only the number is shown.
    caption_ = gm ? gm->GetLanguage(kCaptions[static_cast<size_t>(index) % kCaptions.size()]) : std::string();
    caption_ += "  #" + std::to_string(index + 1);
    if (Node* n = GetNode()->Find("ShowcaseRow_Text"))
        if (auto* t = n->GetComponent<Text>()) t->SetText(caption_);
    if (Node* n = GetNode()->FindDeep("ShowcaseRowBtn_Text"))
        if (gm) gm->InitText(n->GetComponent<Text>(), "Text_00068");
}
