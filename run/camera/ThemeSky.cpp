#include "run/camera/ThemeSky.h"

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "run/track/PatternController.h"

using namespace engine;

namespace {
// The theme on the track; before the track is there, the one the run will have.
int CurrentTheme() {
    if (const PatternController* track = PatternController::Instance()) return track->curPatternID;
    const GameManager* gm = GameManager::Instance();
    return PatternController::ThemeOfPark(gm ? gm->CurPark() : 0);
}
}  // namespace

void ThemeSky::Start() {
    Show(CurrentTheme());
}

void ThemeSky::LateUpdate() {
    if (const int theme = CurrentTheme(); theme != shown_) Show(theme);
}

void ThemeSky::Show(int theme) {
    shown_ = theme;
    if (theme < 0 || theme >= static_cast<int>(horizonColors.size()) ||
        theme >= static_cast<int>(topColors.size()))
        return;  // no sky given for it: the camera keeps its own
    Camera* camera = GetNode()->GetComponent<Camera>();
    if (!camera) return;
    camera->SetSkyGradient(true);
    camera->SetBackgroundColor(horizonColors[theme]);
    camera->SetSkyTopColor(topColors[theme]);
    if (Scene* scene = GetNode()->GetScene()) scene->Settings().fogColor = horizonColors[theme];
}
