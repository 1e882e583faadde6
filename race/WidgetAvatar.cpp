/*
 * Swaps the badge picture for a place index, and keeps the index even when no badge image is
 * attached.
 */
#include "race/WidgetAvatar.h"

#include "platform/core/Log.h"

using namespace engine;

void WidgetAvatar::SetNumber(int n) {
    if (n < 0 || static_cast<size_t>(n) >= numberSprites.size()) {
        Log::Warning("小地图上的名次图片不存在:{}", n);
        return;
    }
    number_ = n;
    if (Image* img = badge.Get()) img->SetSprite(numberSprites[static_cast<size_t>(n)]);
}
