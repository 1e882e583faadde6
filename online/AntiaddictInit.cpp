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
    const std::string uid = gm ? gm->UserID : std::string();
    // Coming back to the park goes on with the count that runs (and with the
    // reminder already shown); a new login starts a new one.
    if (AntiAddictSystem::IsCounting(uid)) co_return;
    const PersonType type = bridge ? bridge->GetUserPesnaltype() : PersonType::None;
    AntiAddictSystem::Init(uid, type, "");
}
