#pragma once
// A fresh engine with its settings store in a temporary folder, a game manager
// for the user "u1", and the texts the record posts, for the player-record tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "data/UserController.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/data/PlayerPrefs.h"
#include "tests/harness/TempFolder.h"

class UserFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Application::SetDataPath(folder.Path().string());
        gm = engine::Node::Create("GameManager")->AddComponent<GameManager>();
        gm->UserID = "u1";
        users = &UserController::Instance();
        users->SetNetDataSink([this](const std::string& text) { posts.push_back(text); });
    }
    void TearDown() override { engine::Log::SetCapture(nullptr); }

    // Lines logged at `level` from now on.
    std::vector<std::string>& Capture(spdlog::level::level_enum level) {
        engine::Log::SetCapture([this, level](spdlog::level::level_enum l, const std::string& line) {
            if (l == level) logged.push_back(line);
        });
        return logged;
    }
    static std::string LocalCopy() { return engine::PlayerPrefs::GetString("data_u1"); }

    engine::test::TempFolder folder;
    engine::Engine engine;
    GameManager* gm = nullptr;
    UserController* users = nullptr;
    std::vector<std::string> posts;
    std::vector<std::string> logged;
};
