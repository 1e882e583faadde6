/*
 * Adds the prop counts and coefficients, then the run frame's or the result frame's values, to the
 * state line. All of it hangs on the game manager: without one nothing is added. The run and
 * result parts are tested separately, and each appears only while its frame wrapper is found.
 */
#include "apps/runner/state/RunState.h"

#include "core/GameManager.h"
#include "platform/render/RenderSystem.h"
#include "run/frames/PropToggles.h"
#include "run/frames/ResultFrameWrapper.h"
#include "run/frames/RunFrameWrapper.h"

void AddRunState(nlohmann::ordered_json& s) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    nlohmann::ordered_json props = nlohmann::ordered_json::array();
    // The index in the list is the prop's number: "props.2" is the count of prop 2.
    for (int i = 0; i < PropToggles::kPropCount; ++i)
        props.push_back(gm->GetTotalPropCount(i));
    s["props"] = props;
    s["PropGoldCoefficient"] = gm->PropGoldCoefficient;
    s["PropScoreCoefficient"] = gm->PropScoreCoefficient;
    if (const RunFrameWrapper* f = RunFrameWrapper::Current()) {
        // The bend is read back from the renderer, not from the run frame, and only x and y are
        // written.
        const glm::vec4 bend = engine::RenderSystem::Instance().Renderer().GetGlobalVector("_QOffset");
        s["run"] = {{"revivalShown", f->RevivalShown()},
                    {"freeMasked", f->FreeRevivalMasked()},
                    {"revivalCount", f->revivalCount},
                    {"revivalPrice", RunFrameWrapper::GetRevivalDiamond(f->revivalCount)},
                    {"revivalTimeLeft", f->RevivalTimeLeft()},
                    {"giveUpShown", f->GiveUpShown()},
                    {"propsShown", f->PropsShown()},
                    {"recoveryFactor", f->recoveryFactor},
                    {"bend", {bend.x, bend.y}}};
    }
    // The cast gives null for another kind of frame and for no frame alike.
    if (const auto* r = dynamic_cast<const ResultFrameWrapper*>(gm->GetFrameWrapper()))
        s["result"] = {{"gold", r->resultGold},
                       {"score", r->resultScore},
                       {"goldCoefficient", r->totalGoldCoefficient},
                       {"scoreCoefficient", r->totalScoreCoefficient},
                       {"newBest", r->isNewBest},
                       {"box", gm->IsTreasureBox},
                       {"boxReceived", gm->IsTreasureBoxReceived}};
}
