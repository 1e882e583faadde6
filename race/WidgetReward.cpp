/*
 * Fills one reward's icon and count, looking the goods up through the game manager when there is
 * one and in the goods table directly otherwise.
 */
#include "race/WidgetReward.h"

#include "core/GameManager.h"
#include "core/ImageController.h"
#include "economy/GoodsController.h"
#include "platform/app/Application.h"

using namespace engine;

void WidgetReward::SetAward(const Reward& reward) {
    GameManager* gm = GameManager::Instance();
    const Goods* goods = gm ? gm->GetGoods(reward.id) : GoodsController::Instance().GetGoods(reward.id);
    // An id without a goods entry leaves the icon as it was; the count below is still written.
    if (Image* img = icon.Get(); img && goods) {
        if (gm) {
            gm->InitImage(img, goods->icon);
        } else {
            // The race scene shown alone: the picture in the system's language.
            const LanguageID id = Application::GetSystemLanguage() == SystemLanguage::Chinese ? LanguageID::Chinese
                                                                                               : LanguageID::English;
            ImageController::Instance().InitImage(img, goods->icon, id);
        }
    }
    if (Text* t = info.Get()) t->SetText("x" + std::to_string(reward.count));
}
