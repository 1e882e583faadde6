// Controller and clip files: a bad file is refused with its name, the place and
// the reason, and loads as nothing; good files load from disk with their clips,
// through the default loader or the one the resource loader installs.
#include <string>
#include <vector>

#include "platform/anim/AnimationSettings.h"
#include "platform/core/Log.h"
#include "tests/platform/anim/AnimatorFixture.h"

using namespace engine;
using animtest::AnimatorTest;

namespace {

// Loads controllers and clips from JSON text and from fixture files, and checks that a failure
// reaches both the caller's error string and the error log. The two table tests feed bad text
// straight to the loaders while an ErrorLog listens. The later tests read from the fixtures
// folder, where a clip path is resolved relative to its controller. The last one goes through an
// Animator, which asks AnimationSettings for the controller, first with the default loader and
// then with one the test installs.
const std::string kFixtures = RUNNER_SOURCE_DIR "/tests/platform/anim/fixtures/";

// A one-layer controller around the given states, with an int P and a float F.
std::string WithStates(const std::string& states, const std::string& extra = "") {
    return R"({"parameters": [{"name": "P", "type": "int"}, {"name": "F", "type": "float"}],
      "layers": [{"name": "Base")" +
           extra + R"(, "stateMachine": {"states": [)" + states + "]}}]}";
}

// Collects error lines while alive.
struct ErrorLog {
    ErrorLog() {
        // The callback holds this object's address, so the capture must be removed before the
        // object goes; the destructor does that while lines still exists.
        Log::SetCapture([this](spdlog::level::level_enum level, const std::string& line) {
            // Lines of other levels are dropped, so the size of lines counts errors alone.
            if (level == spdlog::level::err) lines.push_back(line);
        });
    }
    ~ErrorLog() { Log::SetCapture(nullptr); }
    std::vector<std::string> lines;
};

}  // namespace

TEST(AnimationFileTest, ABadControllerIsRefusedWithThePlaceAndTheReason) {
    struct Case {
        // Owned strings, because WithStates returns temporaries that a plain pointer would
        // outlive.
        std::string text;
        std::string reason;
    };
    // Each reason is a piece of the message, often with the front of the path left off. The fourth
    // case has two mistakes, an unsupported parameter type and no layers, and expects the
    // parameter to be reported, so parameters are checked before the layer count.
    const Case cases[] = {
        {"{\"layers\": [", "parse error at line 1"},
        {"[]", "expected an object"},
        {R"({"layers": []})", "layers: a controller needs at least one layer"},
        {R"({"parameters": [{"name": "P", "type": "double"}], "layers": []})",
         "parameters[0].type: expected \"int\""},
        {WithStates(
             R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Nope", "mode": "If"}]}]})"),
         "layers[0].stateMachine.states[0].transitions[0].conditions[0].parameter: unknown parameter 'Nope'"},
        {WithStates(R"({"name": "A", "transitions": [{"to": "Z", "exitTime": 1}]})"),
         "layers[0].stateMachine.states[0].transitions[0].to: no state or state machine 'Z' in this layer"},
        {WithStates(
             R"({"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "P", "mode": "If"}]}]})"),
         "conditions[0].mode: an int or float takes Greater, Less, Equals or NotEqual"},
        {WithStates(R"({"name": "A", "transitions": [{"to": "A", "conditions": [
            {"parameter": "P", "mode": "Equals", "threshold": 2.5}]}]})"),
         "conditions[0].threshold: expected a whole number"},
        {WithStates(R"({"name": "A", "transitions": [{"to": "A"}]})"), "needs conditions or an exit time"},
        {WithStates(R"({"name": "A", "transitions": [{"to": "A", "exitTim": 1}]})"),
         "transitions[0]: unknown key 'exitTim'"},
        {WithStates(R"({"name": "A"}, {"name": "A"})"),
         "states[1].name: the name 'A' is used twice in this layer"},
        {WithStates(R"({"name": "A", "speedParameter": "P"})"),
         "states[0].speedParameter: a speed parameter must be a float"},
        {WithStates(R"({"name": "A", "behaviours": [{"type": "X", "list": [1]}]})"),
         "behaviours[0].list: a behaviour field is a number"},
        {WithStates(R"({"name": "A"})", R"(, "weight": 2)"), "layers[0].weight: must lie in [0, 1]"},
        {WithStates(R"({"name": "A", "clip": "Anim/run.json"})"),
         "states[0].clip: clip 'Anim/run.json' named, but no clip loader was given"},
        {WithStates(
             R"({"name": "A", "clip": {"length": 1, "curves": [{"path": "Hips", "position": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]}})"),
         "states[0].clip.curves[0].position[1]: key times must not decrease"},
        {WithStates(
             R"({"name": "A", "clip": {"length": 1, "curves": [{"path": "Hips", "rotation": [[0, 0, 0]]}]}})"),
         "curves[0].rotation[0]: expected [time, 3 values]"},
        {R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "A"}],
            "stateMachines": [{"name": "M", "states": [{"name": "B"}], "entryTransitions": [{"to": "A"}]}]}}]})",
         "stateMachines[0].entryTransitions[0].to: an entry transition must lead into its own state machine"},
        {R"({"layers": [{"name": "Base", "stateMachine": {"states": [{"name": "A"}],
            "stateMachines": [{"name": "M"}]}}]})",
         "stateMachines[0]: a state machine needs at least one state"},
    };
    for (const Case& c : cases) {
        // A fresh log for each case, so that the count below belongs to this load alone.
        ErrorLog log;
        std::string error;
        // The empty third argument is the clip loader. The case that names 'Anim/run.json' depends
        // on it being empty, while clips written inline need no loader.
        EXPECT_EQ(AnimatorController::LoadFromText(c.text, "Anim/bad.json", {}, &error), nullptr) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
        // Stops here on a wrong count, since the next check reads lines[0].
        ASSERT_EQ(log.lines.size(), 1u) << c.reason;
        // The log line must carry the complete error text, not just the reason, behind the name
        // passed to the loader.
        EXPECT_NE(log.lines[0].find("animator controller 'Anim/bad.json' not loaded: " + error),
                  std::string::npos)
            << log.lines[0];
    }
}

TEST(AnimationFileTest, ABadClipIsRefusedWithThePlaceAndTheReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Giving both rotation keys is refused even when their lists are empty, so their presence is
    // what counts. An all-zero quaternion describes no rotation. The scale key at 1.5 lies beyond
    // a clip of length 1.
    const Case cases[] = {
        {R"({"length": 0})", "length: must be above 0"},
        {R"({"length": 1, "curves": [{"path": "A", "rotation": [], "rotationQuat": []}]})",
         "curves[0]: give either 'rotation' (Euler) or 'rotationQuat', not both"},
        {R"({"length": 1, "curves": [{"path": "A", "rotationQuat": [[0, 0, 0, 0, 0]]}]})",
         "curves[0].rotationQuat: a rotation key of zero length"},
        {R"({"length": 1, "curves": [{"path": "A"}, {"path": "A"}]})",
         "curves[1]: a second curve for bone 'A'"},
        {R"({"length": 1, "curves": [{"path": "A", "scale": [[1.5, 1, 1, 1]]}]})",
         "curves[0].scale[0]: key time outside the clip's length"},
        {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0]: missing 'function'"},
    };
    for (const Case& c : cases) {
        ErrorLog log;
        std::string error;
        EXPECT_EQ(AnimationClip::LoadFromText(c.text, "Anim/bad_clip.json", &error), nullptr) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << "got: " << error;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("animation clip 'Anim/bad_clip.json' not loaded"), std::string::npos);
    }
}

TEST(AnimationFileTest, ControllerFilesLoadTheirClipsFromBesideThem) {
    auto c = AnimatorController::LoadFromFile(kFixtures + "character.json");
    ASSERT_TRUE(c);
    const int run = c->FindState(0, NameHash("Run"));
    // The result indexes States() below, so a state that was not found must stop the test here.
    ASSERT_GE(run, 0);
    ASSERT_TRUE(c->States()[run].clip);
    EXPECT_FLOAT_EQ(c->States()[run].clip->Length(), 0.5f);
    EXPECT_TRUE(c->States()[run].loop);
    // Exact equality: the whole controller animates one bone.
    EXPECT_EQ(c->BonePaths(), std::vector<std::string>{"Hips"});

    std::string error;
    ErrorLog log;
    // One clip that cannot be opened refuses the whole controller, and the message gives the
    // clip's path as 'clips/missing.json' together with the state that names it.
    EXPECT_EQ(AnimatorController::LoadFromFile(kFixtures + "missing_clip.json", &error), nullptr);
    EXPECT_NE(error.find("states[0].clip: cannot open the clip file 'clips/missing.json'"), std::string::npos)
        << error;
    EXPECT_EQ(AnimatorController::LoadFromFile(kFixtures + "nowhere.json", &error), nullptr);
    // The same string still held the previous message, so exact equality also shows that a failed
    // load replaces the text instead of adding to it.
    EXPECT_EQ(error, "cannot open the file");
    // Two failed loads, one error line each: the missing clip adds no line of its own.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(AnimatorTest, AnAnimatorGivenAPathPlaysOrStaysHarmlesslyEmpty) {
    // The bone exists before the controller is set, so the clip's curve has a node to move.
    Node* hips = Node::Create("Hips", character);
    animator->SetControllerPath(kFixtures + "character.json");
    ASSERT_NE(animator->Controller(), nullptr);
    // Kept in the fixture's member as well, because the loader installed further down hands this
    // same controller out again after the animator has dropped it.
    controller = AnimationSettings::Current().LoadController(kFixtures + "character.json");
    EXPECT_EQ(controller.get(), animator->Controller());  // read once, shared
    // Nothing has set the parameter yet, so 12 is the value it starts with.
    EXPECT_EQ(animator->GetInteger("AniStatus"), 12);
    // The first frame enters the starting state; the parameter change after it then causes a real
    // transition.
    Frames(1);
    animator->SetInteger("AniStatus", 1);
    Frames(10);
    EXPECT_EQ(Current(), "Run");
    // The state's name alone would not prove posing; the raised bone shows that the clip was
    // sampled too.
    EXPECT_GT(hips->LocalPosition().y, 1.0f);

    // A path that does not load leaves the animator empty, and nothing it is asked breaks.
    ErrorLog log;
    animator->SetControllerPath(kFixtures + "missing_clip.json");
    EXPECT_EQ(animator->Controller(), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
    // Setting, playing and querying are each tried without a controller: writes do nothing
    // harmful, Play reports false and the state info is marked invalid.
    animator->SetInteger("AniStatus", 1);
    EXPECT_FALSE(animator->Play("Run"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).valid);
    EXPECT_FALSE(animator->IsInTransition(0));
    Frames(3);

    // The resource loader's lookup takes over once installed.
    std::vector<std::string> asked;
    AnimationSettings::Current().controllerLoader = [&](std::string_view path) {
        asked.emplace_back(path);
        return controller;
    };
    animator->SetControllerPath("Anim/Player");
    // Asked once, with the path exactly as given: no folder or file ending is added for an
    // installed loader.
    EXPECT_EQ(asked, std::vector<std::string>{"Anim/Player"});
    EXPECT_EQ(animator->Controller(), controller.get());
}
