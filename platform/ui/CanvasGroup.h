#pragma once
// CanvasGroup: fades and locks a whole subtree of the interface at once. Its
// alpha multiplies the alpha of every graphic below it; a group that is not
// interactable makes every control below it non-interactable; a group that
// does not block raycasts lets pointers pass through everything below it to
// whatever lies underneath. Nested groups multiply their alphas and AND their
// flags, unless a group ignores its parents' groups. Owned by its node.
#include "platform/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup final : public UIBehaviour {
    RUNNER_FIELDS_WITH_BASE(UIBehaviour, alpha_, interactable_, blocksRaycasts_, ignoreParentGroups_);

  public:
    const char* TypeName() const override { return "CanvasGroup"; }

    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Whether the groups on `node` and above allow controls there to be used.
    static bool AllowsInteraction(const Node* node);

  protected:
    void ApplyStyle() override;

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
