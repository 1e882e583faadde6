/*
 * Loads the goods table into memory and finds entries by a linear search on their id.
 */
#include "economy/GoodsController.h"

#include "online/JsonHelper.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"

GoodsController& GoodsController::Instance() {
    return engine::Engine::Current().Singleton<GoodsController>();
}

GoodsController::GoodsController() {
    LoadTable();
}

void GoodsController::LoadTable() {
    auto table = engine::Resources::Instance().LoadTextAsset(kTablePath);
    if (!table) {
        engine::Log::Error("Load File Error!");
        goods_.clear();
        return;
    }
    LoadFromText(table->text);
}

void GoodsController::LoadFromText(std::string_view json) {
    // Replaces the whole table, so pointers handed out by GetGoods earlier must not be used after
    // a reload.
    goods_ = Zentra::JsonHelper::FromJson<Goods>(json);
}

const Goods* GoodsController::GetGoods(int id) const {
    for (const Goods& g : goods_)
        if (g.id == id) return &g;
    // An unknown id gives null, which callers must check.
    return nullptr;
}
