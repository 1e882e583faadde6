/*
 * Waits kDelaySeconds after the component starts, then passes the user id and person type to
 * AntiAddictSystem, with an empty id or None where the manager or bridge is missing.
 */
#include "online/AntiaddictInit.h"

#include "core/GameManager.h"
#include "online/AntiAddictSystem.h"
#include "online/SDKManagerCopy.h"

void AntiaddictInit::Start() {
    StartCoroutine(InitLater());
}

engine::Routine AntiaddictInit::InitLater() {
    co_await engine::WaitSeconds(kDelaySeconds);
    GameManager* gm = GameManager::Instance();
    SDKManagerCopy* bridge = SDKManagerCopy::Instance();
    const PersonType type = bridge ? bridge->GetUserPesnaltype() : PersonType::None;
    AntiAddictSystem::Init(gm ? gm->UserID : std::string(), type, "");
}
