#include "ui/RegisterUiComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "ui/CommonTipFrameWrapper.h"
#include "ui/GuiFrameWrapper.h"
#include "ui/GuiItem.h"
#include "ui/HyperLink.h"
#include "ui/InfiniteList.h"
#include "ui/LoadingFrameWrapper.h"
#include "ui/SaveFailFrameWrapper.h"

// The names are the ones layout files write; keep them stable.
void RegisterUiComponents(engine::ComponentRegistry& registry) {
    registry.Register<GuiFrameWrapper>("GuiFrameWrapper");
    registry.Register<GuiItem>("GuiItem");
    registry.Register<InfiniteList>("InfiniteList");
    registry.Register<HyperLink>("HyperLink");
    registry.Register<CommonTipFrameWrapper>("CommonTipFrameWrapper");
    registry.Register<SaveFailFrameWrapper>("SaveFailFrameWrapper");
    registry.Register<LoadingFrameWrapper>("LoadingFrameWrapper");
}
