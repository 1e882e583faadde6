/*
 * Compares the name of the interface's top with the last one at the end of each engine frame and
 * asks for a numbered picture when they differ. The object registers itself with the engine and
 * removes itself on destruction, so the engine must outlive it.
 */
#include "apps/runner/steps/FrameShooter.h"

#include <cstdio>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/render/RenderSystem.h"
#include "ui/GuiController.h"
#include "ui/GuiFrameWrapper.h"

using namespace engine;

FrameShooter::FrameShooter(Engine& engine, std::string folder, int firstNumber)
    : engine_(engine), folder_(std::move(folder)), next_(firstNumber) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // A folder that exists already is no error; a failure is only logged.
    if (ec) Log::Warning("cannot make the screenshot folder {}: {}", folder_, ec.message());
    engine_.AddSystem(this);
}

FrameShooter::~FrameShooter() {
    engine_.RemoveSystem(this);
}

std::string FrameShooter::TopName() {
    std::string name = Engine::Current().Scenes().ActiveSceneName();
    GuiController& gui = GuiController::Instance();
    name += "_" + std::string(EnumToName(gui.CurFrameID()));
    const auto& overlays = gui.Overlays();
    if (!overlays.empty()) {
        Node* top = overlays.back();
        const GuiFrameWrapper* f = top->GetComponent<GuiFrameWrapper>();
        name += "_" + (f && f->id != GuiFrameID::Null ? std::string(EnumToName(f->id)) : top->Name());
    }
    return name;
}

void FrameShooter::EndFrame() {
    const std::string top = TopName();
    // shown_ starts empty, so the first frame gives a picture. Going from A to B and back to A
    // gives three.
    if (top == shown_) return;
    shown_ = top;
    char number[16];
    // Two digits at least: 3 gives "03_", 100 gives "100_".
    std::snprintf(number, sizeof number, "%02d_", next_++);
    const std::string path = (std::filesystem::path(folder_) / (number + top + ".png")).string();
    RenderSystem::Instance().Renderer().RequestScreenshot(path);
    Log::Info("frame change: {}", path);
}
