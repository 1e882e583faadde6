/*
 * Turns frame ids and list-entry names into cached templates and keeps the single current frame
 * and its history. OnStart has to run first, because CreateUnderRoot, the route by which frames
 * and message boxes are made, parents each copy to the root made there. SwitchWrapper alone moves
 * the current frame and the history forward or back; overlays go through CreateUnderRoot without
 * touching either. Template lookups fill the caches on first use, so later copies of a frame reuse
 * the loaded template.
 */
#include "ui/GuiController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Instantiate.h"
#include "platform/data/Resources.h"
#include "platform/ui/Canvas.h"
#include "ui/CommonTipFrameWrapper.h"
#include "ui/GuiFrameWrapper.h"
#include "ui/SaveFailFrameWrapper.h"

using namespace engine;

GuiController& GuiController::Instance() {
    return Engine::Current().Singleton<GuiController>();
}

GuiController::GuiController() {
    // The enumerator's name doubles as the resource name: MainFrameWrapper becomes
    // "GUI/GuiWrapper/MainFrameWrapper". Renaming an enumerator therefore also changes the path
    // that is loaded.
    for (const auto& entry : RunnerEnumNames(static_cast<const GuiFrameID*>(nullptr))) {
        if (entry.value == GuiFrameID::Null) continue;
        guiFrameDict[entry.value] = "GUI/GuiWrapper/" + std::string(entry.name);
    }
    // A new list entry must be named here, since GetGuiItem refuses names that are missing from
    // this table.
    for (const char* name : {"DiamondItem", "GoldItem", "PropItem", "MissionItem", "EquipItem", "PetItem",
                             "EquipTipItem", "Equip", "RewardItem",
                             // the economy's sign-in day and the main menu's two panels
                             "WelfareItem", "MissionPanel", "WelfarePanel"})
        guiItemDict[name] = std::string("GUI/GuiItem/") + name;
}

GuiFrameWrapper* GuiController::CurFrame() const {
    // A node queued for destruction can still be reached through the reference, so it is treated
    // as no frame. CurWrapper makes no such check.
    Node* n = curWrapper.Get();
    return n && !n->IsDestroyPending() ? n->GetComponent<GuiFrameWrapper>() : nullptr;
}

GuiFrameID GuiController::CurFrameID() const {
    const GuiFrameWrapper* f = CurFrame();
    return f ? f->id : GuiFrameID::Null;
}

void GuiController::OnStart(Node* uiCamera) {
    Resources& res = Resources::Instance();
    root = Instantiate(res.LoadTemplate("System/UIRoot"));
    if (Node* r = root.Get()) {
        // The canvas is given its camera here because the template is loaded without knowing which
        // camera the game uses.
        if (auto* canvas = r->GetComponent<Canvas>()) canvas->SetWorldCamera(uiCamera);
        Engine::Current().Scenes().DontDestroyOnLoad(r);
    } else {
        Log::Error("Can not load reousce:System/UIRoot");
    }
    // Covers what lies outside the portrait canvas in a window of another shape.
    if (Node* bars = Instantiate(res.LoadTemplate("System/ScreenBars")))
        Engine::Current().Scenes().DontDestroyOnLoad(bars);
    if (Node* events = Instantiate(res.LoadTemplate("System/EventSystem")))
        Engine::Current().Scenes().DontDestroyOnLoad(events);
    else
        Log::Error("Can not load reousce:System/EventSystem");
}

// Null for an id without a path, which includes GuiFrameID::Null, and for a template that does not
// load. It logs nothing itself; CreateUnderRoot reports the failure.
std::shared_ptr<const Template> GuiController::GetGuiFrame(GuiFrameID id) {
    if (auto it = frameResourceDict.find(id); it != frameResourceDict.end()) return it->second;
    auto path = guiFrameDict.find(id);
    if (path == guiFrameDict.end()) return nullptr;
    auto t = Resources::Instance().LoadTemplate(path->second);
    // A failed load is not cached: nothing usable to keep.
    if (t) frameResourceDict[id] = t;
    return t;
}

// An unknown name is logged here, unlike in GetGuiFrame. A failed load is not cached, so the next
// call tries again.
std::shared_ptr<const Template> GuiController::GetGuiItem(const std::string& name) {
    if (auto it = itemResourceDict.find(name); it != itemResourceDict.end()) return it->second;
    auto path = guiItemDict.find(name);
    if (path == guiItemDict.end()) {
        Log::Error("Can not load reousce:{}", name);
        return nullptr;
    }
    auto t = Resources::Instance().LoadTemplate(path->second);
    if (t) itemResourceDict[name] = t;
    return t;
}

Node* GuiController::CreateUnderRoot(GuiFrameID id) {
    auto t = GetGuiFrame(id);
    if (!t) {
        Log::Debug("Can not load reousce:{}", EnumToName(id));
        return nullptr;
    }
    return Instantiate(t, root.Get());
}

// Example: with the main frame current, switching to the shop pushes main. Switching to Null then
// pops main and shows it without pushing the shop, so going back never adds to the history.
void GuiController::SwitchWrapper(GuiFrameID targetID) {
    if (targetID == GuiFrameID::Null) {
        // Going back with an empty history stays where it is.
        if (guiFrameIDStack.empty()) {
            Log::Debug("SwitchWrapper: no frame to go back to");
            return;
        }
        targetID = guiFrameIDStack.back();
        guiFrameIDStack.pop_back();
    } else if (GuiFrameWrapper* cur = CurFrame()) {
        // Recorded before the destroy below, after which CurFrame no longer reports this frame.
        // Switching to the frame already shown pushes its id as well.
        guiFrameIDStack.push_back(cur->id);
    }
    if (Node* cur = curWrapper.Get()) Engine::Current().Destroy(cur);
    Node* frame = CreateUnderRoot(targetID);
    if (!frame) return;  // the destroyed frame counts as none
    // Known from the start, before the frame's own start-up sets it again.
    if (auto* f = frame->GetComponent<GuiFrameWrapper>()) f->id = targetID;
    curWrapper = frame;
}

GuiFrameID GuiController::GetTargetGuiFrameID() const {
    return guiFrameIDStack.empty() ? GuiFrameID::Null : guiFrameIDStack.back();
}

void GuiController::ClearUI() {
    // The history and both references are dropped even when there is no root.
    guiFrameIDStack.clear();
    curWrapper.Reset();
    saveFailFrameWrapper.Reset();
    Node* r = root.Get();
    if (!r) return;
    // Counting down keeps the indices still to be visited valid should the child list shrink, and
    // the test before the decrement ends the loop at zero without wrapping the unsigned index.
    for (size_t i = r->ChildCount(); i-- > 0;) {
        Node* child = r->Child(i);
        if (child->IsDestroyPending()) continue;
        Log::Info("clear..........{}", child->Name());
        Engine::Current().Destroy(child);
    }
}

// The copy is recorded neither as current nor in the history, so the caller holds the only direct
// handle to it.
Node* GuiController::AddWrapper(GuiFrameID id) {
    Node* frame = CreateUnderRoot(id);
    if (auto* f = frame ? frame->GetComponent<GuiFrameWrapper>() : nullptr) f->id = id;
    return frame;
}

bool GuiController::IsWrapperActive(GuiFrameID id) const {
    const GuiFrameWrapper* f = CurFrame();
    return f && f->id == id;
}

// Ignored unless the run frame is current, even if a copy of it was added as an overlay.
void GuiController::StartCountDown(float total, ItemClipID id) {
    if (GuiFrameWrapper* f = CurFrame(); f && f->id == GuiFrameID::RunFrameWrapper)
        f->StartCountDown(total, id);
}

CommonTipFrameWrapper* GuiController::ShowCommonTip(const std::string& message, bool isSingle,
                                                    std::function<void()> actionConfirm,
                                                    std::function<void()> actionCancel) {
    // Without a template or its component the result is null, and the callbacks are dropped
    // without being called.
    Node* n = CreateUnderRoot(GuiFrameID::CommonTipFrameWrapper);
    auto* tip = n ? n->GetComponent<CommonTipFrameWrapper>() : nullptr;
    if (tip) tip->InitCommonTip(message, isSingle, std::move(actionConfirm), std::move(actionCancel));
    return tip;
}

CommonTipFrameWrapper* GuiController::ShowCommonTip(const std::string& message) {
    Node* n = CreateUnderRoot(GuiFrameID::CommonTipFrameWrapper);
    auto* tip = n ? n->GetComponent<CommonTipFrameWrapper>() : nullptr;
    if (tip) tip->InitCommonTip(message);
    return tip;
}

void GuiController::ShowSaveFailWrapper(bool isFail) {
    if (isFail) {
        // Repeated failures restart the animation of the one notice instead of stacking copies;
        // the time scale is already zero.
        if (SaveFailFrameWrapper* shown = saveFailFrameWrapper.Get()) {
            shown->StartSaveFailAnimation();
            return;
        }
        Node* n = CreateUnderRoot(GuiFrameID::SaveFailFrameWrapper);
        if (!n) return;
        saveFailFrameWrapper = n->GetComponent<SaveFailFrameWrapper>();
        // Set only after the node exists, so a missing template leaves the game running.
        Time::SetTimeScale(0.0f);
    } else if (SaveFailFrameWrapper* shown = saveFailFrameWrapper.Get()) {
        // Time resumes only when a notice was really shown; a success report without one leaves
        // the time scale alone.
        Engine::Current().Destroy(shown->GetNode());
        saveFailFrameWrapper.Reset();
        Time::SetTimeScale(1.0f);
    }
}

std::vector<Node*> GuiController::Overlays() const {
    std::vector<Node*> out;
    Node* r = root.Get();
    if (!r) return out;
    for (size_t i = 0; i < r->ChildCount(); ++i) {
        Node* c = r->Child(i);
        // Children without a frame component are skipped, so the result holds only live frames.
        if (c == curWrapper.Get() || c->IsDestroyPending() || !c->GetComponent<GuiFrameWrapper>()) continue;
        out.push_back(c);
    }
    return out;
}
