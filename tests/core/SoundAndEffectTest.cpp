// Sounds and effects: the two stored switches and what they do at once, the music
// switch carried into the next scene, a clip for every sound id, one-shots at the
// main camera a frame later, effect templates loaded once (a missing one
// remembered), the shipped effects removing themselves, and the park's signs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/AudioController.h"
#include "core/DestroyEffect.h"
#include "core/EffectController.h"
#include "core/GameManager.h"
#include "core/GameSetup.h"
#include "park/ChangeBuildingLanuage.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Instantiate.h"
#include "platform/data/PlayerPrefs.h"
#include "platform/data/Resources.h"
#include "platform/data/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "run/camera/CameraController.h"
#include "tests/harness/BootedGame.h"
#include "tests/harness/TempFolder.h"

using namespace engine;

namespace {

// Exercises the sound and effect controllers against hand-stepped frames of 1/30 s and checks what
// comes out: plays recorded by the null audio backend, stored preferences, and effect copies that
// vanish. The fixture tests share an engine, a tagged camera and a manager built in SetUp, while
// the others build their own world because they need a booted game, a private asset folder or a
// fresh scene per language. Work that is deferred shows only after a RunFrame, so the checks
// before and after a frame differ on purpose.
const std::filesystem::path kAssets = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";

class SoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh folder per test, set before the manager exists, so no stored switch from another
        // test is read.
        Application::SetDataPath(data.Path().string());
        Resources::Instance().SetRoot(kAssets);
        AudioSystem::Current().SetBackend(std::make_unique<NullAudio>());
        camera = Node::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        // Away from the origin, so a sound played at a default position cannot pass for one played
        // at the camera.
        camera->SetLocalPosition({1, 2, 3});
        gm = Node::Create("GameManager")->AddComponent<GameManager>();
        gm->cameraCtrl->SetMainCamera(camera);
    }
    // The cast is unchecked and holds only while the backend is the NullAudio that SetUp
    // installed.
    NullAudio& Audio() { return static_cast<NullAudio&>(AudioSystem::Current().Backend()); }

    // Declaration order matters: members are destroyed in reverse, so the engine goes down while
    // its data folder still exists.
    test::TempFolder data;
    Engine engine;
    Node* camera = nullptr;
    GameManager* gm = nullptr;
};

TEST_F(SoundFixture, EffectsAreOnUntilSwitchedOffAndThenSilent) {
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicEffect"));
    EXPECT_TRUE(gm->MusicEffect());
    EXPECT_TRUE(gm->MusicBackground());
    gm->PlaySound(AudioID::Gold);
    EXPECT_TRUE(Audio().Played().empty());  // a frame later
    engine.RunFrame(1.0 / 30);
    ASSERT_EQ(Audio().Played().size(), 1u);
    EXPECT_EQ(Audio().Played()[0].clip, "Gold");
    EXPECT_EQ(Audio().Played()[0].position, glm::vec3(1, 2, 3));

    gm->SetMusicEffect(false);
    // The fallback 7 is neither switch value, so a key that was never written fails here instead
    // of reading as off.
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEffect", 7), 0);
    gm->PlaySound(AudioID::Whistle);
    engine.RunFrame(1.0 / 30);
    // One frame more than the sound above needed, so a play that was merely late would still be
    // counted.
    engine.RunFrame(1.0 / 30);
    EXPECT_EQ(Audio().Played().size(), 1u);
    gm->SetMusicEffect(true);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEffect", 7), 1);
}

TEST_F(SoundFixture, EverySoundIdHasItsOwnClip) {
    std::vector<std::string> files;
    // Whistle is taken as the last id; an id added after it is not covered until this bound moves.
    for (int id = 0; id <= static_cast<int>(AudioID::Whistle); ++id) {
        const AudioClip& clip = AudioController::Instance().GetAudio(static_cast<AudioID>(id));
        ASSERT_TRUE(clip.IsValid()) << AudioIDName(static_cast<AudioID>(id));
        EXPECT_EQ(clip.name, AudioIDName(static_cast<AudioID>(id)));
        // Whole files are compared byte for byte, which catches one recording shipped under two
        // names.
        std::ifstream in(kAssets / "Audio" / (clip.name + ".wav"), std::ios::binary);
        files.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // std::unique finds only neighbouring equals, so the contents have to be sorted first.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(std::unique(files.begin(), files.end()), files.end()) << "two ids play the same sound";
    // Loaded once: the same clip again, not a new load.
    EXPECT_EQ(&AudioController::Instance().GetAudio(AudioID::Hit),
              &AudioController::Instance().GetAudio(AudioID::Hit));
}

TEST_F(SoundFixture, TurningMusicOffStopsThePlayerAtOnce) {
    auto* music = camera->AddComponent<AudioSource>();
    AudioController& audio = AudioController::Instance();
    audio.InitBackgroundMusic();
    EXPECT_TRUE(music->Enabled());
    gm->SetMusicBackground(false);
    EXPECT_FALSE(music->Enabled());
    EXPECT_EQ(PlayerPrefs::GetInt("MusicBackground", 7), 0);
    gm->SetMusicBackground(true);
    EXPECT_TRUE(music->Enabled());
}

TEST(SoundCarryOver, MusicSwitchedOffStaysOffInTheNextScene) {
    test::BootedGame game;
    // Stored before Start, so the run scene sets up its music with the switch already off.
    PlayerPrefs::SetInt("MusicBackground", 0);  // switched off in the park, say
    game.Start();
    ASSERT_TRUE(game.UntilRunning());
    AudioSource* music = AudioController::Instance().audioSource.Get();
    ASSERT_NE(music, nullptr) << "the run scene's camera carries its music";
    EXPECT_FALSE(music->Enabled());
    EXPECT_FALSE(AudioSystem::Current().Backend().MusicEnabled());
    GameManager::Instance()->SetMusicBackground(true);
    EXPECT_TRUE(music->Enabled());
}

TEST(EffectControllerTest, ATemplateIsLoadedOnceAndAMissingOneRemembered) {
    test::TempFolder assets;
    std::filesystem::create_directories(assets.Path() / "Effect");
    const auto file = assets.Path() / "Effect" / "Build_Food1.json";
    // The stream is a temporary, closed at the end of this statement, so the template is complete
    // on disk before it is loaded.
    std::ofstream(file)
        << R"({"kind": "template", "components": [{"type": "DestroyEffect", "fields": {"time": 2}}]})";
    Engine engine;
    SetupGame(engine);
    Resources::Instance().SetRoot(assets.Path());
    // A local controller rather than the shared instance, so its dictionary holds only what this
    // test asks for.
    EffectController effects;
    // Id name and suffix are joined into one key: Build and _Food1 give Build_Food1, both the
    // file's name and the dictionary entry counted below.
    auto first = effects.GetEffectResource(EffectID::Build, "_Food1");
    ASSERT_NE(first, nullptr);
    // Gone from disk and from the loader's cache: the controller still has it.
    std::filesystem::remove(file);
    Resources::Instance().ClearCache();
    EXPECT_EQ(effects.GetEffectResource(EffectID::Build, "_Food1"), first);
    EXPECT_EQ(effects.effectResourceDict.count("Build_Food1"), 1u);

    EXPECT_EQ(effects.GetEffectResource(EffectID::LevelUp, ""), nullptr);
    // With the file now present, a second look at the disk could succeed; null shows that the
    // earlier miss is what answers.
    std::ofstream(assets.Path() / "Effect" / "LevelUp.json") << R"({"kind": "template"})";
    EXPECT_EQ(effects.GetEffectResource(EffectID::LevelUp, ""), nullptr);  // remembered as none
}

TEST(EffectControllerTest, EveryShippedEffectPlaysAndRemovesItself) {
    Engine engine;
    SetupGame(engine);
    Resources::Instance().SetRoot(kAssets);
    EffectController& effects = EffectController::Instance();
    std::vector<std::pair<EffectID, std::string>> uses;
    for (int i = 0; i < 10; ++i)  // the rides of the two parks; ride 2 has its own two
        if (i != 2) uses.push_back({EffectID::Build, "_Fun" + std::to_string(i)});
    uses.push_back({EffectID::Build, "_Fun2_Down"});
    uses.push_back({EffectID::Build, "_Fun2_Up"});
    for (int i = 0; i < 6; ++i)
        uses.push_back({EffectID::Build, "_Food" + std::to_string(i)});
    uses.push_back({EffectID::LevelUp, ""});
    uses.push_back({EffectID::Click, ""});
    for (const auto& [id, index] : uses) {
        SCOPED_TRACE(std::string(EffectIDName(id)) + index);
        auto effect = effects.GetEffectResource(id, index);
        ASSERT_NE(effect, nullptr);
        // Held through a Ref because the copy destroys itself during the loops below; the Ref then
        // tests false, where a raw pointer would dangle.
        Ref<Node> copy = Instantiate(effect.get());
        ASSERT_TRUE(copy);
        const auto* destroy = copy->GetComponent<DestroyEffect>();
        ASSERT_NE(destroy, nullptr);
        EXPECT_GT(destroy->time, 0.3f);
        // Copied out now, since the component goes away with its node and the last loop still
        // needs the value.
        const float time = destroy->time;
        int particles = 0;
        for (int frame = 0; frame < 20; ++frame) {
            engine.RunFrame(1.0 / 30);
            int now = 0;
            std::vector<ParticleSystem*> systems;
            copy->GetComponentsInChildren(systems);
            for (ParticleSystem* ps : systems)
                now += ps->ParticleCount();
            // The peak is kept rather than the last count, as a short burst may have died out by
            // frame 20.
            particles = std::max(particles, now);
        }
        EXPECT_GT(particles, 10) << "the effect shows particles in its first frames";
        // The 20 frames above span about 0.67 s, so an effect has to last longer than that, not
        // just the 0.3 checked earlier.
        ASSERT_TRUE(copy) << "removed before its time";
        // Counts on from the 20 frames already run, with two spare for rounding and the removal
        // itself: a time of 2 gives 62 frames in all, against 60 for two seconds.
        for (int frame = 20; frame < static_cast<int>(time * 30) + 2 && copy; ++frame)
            engine.RunFrame(1.0 / 30);
        EXPECT_FALSE(copy) << "the copy removes itself after its time";
    }
}

TEST(ChangeBuildingLanuageTest, TheSignOfTheGamesLanguageIsShown) {
    for (LanguageID language : {LanguageID::Chinese, LanguageID::English}) {
        // A new engine per language, so neither pass sees the nodes or manager of the other.
        Engine engine;
        GameManager* gm = Node::Create("GameManager")->AddComponent<GameManager>();
        gm->CurLanguageID = language;
        Node* building = Node::Create("FunBuilding01");
        Node* zh = Node::Create("Sign_zh");
        Node* en = Node::Create("Sign_en");
        zh->SetParent(building);
        en->SetParent(building);
        auto* signs = building->AddComponent<ChangeBuildingLanuage>();
        // Both signs are assigned before the first frame runs, and the result is read only after
        // it.
        signs->zhTransform = zh;
        signs->enTransform = en;
        engine.RunFrame(1.0 / 30);
        EXPECT_EQ(zh->ActiveSelf(), language == LanguageID::Chinese);
        EXPECT_EQ(en->ActiveSelf(), language == LanguageID::English);
    }
}

}  // namespace
