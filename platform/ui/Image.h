#pragma once
// Image: draws a sprite (or, without one, a plain rectangle of its colour) in
// its rectangle, tinted by its colour.
//
//   Simple   the sprite stretched over the rectangle (or fitted inside it,
//            centred on the pivot, with preserveAspect);
//   Sliced   nine-slice: the sprite's borders keep their size and the middle
//            stretches (fillCenter off leaves the middle out). Borders shrink
//            evenly when the rectangle is smaller than they are;
//   Filled   a part of the sprite by fillAmount (0..1): Horizontal from the left
//            (fillOrigin 0) or right (1), Vertical from the bottom (0) or top
//            (1), Radial360 sweeping round the centre like a clock hand (the
//            amount is the share of a full turn) from the bottom (0), right (1),
//            top (2) or left (3), clockwise or not.
//
// Sprite pixels map to UI units as 100 / pixelsPerUnit / pixelsPerUnitMultiplier
// (a sprite of 100 pixels per unit is drawn one unit per pixel at the reference
// resolution). The sprite-swap transition of a control sets an override sprite
// that is shown in place of the sprite and never saved. Owned by its node.
#include <memory>

#include "platform/data/AssetRef.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/data/Resources.h"
#include "platform/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
RUNNER_ENUM_NAMES(ImageType, Simple, Sliced, Filled);
enum class FillMethod { Horizontal, Vertical, Radial360 };
RUNNER_ENUM_NAMES(FillMethod, Horizontal, Vertical, Radial360);

class Image : public Graphic {
    RUNNER_FIELDS_WITH_BASE(Graphic, sprite_, type_, preserveAspect_, fillCenter_, fillMethod_, fillOrigin_,
                            fillAmount_, fillClockwise_, pixelsPerUnitMultiplier_);

  public:
    const char* TypeName() const override { return "Image"; }

    const Sprite* GetSprite() const { return sprite_.Get(); }
    const AssetRef<Sprite>& SpriteRef() const { return sprite_; }
    void SetSprite(AssetRef<Sprite> sprite);
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    // Shown in place of the sprite while set (a control's sprite swap); null clears it.
    void SetOverrideSprite(std::shared_ptr<const Sprite> sprite);
    // The sprite drawn: the override, else the sprite.
    const std::shared_ptr<const Sprite>& ActiveSprite() const;

    ImageType Type() const { return type_; }
    void SetType(ImageType t);
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v);
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float FillAmount() const { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool v);
    float PixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);

    // The sprite's size in UI units (zero without a sprite).
    glm::vec2 NativeSize() const;
    // Sizes the rectangle to the sprite: both anchors at the lower one, size delta the native size.
    void SetNativeSize();

  protected:
    void BuildMesh(UIMesh& mesh, const RectF& rect) override;
    void ApplyStyle() override;

  private:
    void BuildSimple(UIMesh& mesh, RectF rect, const UITextureKey& key, glm::u8vec4 color) const;
    void BuildSliced(UIMesh& mesh, const RectF& rect, const UITextureKey& key, glm::u8vec4 color) const;
    void BuildFilled(UIMesh& mesh, RectF rect, const UITextureKey& key, glm::u8vec4 color) const;
    // The sprite's uv rectangle: u left to right, v from the image's top row.
    glm::vec4 SpriteUv() const;
    float UnitsPerPixel() const;
    RectF FitAspect(const RectF& rect) const;

    AssetRef<Sprite> sprite_;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    float pixelsPerUnitMultiplier_ = 1.0f;

    std::shared_ptr<const Sprite> override_;
    UIMesh base_;  // scratch for the effects pass
};

}  // namespace engine
