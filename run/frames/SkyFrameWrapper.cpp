/*
 * Scrolls four backdrop layers to the left and wraps their pictures round. OnStart sorts the
 * frame's descendants into four lists by name, and LateUpdate passes each list with its speed to
 * MoveLayer, which shifts the pictures and mirrors those that have left.
 */
#include "run/frames/SkyFrameWrapper.h"

#include "core/GameManager.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
void Collect(Node* n, std::vector<Ref<RectTransform>>* lists[4]) {
    // The order must match the lists array in OnStart. Names match by substring, so numbered
    // copies of a picture count too.
    static const char* const kNames[4] = {"CloudNearBg", "CloudFarBg", "CityNearBg", "CityFarBg"};
    for (size_t i = 0; i < n->ChildCount(); ++i) {
        Node* ch = n->Child(i);
        for (int k = 0; k < 4; ++k)
            if (ch->Name().find(kNames[k]) != std::string::npos)
                if (auto* rt = ch->GetComponent<RectTransform>()) lists[k]->emplace_back(rt);
        Collect(ch, lists);
    }
}
}  // namespace

void SkyFrameWrapper::OnStart(ElementDict&) {
    cloudNear.clear();
    cloudFar.clear();
    cityNear.clear();
    cityFar.clear();
    std::vector<Ref<RectTransform>>* lists[4] = {&cloudNear, &cloudFar, &cityNear, &cityFar};
    Collect(GetNode(), lists);
}

void SkyFrameWrapper::MoveLayer(std::vector<Ref<RectTransform>>& layer, float speed, float dt) {
    for (const Ref<RectTransform>& ref : layer) {
        RectTransform* rt = ref.Get();
        if (!rt) continue;
        glm::vec2 p = rt->AnchoredPosition();
        p.x -= speed * dt;
        rt->SetAnchoredPosition(p);
        // The right edge has passed the anchor on the left of the screen: the
        // picture goes to the mirrored place on the right.
        if (rt->OffsetMax().x < 0.0f) rt->SetAnchoredPosition({-p.x, p.y});
    }
}

void SkyFrameWrapper::LateUpdate() {
    GameManager* gm = GameManager::Instance();
    // Without drift the layers stand still before a run and after death.
    if (!drift && (!gm || !gm->isPlaying || gm->life <= 0.0f)) return;
    const float dt = Time::DeltaTime();
    MoveLayer(cloudNear, cloudNearSpeed, dt);
    MoveLayer(cloudFar, cloudFarSpeed, dt);
    MoveLayer(cityNear, cityNearSpeed, dt);
    MoveLayer(cityFar, cityFarSpeed, dt);
}
