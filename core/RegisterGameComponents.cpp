/*
 * Fills two engine tables that are handed in by reference: the component registry, which ties a
 * text name to a C++ class, and the layer table, which ties a layer number to a name. The
 * component function lists the game's own classes one call at a time and passes the same registry
 * on to RegisterUiComponents for the interface framework's classes. Each class is a template
 * argument, which is why its header is included above. A new component needs both its include and
 * its Register call; without the call the program still builds, but files cannot name the type.
 * Neither function keeps state of its own.
 */
#include "core/RegisterGameComponents.h"

#include "core/DestroyEffect.h"
#include "core/GameBoot.h"
#include "core/GameManager.h"
#include "growth/DragRotationPet.h"
#include "growth/Equip.h"
#include "growth/EquipCheckItem.h"
#include "growth/EquipIconItem.h"
#include "growth/EquipItem.h"
#include "growth/EquipTipItem.h"
#include "growth/FittingRoomFrameWrapper.h"
#include "growth/GrowUpFrameWrapper.h"
#include "growth/PetFixed.h"
#include "growth/PetItem.h"
#include "growth/PetMotion.h"
#include "growth/WardrobeShowcase.h"
#include "online/AntiaddictInit.h"
#include "core/LocalizedImage.h"
#include "core/LocalizedText.h"
#include "core/PictureGallery.h"
#include "core/SceneFlash.h"
#include "core/SceneLoadCompleter.h"
#include "economy/AdsRewardPanel.h"
#include "online/LoginFrameWrapper.h"
#include "park/ChangeBuildingLanuage.h"
#include "park/FoodBuildingItem.h"
#include "park/FunBuildingItem.h"
#include "park/PlaygroundBuildingItem.h"
#include "park/PlaygroundController.h"
#include "park/PlaygroundFrameWrapper.h"
#include "park/ParkSky.h"
#include "park/SwitchParkItem.h"
#include "park/TargetPosition.h"
#include "park/WorldPanel.h"
#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "run/camera/ThemeSky.h"
#include "run/items/Item.h"
#include "run/items/ItemColumnGold.h"
#include "run/items/ItemColumnScore.h"
#include "run/items/ItemDoubleGold.h"
#include "run/items/ItemDoubleScore.h"
#include "run/items/ItemFly.h"
#include "run/items/ItemGold.h"
#include "run/items/ItemInvincible.h"
#include "run/items/ItemJump.h"
#include "run/items/ItemMagnet.h"
#include "run/items/ItemPatternEntry.h"
#include "run/items/ItemScore.h"
#include "run/items/ItemSprint.h"
#include "run/items/ItemThemeEntry.h"
#include "run/items/Magnet.h"
#include "run/items/Obstacle.h"
#include "run/items/ObstacleMove.h"
#include "run/items/ObstacleTouch.h"
#include "run/items/SkillCount.h"
#include "run/frames/PrepareFrameWrapper.h"
#include "run/frames/ResultFrameWrapper.h"
#include "run/frames/RunFrameWrapper.h"
#include "run/runner/DizzyEffect.h"
#include "run/runner/GoldRotation.h"
#include "run/runner/InvincibleEffect.h"
#include "run/runner/PlayerController.h"
#include "run/track/Building.h"
#include "run/track/BuildingPattern.h"
#include "run/track/ColliderSpawnCheck.h"
#include "run/track/ItemSlot.h"
#include "run/track/PatternController.h"
#include "run/track/TestPattern.h"
#include "race/RaceController.h"
#include "race/RacePlayer.h"
#include "race/RaceItemLook.h"
#include "race/TrackController.h"
#include "race/TrackCurve.h"
#include "race/TrackItem.h"
#include "race/TrackNextTrigger.h"
#include "race/TrackSection.h"
#include "race/UIRace.h"
#include "race/SprintLine.h"
#include "race/WidgetAvatar.h"
#include "race/WidgetMiniMap.h"
#include "race/WidgetReward.h"
#include "ui/RegisterUiComponents.h"
#include "economy/MissionItem.h"
#include "economy/MissionPanel.h"
#include "economy/RedPoint.h"
#include "economy/RewardFrameWrapper.h"
#include "economy/WelfareItem.h"
#include "economy/WelfarePanel.h"
#include "economy/RewardItem.h"
#include "economy/ShopFrameWrapper.h"
#include "ui/MainFrameWrapper.h"
#include "economy/EndlessBoxItem.h"
#include "economy/FreeBoxItem.h"
#include "economy/GoldItem.h"
#include "economy/PropItem.h"
// The sky backdrop and the sky coins.
#include "run/frames/SkyFrameWrapper.h"
#include "run/items/SkyItem.h"

// The names are the ones template and scene files write; keep them stable.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    // The string is what files are matched by, while the template argument is resolved by the
    // compiler. Renaming a class is therefore harmless to files as long as its string stays;
    // changing the string means changing the files that use it too.
    registry.Register<GameManager>("GameManager");
    registry.Register<GameBoot>("GameBoot");
    registry.Register<AntiaddictInit>("AntiaddictInit");
    // A scene file can set this component's reflected fields, so the splash is timed from data.
    // With the defaults on the desktop it holds for 3 seconds, then `time` runs from 2 to 0: at 2
    // the grey level is 1, at 1 it is 0.5 and at 0 it is black and the login scene loads. In the
    // browser Start replaces flashTime: 1 second after the page opened, 0.5 of the 1.5 seconds is
    // left, and after 1.5 seconds none is.
    registry.Register<SceneFlash>("SceneFlash");
    // Declares no reflected fields, so a scene only has to name it on a node; there is nothing to
    // set.
    registry.Register<SceneLoadCompleter>("SceneLoadCompleter");
    registry.Register<LoginFrameWrapper>("LoginFrameWrapper");
    registry.Register<DestroyEffect>("DestroyEffect");
    // Registered unconditionally like the game's own types, although it serves a developer scene:
    // the "Pictures" scene can only be built if its component is known here.
    registry.Register<PictureGallery>("PictureGallery");
    // This type and LocalizedImage each reflect a single field, `key`. The name written in the
    // file chooses between text and picture, so a key under the wrong one of the two names goes to
    // the wrong kind of lookup.
    registry.Register<LocalizedText>("LocalizedText");
    registry.Register<LocalizedImage>("LocalizedImage");
    // The spelling "Lanuage" is part of the name that files must match. Correcting it in the
    // string alone would leave files with the old spelling naming a type the registry does not
    // hold.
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
    // Item has its own entry beside the more specific item types below. Registration goes by exact
    // class, so this line does not make any of the others available.
    registry.Register<Item>("Item");
    registry.Register<ThemeSky>("ThemeSky");
    registry.Register<ItemGold>("ItemGold");
    registry.Register<ItemScore>("ItemScore");
    registry.Register<ItemColumnGold>("ItemColumnGold");
    registry.Register<ItemColumnScore>("ItemColumnScore");
    registry.Register<ItemDoubleGold>("ItemDoubleGold");
    registry.Register<ItemDoubleScore>("ItemDoubleScore");
    registry.Register<ItemInvincible>("ItemInvincible");
    registry.Register<ItemMagnet>("ItemMagnet");
    registry.Register<ItemFly>("ItemFly");
    registry.Register<ItemJump>("ItemJump");
    registry.Register<ItemThemeEntry>("ItemThemeEntry");
    registry.Register<ItemSprint>("ItemSprint");
    registry.Register<ItemPatternEntry>("ItemPatternEntry");
    registry.Register<Obstacle>("Obstacle");
    registry.Register<ObstacleTouch>("ObstacleTouch");
    registry.Register<ObstacleMove>("ObstacleMove");
    // Magnet and ItemMagnet are two different classes under two names; a file has to name the one
    // it means.
    registry.Register<Magnet>("Magnet");
    registry.Register<SkillCount>("SkillCount");
    registry.Register<TestPattern>("TestPattern");
    // The race scene.
    registry.Register<RaceController>("RaceController");
    registry.Register<TrackController>("TrackController");
    // The race's player is a separate type from the PlayerController registered above, so the two
    // names are not interchangeable in files.
    registry.Register<RacePlayer>("RacePlayer");
    registry.Register<UIRace>("UIRace");
    // The race HUD's pieces.
    registry.Register<SprintLine>("SprintLine");
    registry.Register<WidgetMiniMap>("WidgetMiniMap");
    registry.Register<WidgetAvatar>("WidgetAvatar");
    registry.Register<WidgetReward>("WidgetReward");
    // The frames before, during and after a run.
    registry.Register<RunFrameWrapper>("RunFrameWrapper");
    registry.Register<PrepareFrameWrapper>("PrepareFrameWrapper");
    registry.Register<ResultFrameWrapper>("ResultFrameWrapper");
    // The park: its controller, buildings, rides, panels and frame.
    registry.Register<PlaygroundController>("PlaygroundController");
    registry.Register<PlaygroundBuildingItem>("PlaygroundBuildingItem");
    registry.Register<FunBuildingItem>("FunBuildingItem");
    registry.Register<FoodBuildingItem>("FoodBuildingItem");
    registry.Register<SwitchParkItem>("SwitchParkItem");
    registry.Register<WorldPanel>("WorldPanel");
    registry.Register<TargetPosition>("TargetPosition");
    registry.Register<ParkSky>("ParkSky");
    registry.Register<PlaygroundFrameWrapper>("PlaygroundFrameWrapper");
    // Character growth: the pets' display turn and their animation.
    registry.Register<PetFixed>("PetFixed");
    registry.Register<PetMotion>("PetMotion");
    registry.Register<WardrobeShowcase>("WardrobeShowcase");
    // Character growth: the grow-up frame and the fitting room with their entries.
    registry.Register<GrowUpFrameWrapper>("GrowUpFrameWrapper");
    registry.Register<FittingRoomFrameWrapper>("FittingRoomFrameWrapper");
    registry.Register<EquipItem>("EquipItem");
    registry.Register<EquipTipItem>("EquipTipItem");
    registry.Register<PetItem>("PetItem");
    // "Equip" is also the name of layer 9 below. The two live in separate tables, so changing one
    // leaves the other as it is.
    registry.Register<Equip>("Equip");
    registry.Register<DragRotationPet>("DragRotationPet");
    // Character growth: the fitting room's icon press and the models' part-type check.
    registry.Register<EquipIconItem>("EquipIconItem");
    registry.Register<EquipCheckItem>("EquipCheckItem");
    // The interface framework's frames, entries and widgets.
    RegisterUiComponents(registry);
    // The main menu's advert reward panel.
    registry.Register<AdsRewardPanel>("AdsRewardPanel");
    // The economy's frames and entries.
    registry.Register<ShopFrameWrapper>("ShopFrameWrapper");
    registry.Register<RewardFrameWrapper>("RewardFrameWrapper");
    registry.Register<RewardItem>("RewardItem");
    // GoldItem is the economy's entry and ItemGold the run's item. The names differ only in word
    // order, and pairing a class with the other's string would still compile but give files the
    // wrong component.
    registry.Register<GoldItem>("GoldItem");
    registry.Register<PropItem>("PropItem");
    registry.Register<FreeBoxItem>("FreeBoxItem");
    registry.Register<EndlessBoxItem>("EndlessBoxItem");
    registry.Register<MissionItem>("MissionItem");
    registry.Register<WelfareItem>("WelfareItem");
    registry.Register<MissionPanel>("MissionPanel");
    registry.Register<WelfarePanel>("WelfarePanel");
    registry.Register<RedPoint>("RedPoint");
    registry.Register<SkyItem>("SkyItem");
    registry.Register<SkyFrameWrapper>("SkyFrameWrapper");
    // The main menu.
    registry.Register<MainFrameWrapper>("MainFrameWrapper");
    // The race track's sections, their recycle trigger, the item looks and the bend.
    registry.Register<TrackSection>("TrackSection");
    registry.Register<TrackNextTrigger>("TrackNextTrigger");
    registry.Register<RaceItemLook>("RaceItemLook");
    registry.Register<TrackCurve>("TrackCurve");
    registry.Register<TrackItem>("TrackItem");
}

// Works on its own table and does not depend on the component registration. The number is the
// layer's identity and the string its label, so the numbers have to agree with the layer numbers
// that nodes and camera masks use; moving "Player" from 8 to another number would separate it from
// whatever still refers to 8.
void RegisterGameLayers(engine::LayerTable& layers) {
    layers.Set(8, "Player");
    layers.Set(9, "Equip");
    layers.Set(10, "PlaygroundUI");
}
