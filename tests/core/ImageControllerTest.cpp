// Picture keys: the language folder first, then the common folder; the image's
// tint and sprite; a button's pressed and disabled companions, set only for the
// companions that exist.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/ImageController.h"
#include "core/LanguageController.h"
#include "core/LocalizedImage.h"
#include "core/LocalizedText.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/data/Resources.h"
#include "platform/render/ScreenshotWriter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/harness/TempFolder.h"

using namespace engine;

namespace {

// Gives each test its own small tree of pictures in a temporary folder. Members are destroyed in
// reverse order, so the engine, declared first, outlives the folder and the controller.
class ImageControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each picture is 2x2 of one colour; the sprite's path tells the folder it came from.
        for (const char* path :
             {"Image/Common/OnlyCommon", "Image/Common/Both", "Image/Chinese/Both", "Image/English/Both",
              "Image/English/OnlyEnglish", "Image/Common/Btn", "Image/Common/Btn_Gray", "Image/Common/Full",
              "Image/Common/Full_Down", "Image/Chinese/Full_Gray", "Image/English/Full_Gray"})
            WritePicture(path);
        Resources::Instance().SetRoot(assets.Path());
    }
    void WritePicture(const std::string& path) {
        std::vector<uint8_t> pixels(2 * 2 * 4, 200);
        // Files carry ".png" while the names looked up do not. A failed ASSERT leaves only this
        // helper, so SetUp goes on to the next picture, but the fatal failure keeps the test body
        // from running.
        ASSERT_TRUE(ScreenshotWriter::WritePng((assets.Path() / (path + ".png")).string(), 2, 2, pixels));
    }
    // A null sprite becomes "none", so lookups that find nothing fit in the same table as those
    // that find a path.
    static std::string From(const std::shared_ptr<const Sprite>& s) { return s ? s->path : "none"; }

    Engine engine;
    engine::test::TempFolder assets;
    ImageController images;
};

TEST_F(ImageControllerTest, TheLanguageFolderComesBeforeTheCommonOne) {
    struct Case {
        LanguageID language;
        const char* key;
        const char* expected;
    };
    // The fallback goes from the asked language to Common and never to another language:
    // "OnlyEnglish" asked for in Chinese gives nothing, though the English file exists.
    const std::vector<Case> cases = {
        {LanguageID::Chinese, "OnlyCommon", "Image/Common/OnlyCommon"},
        {LanguageID::English, "OnlyCommon", "Image/Common/OnlyCommon"},
        {LanguageID::Chinese, "Both", "Image/Chinese/Both"},
        {LanguageID::English, "Both", "Image/English/Both"},
        {LanguageID::English, "OnlyEnglish", "Image/English/OnlyEnglish"},
        {LanguageID::Chinese, "OnlyEnglish", "none"},
        {LanguageID::Chinese, "Missing", "none"},
        {LanguageID::Chinese, "", "none"},
        {LanguageID::Chinese, "../Common/Both", "none"},  // a key never leaves the picture folders
    };
    for (const Case& c : cases)
        EXPECT_EQ(From(images.GetSpriteResource(c.language, c.key)), c.expected) << c.key;
}

TEST_F(ImageControllerTest, APictureTurnsTheImageWhiteAndKeepsItsAlpha) {
    auto* image = Node::Create("Icon")->AddComponent<Image>();
    // No channel is 1 or 0 here, so both the change to white and the kept alpha of 0.5 show in the
    // result.
    image->SetColor({0.2f, 0.3f, 0.4f, 0.5f});
    images.InitImage(image, "Both", LanguageID::English);
    EXPECT_EQ(image->SpriteRef().Path(), "Image/English/Both");
    EXPECT_EQ(image->Color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));

    // A key with no picture leaves the image as it was.
    image->SetColor({0.2f, 0.3f, 0.4f, 0.5f});
    images.InitImage(image, "Missing", LanguageID::English);
    EXPECT_EQ(image->SpriteRef().Path(), "Image/English/Both");
    // The tint was set again before this call because the first picture had made it white, which
    // would have hidden an unwanted change.
    EXPECT_EQ(image->Color(), glm::vec4(0.2f, 0.3f, 0.4f, 0.5f));
    // The cast gives the null pointer its type. Nothing is expected of the result: the step passes
    // when the call returns.
    images.InitImage(static_cast<Image*>(nullptr), "Both", LanguageID::English);
}

// Only the image is handed to InitImage, yet the sprites of the button on the same node change.
// The steps share one button, so each starts from the sprites the step before it left.
TEST_F(ImageControllerTest, AButtonGetsOnlyTheCompanionsThatExist) {
    Node* node = Node::Create("LoginBtn_Image");
    auto* image = node->AddComponent<Image>();
    auto* button = node->AddComponent<Button>();
    // A marker for the pressed state: this picture is no companion of any key used below, so
    // finding it later proves that the slot was not touched.
    auto pressed = Resources::Instance().LoadSprite("Image/Common/OnlyCommon");
    SpriteState before;
    before.pressedSprite = AssetRef<Sprite>(pressed->path, pressed);
    button->SetSprites(before);

    // Only a "_Gray" companion: the disabled sprite is set, the pressed one kept.
    images.InitImage(image, "Btn", LanguageID::Chinese);
    EXPECT_EQ(image->SpriteRef().Path(), "Image/Common/Btn");
    EXPECT_EQ(button->Sprites().disabledSprite.Path(), "Image/Common/Btn_Gray");
    // There is no "Btn_Down" picture in any folder, so the marker must still be here.
    EXPECT_EQ(button->Sprites().pressedSprite.Path(), "Image/Common/OnlyCommon");

    // Both companions, each found the way pictures are: "_Gray" from the language folder.
    images.InitImage(image, "Full", LanguageID::English);
    // "Full_Down" exists only in Common, so the English lookup falls back to it, while "Full_Gray"
    // exists for both languages and the English one must win. Each companion is thus searched for
    // on its own, not in the folder where the main picture was found.
    EXPECT_EQ(button->Sprites().pressedSprite.Path(), "Image/Common/Full_Down");
    EXPECT_EQ(button->Sprites().disabledSprite.Path(), "Image/English/Full_Gray");

    // No companion: the button's sprites stay as they were.
    images.InitImage(image, "Both", LanguageID::Chinese);
    // Still the companion of "Full", although the image itself now shows "Both": a missing
    // companion does not clear the slot.
    EXPECT_EQ(button->Sprites().pressedSprite.Path(), "Image/Common/Full_Down");
    EXPECT_EQ(image->SpriteRef().Path(), "Image/Chinese/Both");
}

// The manager's InitImage takes no language and reads CurLanguageID at each call, so the same key
// on the same image gives a different path once the field changes.
TEST_F(ImageControllerTest, TheManagerUsesItsLanguage) {
    auto* gm = Node::Create("GameManager")->AddComponent<GameManager>();
    auto* image = Node::Create("Icon")->AddComponent<Image>();
    gm->CurLanguageID = LanguageID::Chinese;
    gm->InitImage(image, "Both");
    EXPECT_EQ(image->SpriteRef().Path(), "Image/Chinese/Both");
    gm->CurLanguageID = LanguageID::English;
    gm->InitImage(image, "Both");
    EXPECT_EQ(image->SpriteRef().Path(), "Image/English/Both");
}

TEST_F(ImageControllerTest, LayoutsNameTheirPicturesAndTextsByKey) {
    // No manager yet (the splash): the system language decides.
    Application::OverrideSystemLanguage(SystemLanguage::English);
    // One row holds the key, then the Chinese text, then the English one, as the two expected
    // labels below show.
    LanguageController::Instance().LoadFromText("Text_5,开始,Start\n");
    Node* icon = Node::Create("Title");
    auto* image = icon->AddComponent<Image>();
    icon->AddComponent<LocalizedImage>()->key = "Both";
    Node* label = Node::Create("Label");
    auto* text = label->AddComponent<Text>();
    label->AddComponent<LocalizedText>()->key = "Text_5";
    // The keys are assigned after AddComponent, so the components can only look them up later, at
    // the latest in this frame. The text table has to be loaded before it too.
    engine.RunFrame(1.0 / 30);
    EXPECT_EQ(image->SpriteRef().Path(), "Image/English/Both");
    EXPECT_EQ(text->GetText(), "Start");

    // With a manager, its language.
    auto* gm = Node::Create("GameManager")->AddComponent<GameManager>();
    gm->CurLanguageID = LanguageID::Chinese;
    Node* second = Node::Create("Label2");
    auto* text2 = second->AddComponent<Text>();
    second->AddComponent<LocalizedText>()->key = "Text_5";
    // A new label is used because the first already shows its English text; whether that one
    // follows the new language is not checked here.
    engine.RunFrame(1.0 / 30);
    EXPECT_EQ(text2->GetText(), "开始");
}

}  // namespace
