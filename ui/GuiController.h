#pragma once
// GuiController: the frame registry. It maps every GuiFrameID to its frame
// layout ("GUI/GuiWrapper/<Frame>") and every list-entry name to its layout
// ("GUI/GuiItem/<Name>"), caches the templates it loaded, keeps one current
// full-screen frame with a history of where the player came from, and opens
// the overlays (message boxes, the reward frame, the save-failure notice, a
// frame added over the current one). Every frame and overlay is a child of the
// interface root ("System/UIRoot"), which it makes at start-up together with
// the event system ("System/EventSystem"); both live until the process ends.
//
// A lazily created singleton of the engine context (Instance()); the game
// manager reaches it through its forwarders.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/data/Template.h"
#include "ui/GuiFrameIDNames.h"

class GuiFrameWrapper;
class CommonTipFrameWrapper;
class SaveFailFrameWrapper;

class GuiController {
  public:
    static GuiController& Instance();
    GuiController();

    std::map<GuiFrameID, std::string> guiFrameDict;
    std::map<GuiFrameID, std::shared_ptr<const engine::Template>> frameResourceDict;
    std::map<std::string, std::string> guiItemDict;
    std::map<std::string, std::shared_ptr<const engine::Template>> itemResourceDict;
    engine::Ref<engine::Node> root;
    engine::Ref<engine::Node> curWrapper;
    engine::Ref<SaveFailFrameWrapper> saveFailFrameWrapper;
    std::vector<GuiFrameID> guiFrameIDStack;  // the back of the vector is the top

    // The current frame's node (null when none, or when it was destroyed).
    engine::Node* CurWrapper() const { return curWrapper.Get(); }
    // The current frame's component, or null.
    GuiFrameWrapper* CurFrame() const;
    // The current frame's id; Null when there is none.
    GuiFrameID CurFrameID() const;

    // Makes the interface root and the event system, kept across scene loads.
    // `uiCamera` renders the interface (the game manager's first child).
    void OnStart(engine::Node* uiCamera);

    std::shared_ptr<const engine::Template> GetGuiFrame(GuiFrameID id);
    std::shared_ptr<const engine::Template> GetGuiItem(const std::string& name);

    // Replaces the current frame; Null goes back to the frame on top of the history.
    void SwitchWrapper(GuiFrameID targetID);
    GuiFrameID GetTargetGuiFrameID() const;
    void ClearIDStack() { guiFrameIDStack.clear(); }
    // Forgets the current frame and the history and destroys every child of the root.
    void ClearUI();
    // A copy of a frame over the current one, which stays current; null without its template.
    engine::Node* AddWrapper(GuiFrameID id);
    bool IsWrapperActive(GuiFrameID id) const;

    // The run frame's power-up countdown bar, when the run frame is current.
    void StartCountDown(float total, ItemClipID id);

    // A message box with one or two buttons over everything; `message` is a text key or a finished text.
    CommonTipFrameWrapper* ShowCommonTip(const std::string& message, bool isSingle,
                                         std::function<void()> actionConfirm,
                                         std::function<void()> actionCancel);
    // A message box without buttons that fades out by itself.
    CommonTipFrameWrapper* ShowCommonTip(const std::string& message);

    // Shows (restarting its pop-in when it is already shown) or removes the
    // save-failure notice; the game stands still while it is shown.
    void ShowSaveFailWrapper(bool isFail);

    // The root's children that are not the current frame, in order (overlays).
    std::vector<engine::Node*> Overlays() const;

  private:
    engine::Node* CreateUnderRoot(GuiFrameID id);
};
