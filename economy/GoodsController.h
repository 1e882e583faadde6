#pragma once
// GoodsController: the goods table "Data/GoodsInfo", giving every reward id its
// name and icon keys. One per engine context, made on first use (which reads the
// table); reached through the GameManager.
#include <string_view>
#include <vector>

#include "economy/Goods.h"

class GoodsController {
  public:
    static constexpr const char* kTablePath = "Data/GoodsInfo";

    static GoodsController& Instance();
    GoodsController();

    // A missing table logs "Load File Error!" and leaves no goods.
    void LoadTable();
    void LoadFromText(std::string_view json);

    // The first entry of that id, or null.
    const Goods* GetGoods(int id) const;
    const std::vector<Goods>& AllGoods() const { return goods_; }

  private:
    std::vector<Goods> goods_;
};
