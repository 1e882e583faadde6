#include "growth/EquipTipWindow.h"

#include <algorithm>
#include <vector>

#include "core/GameManager.h"
#include "growth/EquipInfo.h"
#include "growth/EquipTipItem.h"
#include "platform/core/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CommonTool.h"

using namespace engine;

namespace {
// Fills `grid` with one EquipTipItem per item, reusing the entries it has and hiding the rest.
void Fill(Node* grid, const std::vector<EquipInfo*>& items) {
    GameManager* gm = GameManager::Instance();
    if (!grid || !gm) return;
    std::vector<EquipTipItem*> entries;
    grid->GetComponentsInChildren(entries, true);
    for (size_t i = 0; i < items.size(); ++i) {
        EquipTipItem* entry = i < entries.size() ? entries[i] : nullptr;
        if (!entry) {
            Node* n = gm->GetGuiItem("EquipTipItem");
            if (!n) return;
            n->SetParent(grid, false);
            entry = n->GetComponent<EquipTipItem>();
        }
        entry->GetNode()->SetActive(true);
        entry->InitPrefabItem(items[i]->equipID);
    }
    for (size_t i = items.size(); i < entries.size(); ++i)
        entries[i]->GetNode()->SetActive(false);
}

// Puts the tip's corner at the icon's corner, in the window's space (the window
// spans the screen, its origin at the centre), and keeps the tip on the screen.
void PlaceAgainst(Node* window, Node* tip, Node* icon, EquipTipWindow::Place place) {
    RectTransform* windowRt = RectTransform::Of(window);
    RectTransform* tipRt = RectTransform::Of(tip);
    RectTransform* iconRt = RectTransform::Of(icon);
    if (!windowRt || !tipRt || !iconRt) return;
    glm::vec3 corners[4];  // bottom-left, top-left, top-right, bottom-right
    iconRt->GetWorldCorners(corners);
    const bool below = place == EquipTipWindow::Place::LowerRight;
    glm::vec2 corner;
    if (!windowRt->ScreenToLocal(glm::vec2(below ? corners[3] : corners[2]), corner)) return;
    const RectF area = windowRt->GetRect();
    const glm::vec2 size = tipRt->SizeDelta();
    // The tip hangs from its top-left corner below the icon, stands on its
    // bottom-left corner above it.
    const glm::vec2 pivot(0.0f, below ? 1.0f : 0.0f);
    glm::vec2 minCorner = corner - size * pivot;
    const glm::vec2 lo = area.min, hi = glm::max(area.min, area.Max() - size);
    minCorner = glm::clamp(minCorner, lo, hi);
    // Anchored at the window's centre, which is the origin of its space.
    tipRt->SetAnchorMin(glm::vec2(0.5f));
    tipRt->SetAnchorMax(glm::vec2(0.5f));
    tipRt->SetPivot(pivot);
    tipRt->SetAnchoredPosition(minCorner + size * pivot - area.Center());
}
}  // namespace

std::string EquipTipWindow::SuitTitle(int suitID, const std::string& suitName) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return {};
    int worn = 0;
    for (const EquipInfo* e : gm->GetSuitInfo(suitID))
        worn += e->isEquip && e->HasSkill() ? 1 : 0;
    std::string title = gm->GetLanguage("Text_00032");
    if (auto p = title.find("{0}"); p != std::string::npos) title.replace(p, 3, gm->GetLanguage(suitName));
    if (auto p = title.find("{1}"); p != std::string::npos) title.replace(p, 3, std::to_string(worn));
    return title;
}

bool EquipTipWindow::Show(Node* window, const std::string& prefix, int equipID, Node* icon, Place place) {
    GameManager* gm = GameManager::Instance();
    EquipInfo* info = gm ? gm->GetEquipInfo(equipID) : nullptr;
    if (!info || !window) return false;
    Node* suitTip = CommonTool::GetNodeByName(window, prefix + "EquipTip_Suit");
    Node* partTip = CommonTool::GetNodeByName(window, prefix + "EquipTip_Part");
    if (!suitTip || !partTip) return false;
    const bool suit = info->suitID >= 0;
    window->SetActive(true);
    suitTip->SetActive(suit);
    partTip->SetActive(!suit);
    Node* tip = suit ? suitTip : partTip;
    if (suit) {
        if (Node* n = CommonTool::GetNodeByName(suitTip, prefix + "EquipSuitName"))
            if (auto* t = n->GetComponent<Text>()) t->SetText(SuitTitle(info->suitID, info->suitName));
        Fill(CommonTool::GetNodeByName(suitTip, prefix + "EquipTipGrid"), gm->GetSuitInfo(info->suitID));
    } else {
        Fill(CommonTool::GetNodeByName(partTip, prefix + "EquipPartGrid"), {info});
    }
    if (icon) PlaceAgainst(window, tip, icon, place);
    return true;
}

void EquipTipWindow::Hide(Node* window) {
    if (window) window->SetActive(false);
}
