#pragma once
// Shared by the interface framework's tests: a fresh engine set up as the game
// sets itself up (its components, the real assets and frame layouts), English
// texts, a game manager with its interface camera, and the interface root it
// makes when it starts. Taps go through the real input path (a touch queued
// into the input system at the element's centre); log lines are captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRenderSystem.h"
#include "run/camera/CameraController.h"
#include "ui/GuiController.h"

namespace ui_test {

class UiFixture : public ::testing::Test {
  protected:
    UiFixture() {
        engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
        SetupGame(engine);
        engine::Log::SetVerbose(true);
        engine::Log::SetCapture([this](auto, const std::string& line) { logs.push_back(line); });
        auto audio = std::make_unique<engine::NullAudio>();
        nullAudio = audio.get();
        engine::AudioSystem::Current().SetBackend(std::move(audio));
        engine::Node* gmNode = engine::Node::Create("GameManager");
        engine::Node* uiCamera = engine::Node::Create("UICamera", gmNode);
        uiCamera->AddComponent<engine::Camera>();
        gm = gmNode->AddComponent<GameManager>();
        // Sounds are played at the main camera.
        engine::Node* main = engine::Node::Create("Main Camera");
        main->SetTag("MainCamera");
        main->AddComponent<engine::Camera>();
        CameraController::Instance().SetMainCamera(main);
        Frame();  // the manager starts: the interface root and the event system
    }
    ~UiFixture() override {
        engine::Log::SetCapture(nullptr);
        engine::Log::SetVerbose(false);
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.RunFrame(1.0 / 30.0);
    }
    GuiController& Gui() { return GuiController::Instance(); }
    engine::Node* Find(const std::string& name) {
        return engine::UIRenderSystem::Instance().FindElement(name);
    }
    // Presses and releases at the element's centre, as a finger, and lets the frame after run.
    bool Tap(const std::string& name) {
        engine::Node* node = Find(name);
        glm::vec2 centre;
        if (!node || !engine::EventSystem::ScreenCenterOf(node, centre)) return false;
        engine::InputSystem::Instance().QueueTap(engine::Time::FrameCount() + 1, centre);
        Frame(3);
        return true;
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : logs)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int CountLogged(const std::string& text) const {
        int n = 0;
        for (const std::string& l : logs)
            n += l.find(text) != std::string::npos;
        return n;
    }

    engine::Engine engine;
    GameManager* gm = nullptr;
    engine::NullAudio* nullAudio = nullptr;
    std::vector<std::string> logs;
};

}  // namespace ui_test
