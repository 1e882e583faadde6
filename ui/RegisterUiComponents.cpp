/*
 * Ties each interface component class to the string that stands for it in layouts, so that the
 * registry can relate the two. A new component that layouts should name needs its own line here.
 */
#include "ui/RegisterUiComponents.h"

#include "platform/data/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CommonTipFrameWrapper.h"
#include "ui/DlgAlert.h"
#include "ui/GuiFrameWrapper.h"
#include "ui/GuiItem.h"
#include "ui/HyperLink.h"
#include "ui/ImageGradient.h"
#include "ui/InfiniteList.h"
#include "ui/LoadingFrameWrapper.h"
#include "ui/SaveFailFrameWrapper.h"
#include "ui/TextGradient.h"
#include "ui/UIFade.h"
#include "ui/UITouchEffect.h"
#include "ui/Window.h"
#include "ui/WindowManager.h"

// The names are the ones layout files write; keep them stable.
void RegisterUiComponents(engine::ComponentRegistry& registry) {
    // The base frame is registered under its own name beside the frames derived from it, so a
    // layout can name it directly.
    registry.Register<GuiFrameWrapper>("GuiFrameWrapper");
    registry.Register<GuiItem>("GuiItem");
    registry.Register<InfiniteList>("InfiniteList");
    registry.Register<HyperLink>("HyperLink");
    registry.Register<UIFade>("UIFade");
    registry.Register<UITouchEffect>("UITouchEffect");
    registry.Register<Window>("Window");
    registry.Register<WindowManager>("WindowManager");
    registry.Register<DlgAlert>("DlgAlert");
    registry.Register<CommonTipFrameWrapper>("CommonTipFrameWrapper");
    registry.Register<SaveFailFrameWrapper>("SaveFailFrameWrapper");
    registry.Register<LoadingFrameWrapper>("LoadingFrameWrapper");
    // Only the two concrete gradients are listed; their shared base, UIGradient, has no name for
    // layouts.
    registry.Register<ImageGradient>("ImageGradient");
    registry.Register<TextGradient>("TextGradient");
}
