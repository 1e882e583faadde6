#pragma once
// The member names of GuiFrameID, as layouts, scripts and log lines write them
// ("MainFrameWrapper"); EnumToName and EnumFromName find them.
#include "core/Enums.h"
#include "platform/data/FieldCodecEnums.h"

RUNNER_ENUM_NAMES(GuiFrameID, Null, LoginFrameWrapper, LoadingFrameWrapper, MainFrameWrapper, RunFrameWrapper,
                  ResultFrameWrapper, GrowUpFrameWrapper, ShopFrameWrapper, PlaygroundFrameWrapper,
                  PrepareFrameWrapper, SaveFailFrameWrapper, FittingRoomFrameWrapper, CommonTipFrameWrapper,
                  SkyFrameWrapper, RewardFrameWrapper);
