// The pattern tool: sketch lines into lane triples (labels, blanks, numbers
// that do not parse, short lines), triples into items in the lanes' centres
// from the looks' numbers, and the game's own sketches into exactly the
// section patterns the racers collide with.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/data/Resources.h"
#include "race/RaceItemLook.h"
#include "race/TrackItem.h"
#include "race/TrackPatternBuilder.h"
#include "tests/race/RaceSceneFixture.h"

using namespace race_test;

namespace {

// Binary mode hands the parser the file's own line ends. A file that can't be opened reads as "",
// which ImportData accepts with no rows, so a missing sketch shows at the row count and not at the
// import.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// The first field of a line is its label and never reaches the row; the three after it are the
// lanes. "b 4 x 6" gives {4, 0, 6}, as a lane that doesn't parse counts as 0, and a field after
// the third lane is dropped.
TEST_F(RaceSceneTest, SketchLinesBecomeLaneTriples) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<std::array<int, 3>> rows;
    } cases[] = {
        {"0\t0\t5\t-1\n", true, {{0, 5, -1}}},
        {"a\t1\t2\t3\r\n\n   \nb\t4\tx\t6\n", true, {{1, 2, 3}, {4, 0, 6}}},  // blank lines are no rows
        {"  7\t1\t0\t1  \n8\t0\t0\t0\textra", true, {{1, 0, 1}, {0, 0, 0}}},
        {"", true, {}},
        {"0\t1\t2\n", false, {}},  // a label and two lanes only
    };
    for (const Case& c : cases) {
        TrackPatternBuilder b;
        b.rawData = c.text;
        EXPECT_EQ(b.ImportData(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(b.data, c.rows) << c.text;
        }
    }
}

// The row's index becomes z and the lane becomes x: the 5 stands in row 1, middle lane, so its pad
// lies at z 1, x 0. Neither 0 nor -1 places anything.
TEST_F(RaceSceneTest, ARowOfZeroFiveAndMinusOneGivesOnePadUpInTheMiddleLane) {
    TrackPatternBuilder b;
    b.rawData = "0\t0\t0\t0\n1\t0\t5\t-1\n2\t0\t0\t99\n";
    ASSERT_TRUE(b.ImportData());
    const std::vector<RaceItemData> items = b.BuildPattern();
    ASSERT_EQ(items.size(), 1u);  // 99 is no look's number
    EXPECT_EQ(items[0].kind, RaceItemKind::AcceleratorUp);
    EXPECT_EQ(items[0].model, "PadUp");
    EXPECT_FLOAT_EQ(items[0].x, 0.0f);
    EXPECT_FLOAT_EQ(items[0].z, 1.0f);
    EXPECT_FLOAT_EQ(items[0].value, 0.2f);
    EXPECT_GE(b.dictPrefabs.size(), 13u);
}

TEST_F(RaceSceneTest, TheGamesSketchesBuildExactlyTheShippedSectionPatterns) {
    const std::filesystem::path sketches = std::filesystem::path(RUNNER_SOURCE_DIR) / "tools" / "race-track";
    const RaceTrackLibrary& lib = track->Library();
    // With no patterns the loop below would compare nothing and still pass.
    ASSERT_FALSE(lib.Patterns().empty());
    for (const TrackPatternData& p : lib.Patterns()) {
        TrackPatternBuilder b;
        b.rawData = ReadText(sketches / (p.name + ".txt"));
        ASSERT_TRUE(b.ImportData()) << p.name;
        EXPECT_EQ(b.data.size(), 64u) << p.name << ": one row per unit of the section";
        const std::vector<RaceItemData> built = b.BuildPattern();
        // Fatal, because the loop indexes both lists by the same i. Items must also come out in
        // the same order as in the library.
        ASSERT_EQ(built.size(), p.items.size()) << p.name;
        for (size_t i = 0; i < built.size(); ++i) {
            const RaceItemData& a = built[i];
            const RaceItemData& e = p.items[i];
            const std::string at = p.name + " item " + std::to_string(i);
            EXPECT_EQ(a.kind, e.kind) << at;
            EXPECT_EQ(a.name, e.name) << at;
            EXPECT_EQ(a.model, e.model) << at;
            // Floats are compared exactly from here on, so a rounding difference between tool and
            // library counts as a mismatch.
            EXPECT_EQ(a.x, e.x) << at;
            EXPECT_EQ(a.y, e.y) << at;
            EXPECT_EQ(a.z, e.z) << at;
            EXPECT_EQ(a.sx, e.sx) << at;
            EXPECT_EQ(a.sy, e.sy) << at;
            EXPECT_EQ(a.sz, e.sz) << at;
            EXPECT_EQ(a.value, e.value) << at;
            EXPECT_EQ(a.minX, e.minX) << at;
            EXPECT_EQ(a.maxX, e.maxX) << at;
            EXPECT_EQ(a.speed, e.speed) << at;
            EXPECT_EQ(a.startDir, e.startDir) << at;
        }
    }
}

TEST_F(RaceSceneTest, ATrackItemPlacesItsLookAtItsOffset) {
    auto* placer = root->AddComponent<TrackItem>();
    // Build gives null while no item is set; once one is, the look hangs under the placer's own
    // node, with the offset as its local position.
    EXPECT_EQ(placer->Build(), nullptr) << "nothing to place";
    placer->item = engine::AssetRef<engine::Template>(
        "Pattern/Race/Item/03_Wall", engine::Resources::Instance().LoadTemplate("Pattern/Race/Item/03_Wall"));
    placer->offset = {1.5f, 0.0f, 7.0f};
    Node* look = placer->Build();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->Parent(), root);
    EXPECT_EQ(look->LocalPosition(), glm::vec3(1.5f, 0.0f, 7.0f));
    EXPECT_NE(look->GetComponent<RaceItemLook>(), nullptr);
}
