#include "core/RegisterGameComponents.h"

#include "core/DestroyEffect.h"
#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "core/LocalizedImage.h"
#include "core/LocalizedText.h"
#include "core/PictureGallery.h"
#include "core/SceneFlash.h"
#include "park/ChangeBuildingLanuage.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "run/camera/ThemeSky.h"
#include "run/items/Item.h"
#include "run/runner/DizzyEffect.h"
#include "run/runner/GoldRotation.h"
#include "run/runner/InvincibleEffect.h"
#include "run/runner/PlayerController.h"
#include "run/track/Building.h"
#include "run/track/BuildingPattern.h"
#include "run/track/ColliderSpawnCheck.h"
#include "run/track/ItemSlot.h"
#include "run/track/PatternController.h"
#include "ui/RegisterUiComponents.h"

// The names are the ones template and scene files write; keep them stable.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<GameBoot>("GameBoot");
    registry.Register<SceneFlash>("SceneFlash");
    registry.Register<DestroyEffect>("DestroyEffect");
    registry.Register<PictureGallery>("PictureGallery");
    registry.Register<LocalizedText>("LocalizedText");
    registry.Register<LocalizedImage>("LocalizedImage");
    registry.Register<ChangeBuildingLanuage>("ChangeBuildingLanuage");
    registry.Register<PlayerController>("PlayerController");
    registry.Register<GoldRotation>("GoldRotation");
    registry.Register<DizzyEffect>("DizzyEffect");
    registry.Register<InvincibleEffect>("InvincibleEffect");
    registry.Register<PatternController>("PatternController");
    registry.Register<ColliderSpawnCheck>("ColliderSpawnCheck");
    registry.Register<Building>("Building");
    registry.Register<BuildingPattern>("BuildingPattern");
    registry.Register<ItemSlot>("ItemSlot");
    registry.Register<Item>("Item");
    registry.Register<ThemeSky>("ThemeSky");
    // The interface framework's frames, entries and widgets.
    RegisterUiComponents(registry);
}

void RegisterGameLayers(engine::LayerTable& layers) {
    layers.Set(8, "Player");
    layers.Set(9, "Equip");
    layers.Set(10, "PlaygroundUI");
}
