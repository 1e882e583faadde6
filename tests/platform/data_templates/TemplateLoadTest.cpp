// Loading templates by path: fields and references, the write-back round trip,
// nested templates with overrides, folder order, confined paths, sprites, and
// broken files reported once with their JSON path.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "platform/app/RegisterEngineComponents.h"
#include "platform/core/Scene.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TemplateWriter.h"
#include "platform/physics/BoxCollider.h"
#include "tests/platform/data_templates/TestComponents.h"

using namespace engine;
using namespace templates_test;

namespace {

// Templates, texts, sprites and fonts are loaded through the fixture's Resources, and the tests
// check the parsed content, the object a second load returns, and the problems that reach the
// sink. Parsed templates are mostly inspected on their prototype root, without making a copy. Some
// tests hand text straight to Template::Parse, which takes its own problem list. A failed load
// gives an empty result; broken content also records a problem, while a path that is merely absent
// stays quiet.
class TemplateLoadTest : public TemplatesFixture {};

TEST_F(TemplateLoadTest, ReadsFieldsAndResolvesInternalAndAssetReferences) {
    auto house = resources.LoadTemplate("Pattern/Test/House");
    // The message is evaluated only when the check fails, but a failure might come without a
    // recorded problem, so the index is guarded against an empty list.
    ASSERT_TRUE(house) << (problems.empty() ? "" : problems[0].ToString());
    const Node* root = house->Root();
    EXPECT_EQ(root->Name(), "House");
    EXPECT_EQ(root->Tag(), "Building");
    EXPECT_EQ(root->LocalScale(), glm::vec3(2.0f));
    const Node* door = root->Find("Door");
    const Node* chimney = root->Find("Chimney");
    ASSERT_TRUE(door && chimney);
    EXPECT_FALSE(chimney->ActiveSelf());
    EXPECT_EQ(chimney->Layer(), 5);  // "UI"
    EXPECT_NEAR(door->LocalEulerAngles().y, 90.0f, 1e-3f);

    auto* mover = root->GetComponent<Mover>();
    ASSERT_TRUE(mover);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->lane, Lane::Right);
    // Byte 128 scaled to 0..1 is about 0.502. Dividing by 256 would give 0.5 and miss the
    // tolerance.
    EXPECT_NEAR(mover->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(mover->tint.a, 1.0f);
    EXPECT_EQ(mover->target.Get(), door);
    // A component reference resolves to the component on the named node, not to the node.
    EXPECT_EQ(mover->buddy.Get(), door->GetComponent<Probe>());
    ASSERT_EQ(mover->targets.size(), 2u);
    // A list entry may point back at the node that carries the component, here the root itself.
    EXPECT_EQ(mover->targets[0].Get(), root);
    EXPECT_EQ(mover->targets[1].Get(), chimney);
    ASSERT_EQ(mover->slots.size(), 1u);
    EXPECT_EQ(mover->slots[0].marker.Get(), chimney);
    EXPECT_EQ(mover->slots[0].position, glm::vec3(1, 0, 2));
    EXPECT_EQ(mover->counts, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(mover->sprite);
    EXPECT_EQ(mover->sprite.Path(), "Image/Common/Dot");
    EXPECT_EQ(mover->sprite.Get(), resources.LoadSprite("Image/Common/Dot").get());  // one cached sprite
    ASSERT_TRUE(mover->spawn);
    EXPECT_EQ(mover->spawn->Name(), "01_Coin");

    // Prototypes never wake; the cache hands out the same template again.
    EXPECT_TRUE(journal.empty());
    // This compares the template objects themselves, not their content, so a second parse of the
    // same file would fail here.
    EXPECT_EQ(resources.LoadTemplate("Pattern/Test/House"), house);
}

TEST_F(TemplateLoadTest, WrittenTemplateReadsBackTheSame) {
    auto house = resources.LoadTemplate("Pattern/Test/House");
    ASSERT_TRUE(house);
    std::vector<AssetProblem> writeProblems;
    const std::string text = TemplateWriter::Write(*house->Root(), &resources, writeProblems);
    // The index is valid although the list should be empty: the message is built only on failure,
    // and then there is at least one entry.
    EXPECT_TRUE(writeProblems.empty()) << writeProblems[0].ToString();

    // Parse builds a second template from the text instead of asking the cache, so the checks
    // below look at newly read nodes and not at house again.
    auto again = Template::Parse(text, "Pattern/Test/House", "written", resources, problems);
    ASSERT_TRUE(again) << problems[0].ToString() << "\n" << text;
    const Node* root = again->Root();
    const auto* mover = root->GetComponent<Mover>();
    ASSERT_TRUE(mover);
    // Internal references must land on nodes of the new tree. The sprite and spawn checks further
    // down expect the opposite: the very same cached assets as in the first template.
    EXPECT_EQ(mover->target.Get(), root->Find("Door"));
    EXPECT_EQ(mover->buddy.Get(), root->Find("Door")->GetComponent<Probe>());
    EXPECT_EQ(mover->targets[1].Get(), root->Find("Chimney"));
    EXPECT_EQ(mover->slots[0].marker.Get(), root->Find("Chimney"));
    EXPECT_EQ(mover->lane, Lane::Right);
    EXPECT_EQ(mover->sprite.Get(), house->Root()->GetComponent<Mover>()->sprite.Get());
    EXPECT_EQ(mover->spawn.Get(), house->Root()->GetComponent<Mover>()->spawn.Get());
    EXPECT_FALSE(root->Find("Chimney")->ActiveSelf());
    EXPECT_NEAR(root->Find("Door")->LocalEulerAngles().y, 90.0f, 1e-3f);
    // Writing the copy gives the same text: nothing was lost or reinterpreted.
    EXPECT_EQ(TemplateWriter::Write(*root, &resources, writeProblems), text);
}

TEST_F(TemplateLoadTest, WriterReportsReferencesItCannotExpress) {
    Node* outside = Node::Create("Outside");
    Node* root = Node::Create("Root");
    auto* mover = root->AddComponent<Mover>();
    // The target is not below the node being written, so no path inside the template can name it.
    mover->target = outside;
    std::vector<AssetProblem> writeProblems;
    const std::string text = TemplateWriter::Write(*root, &resources, writeProblems);
    // Exactly one problem: the Mover's other references are empty, and an empty reference is
    // written without complaint.
    ASSERT_EQ(writeProblems.size(), 1u);
    // There is no /children part because the Mover sits on the written root.
    EXPECT_EQ(writeProblems[0].pointer, "/components/0/fields/target");
    EXPECT_NE(writeProblems[0].reason.find("outside"), std::string::npos);
}

TEST_F(TemplateLoadTest, NestedTemplatesApplyOverridesAndKeepTheirOwnReferences) {
    auto street = resources.LoadTemplate("Pattern/Test/Street");
    ASSERT_TRUE(street) << (problems.empty() ? "" : problems[0].ToString());
    const Node* root = street->Root();
    const Node* house1 = root->Find("House1");
    const Node* house2 = root->Find("House2");
    ASSERT_TRUE(house1 && house2);
    EXPECT_EQ(house1->LocalPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(house1->LocalScale(), glm::vec3(2.0f));  // from the nested template, not overridden

    // Both houses come from the same nested template, but the override to 7 reaches the first
    // alone; the second keeps the template's 1.
    EXPECT_EQ(house1->Find("Door")->GetComponent<Probe>()->value, 7);
    EXPECT_EQ(house2->Find("Door")->GetComponent<Probe>()->value, 1);
    // The first house's chimney is renamed and switched on, so it is found under its new name,
    // while the second still has the inactive Chimney.
    ASSERT_TRUE(house1->Find("Smokestack"));
    EXPECT_TRUE(house1->Find("Smokestack")->ActiveSelf());
    EXPECT_FALSE(house2->Find("Chimney")->ActiveSelf());

    // An override's reference names a node of the outer template; the untouched
    // instance's references point into that instance, not at the prototype.
    const auto* mover1 = house1->GetComponent<Mover>();
    const auto* mover2 = house2->GetComponent<Mover>();
    EXPECT_FLOAT_EQ(mover1->speed, 9.0f);
    EXPECT_EQ(mover1->target.Get(), root->Find("Lamp"));
    // Overriding speed and target leaves the component's other fields alone, so buddy still points
    // at the Door of this same instance.
    EXPECT_EQ(mover1->buddy.Get(), house1->Find("Door")->GetComponent<Probe>());
    EXPECT_EQ(mover2->target.Get(), house2->Find("Door"));
    EXPECT_EQ(mover2->slots[0].marker.Get(), house2->Find("Chimney"));

    // The cached house itself is unchanged.
    auto house = resources.LoadTemplate("Pattern/Test/House");
    EXPECT_EQ(house->Root()->Find("Door")->GetComponent<Probe>()->value, 1);
    EXPECT_TRUE(house->Root()->Find("Chimney"));
}

TEST_F(TemplateLoadTest, FolderLoadsInFileNameOrderAndSkipsOtherKinds) {
    auto items = resources.LoadAll<Template>("Pattern/Test/Item");
    std::vector<std::string> names;
    for (auto& t : items)
        names.push_back(t->Name());
    // Byte order of the names: '0' sorts before '_', so 10_Big precedes 1_Odd; the
    // table 03_Table is not a template.
    EXPECT_EQ(names, (std::vector<std::string>{"01_Coin", "02_Bomb", "10_Big", "1_Odd"}));
    EXPECT_EQ(items[1]->Root()->GetComponent<Probe>()->value, 2);
    EXPECT_TRUE(problems.empty());

    auto texts = resources.LoadAll<TextAsset>("Pattern/Test/Item");
    // As text, all the files count: the four templates and the table. The table is third because
    // '3' sorts after the '2' of 02_Bomb and before 10_Big.
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[2]->name, "03_Table");
    EXPECT_EQ(texts[2]->path, "Pattern/Test/Item/03_Table");
}

TEST_F(TemplateLoadTest, PathsDifferingInCaseFindTheSameFiles) {
    auto exact = resources.LoadTemplate("Pattern/Test/Item/01_Coin");
    auto folded = resources.LoadTemplate("pattern/test/item/01_coin");
    ASSERT_TRUE(exact);
    // Both spellings must share one cache entry; loading the file twice would give two different
    // templates.
    EXPECT_EQ(folded, exact);
    EXPECT_EQ(resources.LoadAll<Template>("Pattern/Test/item").size(), 4u);
    // The lower-case request does not change the path the template reports.
    EXPECT_EQ(exact->Path(), "Pattern/Test/Item/01_Coin");
}

TEST_F(TemplateLoadTest, TextAssetsAndMissingResources) {
    auto table = resources.LoadTextAsset("Data/EquipInfo");
    ASSERT_TRUE(table);
    EXPECT_NE(table->text.find("\"Boots\""), std::string::npos);
    auto language = resources.LoadTextAsset("Language/Language");
    ASSERT_TRUE(language);
    EXPECT_EQ(language->name, "Language");
    // The extensions are alternatives: House has a .json file, which is enough.
    EXPECT_TRUE(resources.LoadText("Pattern/Test/House", {".txt", ".json"}).has_value());

    std::string why;
    // LoadKind hands its reason back through the string, so a caller can tell an absent resource
    // from a refused path even though the sink hears nothing.
    EXPECT_FALSE(resources.LoadKind(AssetKind::Template, "Pattern/Test/Nothing", &why));
    EXPECT_EQ(why, "no such resource");
    EXPECT_FALSE(resources.LoadTextAsset("Nothing/At/All"));
    EXPECT_TRUE(resources.LoadAll<Template>("No/Such/Folder").empty());
    EXPECT_TRUE(problems.empty());  // missing resources are quiet
}

TEST_F(TemplateLoadTest, PathsLeavingTheAssetsFolderAreRefused) {
    // ../outside.json exists next to the assets folder: refusing it is not "missing".
    ASSERT_TRUE(std::filesystem::exists(FixtureRoot() / "outside.json"));
    // Besides climbing out, directly or after a valid folder, the list holds absolute paths,
    // doubled slashes, "." parts, backslashes and the empty path. Several would reach the existing
    // House if they were tidied up first, yet they are refused as written.
    for (const char* path : {"../outside", "Pattern/../../outside", "/etc/passwd", "Pattern//Test/House",
                             "./Pattern/Test/House", "Pattern/./Test/House", "Pattern\\Test\\House", ""}) {
        std::string why;
        EXPECT_FALSE(resources.LoadKind(AssetKind::Template, path, &why)) << path;
        // The exact reason matters: "no such resource" would mean the path had been looked up
        // instead of refused.
        EXPECT_EQ(why, "path outside the assets folder") << path;
        EXPECT_FALSE(resources.LoadText(path, {".json"})) << path;
    }
    EXPECT_TRUE(resources.LoadAll<Template>("..").empty());
    // This path leads back into the assets folder, where Data does hold a text asset, so an empty
    // result shows that ".." is refused wherever it ends up.
    EXPECT_TRUE(resources.LoadAll<TextAsset>("../assets/Data").empty());
}

TEST_F(TemplateLoadTest, SpritesDecodeOnceWithTheirSidecar) {
    auto dot = resources.LoadSprite("Image/Common/Dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->width, 2);
    EXPECT_EQ(dot->height, 2);
    // Two by two pixels with four bytes each make 16.
    ASSERT_EQ(dot->pixels.size(), 16u);
    // Rows from the top: red, green / blue, transparent white.
    EXPECT_EQ(std::vector<unsigned char>(dot->pixels.begin(), dot->pixels.begin() + 8),
              (std::vector<unsigned char>{255, 0, 0, 255, 0, 255, 0, 255}));
    // Index 15 is the alpha of the fourth pixel: 3 * 4 + 3.
    EXPECT_EQ(dot->pixels[15], 0);
    EXPECT_EQ(dot->rect, glm::vec4(0, 0, 2, 2));
    EXPECT_FLOAT_EQ(dot->pixelsPerUnit, 50.0f);
    EXPECT_EQ(dot->border, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(dot->pivot, glm::vec2(0, 1));
    EXPECT_EQ(resources.LoadSprite("Image/Common/Dot"), dot);

    // A file that exists but cannot be decoded is a problem, unlike a missing one, and it is
    // reported with its extension.
    EXPECT_FALSE(resources.LoadSprite("Broken/NotAPng"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "Broken/NotAPng.png");
}

TEST_F(TemplateLoadTest, FontsResolveToTheFontPathSetting) {
    // Without the setting there is no font. This failure must not be remembered, since the same
    // name has to succeed once the setting is made.
    EXPECT_FALSE(resources.Load<FontFile>("Font/Default"));
    resources.SetFontPath("/fonts/wqy-microhei.ttc");
    auto font = resources.Load<FontFile>("Font/Default");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->file, "/fonts/wqy-microhei.ttc");
}

TEST_F(TemplateLoadTest, EngineComponentsReadTheirOwnAndTheirBaseFields) {
    // The fixture registers just Mover and Probe. The engine's components have to be added before
    // Parse, or their type names would be unknown and the template would be rejected.
    RegisterEngineComponents(ComponentRegistry::Instance());
    auto t = Template::Parse(R"({"kind": "template", "components": [
            {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "isTrigger": true, "size": [2, 3, 4]}},
            {"type": "Animator", "fields": {"controller": "Anim/Runner", "speed": 0.5}}]})",
                             "Box", "Box.json", resources, problems);
    ASSERT_TRUE(t) << problems[0].ToString();
    // The checks run on a live copy, so the values have to survive both the parsing and the
    // copying.
    Node* copy = Instantiate(t);
    auto* box = copy->GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Size(), glm::vec3(2, 3, 4));
    EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
    EXPECT_TRUE(box->IsTrigger());
    auto* animator = copy->GetComponent<Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->ControllerPath(), "Anim/Runner");
    EXPECT_FLOAT_EQ(animator->Speed(), 0.5f);
}

struct BrokenCase {
    const char* path;
    // Empty when the problem concerns the document as a whole, as with a syntax error or a
    // duplicate key.
    const char* pointer;
    const char* reason;  // a part of the reason
};

// Each case gets a newly built fixture, so its problem list starts empty and entry 0 belongs to
// that case's file.
class BrokenTemplateTest : public TemplatesFixture, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenTemplateTest, IsReportedOnceWithPathAndReasonAndLoadsAsNone) {
    const BrokenCase& c = GetParam();
    EXPECT_FALSE(resources.LoadTemplate(c.path));
    ASSERT_FALSE(problems.empty());
    // This refers into problems, so it must not be used after the second load below, which could
    // grow the vector and move its entries.
    const AssetProblem& p = problems[0];
    EXPECT_EQ(p.file, std::string(c.path) + ".json");
    EXPECT_EQ(p.pointer, c.pointer);
    EXPECT_NE(p.reason.find(c.reason), std::string::npos) << p.ToString();

    // The count is compared with itself instead of with 1, because a single file may report
    // several problems.
    const size_t reported = problems.size();
    EXPECT_FALSE(resources.LoadTemplate(c.path));
    EXPECT_EQ(problems.size(), reported);  // once, not on every load
}

// Indices in the pointers count from zero: /children/1/components/0 is the first component of the
// second child. Some reasons list the known names, so registering another test component, adding a
// field to Probe or a value to Lane changes the expected text. SelfNest nests itself and must end
// in a report instead of endless loading.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenTemplateTest,
    ::testing::Values(BrokenCase{"Broken/BadJson", "", "line 1, column 34"},
                      BrokenCase{"Broken/DuplicateKey", "", "duplicate key 'name'"},
                      BrokenCase{"Broken/WrongType", "/children/1/components/0/fields/speed",
                                 "expected a number, found a string"},
                      BrokenCase{"Broken/UnknownComponent", "/components/0/type",
                                 "unknown component type 'Rigidbody' (known: Mover, Probe)"},
                      BrokenCase{"Broken/UnknownField", "/components/0/fields/valeu",
                                 "unknown field 'valeu' (known: value)"},
                      BrokenCase{"Broken/UnknownEnum", "/components/0/fields/lane",
                                 "unknown name 'Lft' (known: Left, Middle, Right)"},
                      BrokenCase{"Broken/DanglingNode", "/children/0/components/0/fields/targets/1",
                                 "no node 'A/Missing'"},
                      BrokenCase{"Broken/DanglingComponent", "/components/0/fields/buddy", "no Probe on '#'"},
                      BrokenCase{"Broken/DanglingAsset", "/components/0/fields/sprite", "no such resource"},
                      BrokenCase{"Broken/SelfNest", "/children/0/template", "reference cycle"},
                      BrokenCase{"Broken/BadOverride", "/children/0/overrides/0/path", "no node 'Window'"}));

TEST_F(TemplateLoadTest, ATemplateThatIsNotOneIsReportedWhenAskedForByName) {
    // The file is valid and loads as a text asset. Asking for it by name as a template is an
    // error, whereas a folder load passes over such files silently.
    EXPECT_FALSE(resources.LoadTemplate("Data/EquipInfo"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].reason.find("not a template"), std::string::npos);
}

TEST_F(TemplateLoadTest, ParseNeverThrowsOnTruncatedText) {
    // Every prefix of a good file is either the template or a reported problem.
    const std::string text = *resources.LoadText("Pattern/Test/House", {".json"});
    // The lengths are 0, 7, 14 and so on, so the empty text is tried as well, and the complete
    // text, which would parse, is left out.
    for (size_t n = 0; n < text.size(); n += 7) {
        // A new list for each prefix; otherwise one early problem would satisfy the check for all
        // later ones.
        std::vector<AssetProblem> found;
        EXPECT_FALSE(Template::Parse(text.substr(0, n), "House", "House.json", resources, found));
        EXPECT_FALSE(found.empty());
    }
}

}  // namespace
