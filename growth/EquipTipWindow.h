#pragma once
// EquipTipWindow: fills and places the equipment tip that the grow-up frame's
// level-up entries and the fitting room's entries open. The window (the frame's
// "<Prefix>EquipTipBg", a full-screen backdrop that closes it when tapped)
// holds two tips: "<Prefix>EquipTip_Suit" for an item of a suit (its title
// "<Prefix>EquipSuitName" = the "Text_00032" text with the suit's name and how
// many of its parts are worn, and every item of the suit in
// "<Prefix>EquipTipGrid") and "<Prefix>EquipTip_Part" for an item without one
// (the item alone in "<Prefix>EquipPartGrid"). The tip shown is put next to the
// icon that opened it and kept on the screen. Stateless; the frames own the
// windows.
#include <string>

namespace engine {
class Node;
}

class EquipTipWindow {
  public:
    // Where the tip stands against the icon: below and to the right (its top-left
    // corner at the icon's lower-right corner), or above and to the right.
    enum class Place { LowerRight, UpperRight };

    // Shows the window with the tip for item `equipID`, placed against `icon`
    // (not moved without one); false when the item or the window's tips are missing.
    static bool Show(engine::Node* window, const std::string& prefix, int equipID, engine::Node* icon, Place place);
    static void Hide(engine::Node* window);
    // The suit tip's title text for a suit: its name and how many of its skill parts are worn.
    static std::string SuitTitle(int suitID, const std::string& suitName);
};
