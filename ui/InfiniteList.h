#pragma once
// InfiniteList: a scrolling grid of list entries (GuiItem layouts of the frame
// registry's list-entry table) bound to the items of a data list. It sits on the
// grid node — a rectangle with a GridLayoutGroup, the content of a ScrollRect on
// its parent (the viewport). A fixed column count makes a vertical list, any
// other constraint a horizontal one.
//
// It makes one entry per data item (named after its data index, "MissionItem_3"),
// sizes the content to hold them, records where the grid put them, and when it
// is rebound to more data items than it has entries (without isForce), moves the
// entries that scroll out of view to the other end and rebinds them to the next
// items, growing or shrinking the content by one row (column) at a time. The
// entries are its children; it owns them.
//
// Two points differ from a plain reading of the recycling rule: a message-only
// rebinding skips entries whose index lies past a list that has shrunk, and one
// scroll step recycles as many rows as moved out of view (a fast fling moves
// several rows in a frame), so no row is left blank.
#include <any>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

namespace engine {
class GridLayoutGroup;
class Node;
class RectTransform;
class ScrollRect;
}  // namespace engine

class InfiniteList : public engine::Component {
    RUNNER_FIELDS(extra);

  public:
    const char* TypeName() const override { return "InfiniteList"; }

    int itemAmount = 0;
    int dataAmount = 0;
    int minAmount = 0;
    int realIndex = -1;
    int extra = 2;
    int maxInView = 0;
    bool init = false;
    std::string itemName;
    std::vector<std::any> dataList;
    glm::vec3 startPosition{0.0f};
    engine::Ref<engine::RectTransform> gridRectTransform;
    engine::Ref<engine::GridLayoutGroup> gridLayoutGroup;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> parentRectTransform;
    std::vector<engine::RectTransform*> children;
    std::vector<glm::vec2> childrenAnchoredPostion;
    bool isLock = false;

    // Binds the list to `data` (the frames' entry point).
    void InitList(std::vector<std::any> data, const std::string& name, engine::Node* detailWin,
                  engine::Node* deleteWin, bool isForce, bool onlyMessage, bool lock);
    // Makes the entries (nothing when made already, unless isForce).
    void Init(const std::string& name, int dataCount, engine::Node* detailWin, engine::Node* deleteWin,
              bool isForce);

    // The scroll view's value-changed handler.
    void ScrollCallback(glm::vec2 value);
    void UpdateChildren();

    glm::vec3 GetMaxToWorldPos();
    glm::vec3 GetMinToWorldPos();

    bool IsVertical() const;

  protected:
    void OnDestroy() override;

  private:
    void Bind(engine::RectTransform* entry, int index);
    // One row (column) recycled forward or backward; false when none had to be.
    bool StepForward();
    bool StepBackward();
    void RefillChildren();
    engine::Routine RecordPositions();
    engine::Routine RestorePositions(int frames);
    engine::Routine EnableLayout();
    glm::vec2 Step() const;  // one row (vertical) or one column (horizontal), in local units
    static void WorldCorners(engine::RectTransform* rt, glm::vec3 out[4]);

    engine::EventToken scrollToken_ = 0;
    engine::Ref<engine::ScrollRect> listenedTo_;
    std::string nameBuffer_;
};
