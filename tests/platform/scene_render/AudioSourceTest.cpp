// Audio players against the null backend: the main camera's player drives the
// music source and is switched by its enabled flag, across a scene reload and a
// second camera; players elsewhere play once at their node; the listener follows
// the main camera.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudio.h"
#include "tests/platform/scene_render/SceneFixture.h"

using namespace engine;

namespace scene_render_test {
namespace {

class AudioSourceTest : public SceneFixture {
  protected:
    void SetUp() override {
        AudioSystem::Current().SetBackend(std::make_unique<NullAudio>());
        audio = dynamic_cast<NullAudio*>(&AudioSystem::Current().Backend());
        ASSERT_NE(audio, nullptr);
        LoadRenderTest();
    }
    AudioSource* Music() { return Root("Main Camera")->GetComponent<AudioSource>(); }
    AssetRef<AudioClipFile> Clip(const char* path) {
        return AssetRef<AudioClipFile>(path, Resources::Instance().Load<AudioClipFile>(path));
    }

    NullAudio* audio = nullptr;
};

TEST_F(AudioSourceTest, TheMainCamerasPlayerIsTheMusicSwitchedByItsEnabledFlag) {
    EXPECT_TRUE(Music()->IsMusicPlayer());
    EXPECT_EQ(audio->MusicClip().name, "BackgroundMusic");
    EXPECT_TRUE(audio->MusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 1);

    Music()->SetEnabled(false);
    EXPECT_FALSE(audio->MusicEnabled());
    EXPECT_FALSE(audio->MusicPlaying());
    Music()->SetEnabled(true);
    EXPECT_TRUE(audio->MusicPlaying());
    EXPECT_EQ(audio->MusicStarts(), 2);  // back on: from the top

    // A reload: the old camera goes first, the new one switches music back on.
    engine.Scenes().LoadSceneImmediate("RenderTest");
    EXPECT_TRUE(audio->MusicPlaying());
    EXPECT_EQ(audio->MusicClip().name, "BackgroundMusic");
}

TEST_F(AudioSourceTest, OnlyTheLastMusicPlayerSwitchedOnSwitchesMusicOff) {
    Node* other = Node::Create("Other Camera");
    other->SetActive(false);
    other->SetTag("MainCamera");
    other->AddComponent<AudioSource>()->SetClip(Clip("Audio/Whistle"));
    other->SetActive(true);
    EXPECT_EQ(audio->MusicClip().name, "Whistle");
    EXPECT_TRUE(audio->MusicPlaying());
    Music()->SetEnabled(false);  // not the current player: music stays on
    EXPECT_TRUE(audio->MusicPlaying());
    other->GetComponent<AudioSource>()->SetEnabled(false);
    EXPECT_FALSE(audio->MusicEnabled());
}

TEST_F(AudioSourceTest, APlayerElsewherePlaysOnceAtItsNode) {
    Node* n = Node::Create("Coin");
    n->SetActive(false);
    n->SetPosition({1, 2, 3});
    auto* source = n->AddComponent<AudioSource>();
    source->SetClip(Clip("Audio/Gold"));
    source->SetVolume(0.8f);
    source->SetPlayOnEnable(false);
    n->SetActive(true);
    EXPECT_TRUE(audio->Played().empty());
    source->Play();
    ASSERT_EQ(audio->Played().size(), 1u);
    EXPECT_EQ(audio->Played()[0].clip, "Gold");
    EXPECT_EQ(audio->Played()[0].position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(audio->Played()[0].volume, 0.8f);
    EXPECT_EQ(audio->MusicClip().name, "BackgroundMusic");  // the music is not touched

    source->SetPlayOnEnable(true);
    n->SetActive(false);
    n->SetActive(true);
    EXPECT_EQ(audio->Played().size(), 2u);
}

TEST_F(AudioSourceTest, TheListenerFollowsTheMainCamera) {
    Root("Main Camera")->SetPosition({4, 5, 6});
    Frames();
    EXPECT_EQ(audio->ListenerPosition(), glm::vec3(4, 5, 6));
}

}  // namespace
}  // namespace scene_render_test
