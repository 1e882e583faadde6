/*
 * Reports loading as complete at Start, if a GameManager exists.
 */
#include "core/SceneLoadCompleter.h"

#include "core/GameManager.h"

void SceneLoadCompleter::Start() {
    if (GameManager* gm = GameManager::Instance()) gm->LoadingPercent = 100.0f;
}
