/*
 * Gives the game's states, ids and choices fixed numbers that other code stores, casts and uses as
 * indexes. Several sets depend on each other or on tables elsewhere, so a new entry goes at an
 * unused number and its tables have to grow with it.
 */
#pragma once
// The game's shared enumerations. Their values are stored in the player record,
// the race records and the animation parameters, so they never change.
#include <cstdint>

// Starts at 1, so a zero-initialized value is none of these states.
enum class AniStatus : int32_t {
    Run = 1,
    Roll = 2,
    JumpUp = 3,
    JumpRight = 4,
    JumpLoop = 5,
    JumpLeft = 6,
    JumpDown = 7,
    Dead = 8,
    TouchLeft = 9,
    TouchRight = 10,
    FlyIn = 11,
    Idle = 12,
    FlyStart = 13,
    FlyEnd = 14,
    RaceReady = 15,
    RaceFinish = 16,
};

// The values run from 0 to 12 without a gap because they index the name table and the 13-entry
// clip arrays of AudioController.
enum class AudioID : int32_t {
    Gold = 0,
    Slide = 1,
    Hit = 2,
    Item = 3,
    ClickButton = 4,
    BuildingLevelUp = 5,
    ResultMusicEffect = 6,
    Back = 7,
    Sprint = 8,
    SpeedUp = 9,
    SpeedDown = 10,
    EnergyBean = 11,
    Whistle = 12,
};

// The negative values are set apart from the clips counted from 0; code that indexes by this id
// must rule them out first.
enum class ItemClipID : int32_t {
    Null = -3,
    ClipInvincibleDistance = -2,
    ClipSprint = -1,
    ClipDoubleGold = 0,
    ClipDoubleScore = 1,
    ClipInvincible = 2,
    ClipMagnet = 3,
    ClipFly = 4,
};

enum class Position : int32_t { Left = 0, Middle = 1, Right = 2 };

enum class DirectionInput : int32_t { Null = 0, Left = 1, Right = 2, Up = 3, Down = 4 };

enum class BoxType : int32_t { None = 0, EndlessBox = 1, FreeBox = 2, BrickBox = 3 };

enum class EffectID : int32_t { Click = 0, Build = 1, LevelUp = 2 };

enum class Park : int32_t { Park01 = 0, Park02 = 1, Park03 = 2 };

enum class PatternID : int32_t { Candy = 0, Theme2 = 1 };
// Has to equal the number of PatternID entries.
inline constexpr int kPatternCount = 2;
// Anything other than Candy yields "Theme2", so a third pattern needs its own case here.
inline constexpr const char* PatternName(PatternID p) {
    return p == PatternID::Candy ? "Candy" : "Theme2";
}

// Candy and Theme2 have the same numbers as in PatternID; Race lies outside that range at -1.
enum class Theme : int32_t { Race = -1, Candy = 0, Theme2 = 1 };

enum class GuiFrameID : int32_t {
    Null = 0,
    LoginFrameWrapper = 1,
    LoadingFrameWrapper = 2,
    MainFrameWrapper = 3,
    RunFrameWrapper = 4,
    ResultFrameWrapper = 5,
    GrowUpFrameWrapper = 6,
    ShopFrameWrapper = 7,
    PlaygroundFrameWrapper = 8,
    PrepareFrameWrapper = 9,
    SaveFailFrameWrapper = 10,
    FittingRoomFrameWrapper = 11,
    CommonTipFrameWrapper = 12,
    SkyFrameWrapper = 13,
    RewardFrameWrapper = 14,
};

enum class LanguageID : int32_t { Chinese = 0, English = 1 };

enum class PlayResult : int32_t { OK = 0, Skip = 1, Failed = 2, Noready = 3 };

// The numbers do not follow the course of a race: Finish (1) is below Racing (2), so compare for
// equality, not order.
enum class RaceState : int32_t { Ready = 0, Finish = 1, Racing = 2, RaceReady = 3, RaceFinish = 4 };

enum class SpeedState : int32_t { Normal = 0, SpeedUp = 1, SlowDown = 2 };

enum class VirtualInputType : int32_t { Left = 0, Right = 1, Jump = 2, Roll = 3, Sprint = 4 };

enum class ChannelType : int32_t {
    PC = 0,
    YYB = 1,
    XiaoMi = 2,
    OPPO = 3,
    VIVO = 4,
    HW = 5,
    IOS = 6,
    Google = 7
};

enum class EndlessBoxStatus : int32_t {
    Unavailable = 0,
    CanOpen = 1,
    Opening = 2,
    Normal = 3,
    CanReceive = 4
};

enum class PersonType : int32_t { None = 0, Adult = 1, Child = 2, Guest = 3 };
