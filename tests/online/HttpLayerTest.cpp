// The request layer: reply decoding, HttpManager and HttpRequest against the real
// game server, the singleton component, the list tables and the query strings.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "online/HttpManager.h"
#include "online/HttpQueryString.h"
#include "online/HttpRequest.h"
#include "online/JsonHelper.h"
#include "online/ServerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "tests/harness/TempFolder.h"
#include "tests/platform/net/support/FaultProxy.h"
#include "tests/online/support/Frames.h"
#include "tests/platform/net/support/RunnerServerProcess.h"

using namespace Zentra;
using engine::test::TempFolder;
using net_test::FaultProxy;
using online_test::RunFramesUntil;
using net_test::RunnerServerProcess;

namespace {

// What one pair of callbacks leaves behind. The called flag tells a reply still on its way from a
// failed one, since ok is false in both cases; server tests run frames until it turns true and
// only then read the rest. On success data holds the payload, on failure code and text hold the
// reason.
struct Outcome {
    bool called = false;
    bool ok = false;
    std::string data;
    int code = 0;
    std::string text;
};

// Builds the success callback for an Outcome. It keeps a reference, so the Outcome must outlive
// the request. Text is stored as it is; other payloads go through std::to_string, which has no
// overload for strings, hence the if constexpr. An int payload of 42 is stored as "42".
template <class T>
HttpManager::Ok<T> OkInto(Outcome& o) {
    return [&o](const T& v) {
        o.called = true;
        o.ok = true;
        if constexpr (std::is_same_v<T, std::string>)
            o.data = v;
        else
            o.data = std::to_string(v);
    };
}
// The failure half, under the same lifetime rule. It leaves ok and data untouched, so each request
// needs a fresh Outcome.
HttpManager::Fail FailInto(Outcome& o) {
    return [&o](int code, const std::string& text) {
        o.called = true;
        o.code = code;
        o.text = text;
    };
}

// Feeds bodies straight into HandleCallBack, so each rule of the decoding is pinned without a
// server.
TEST(HttpReplyTest, HandleCallBackDecodesEveryKindOfOutcome) {
    engine::Engine engine;
    struct Case {
        const char* name;
        int errCode;
        const char* body;
        bool ok;
        const char* data;  // the payload on ok
        int code;          // the code on fail
        const char* textStarts;
    };
    // With errCode 0 the body decides: err 0 with fitting data succeeds, and a nonzero err is
    // passed on as the code. When the data of such an error is not text, the whole body becomes
    // the text, as in the err 7 case. A body that cannot be decoded and a network error both give
    // -1, and only the text tells them apart.
    const Case cases[] = {
        {"text payload", 0, R"({"err":0,"data":"saved"})", true, "saved", 0, ""},
        {"server error code", 0, R"({"err":3,"data":"no such race"})", false, "", 3, "no such race"},
        {"error envelope of a 500", 0, R"({"err":500,"data":"internal error"})", false, "", 500,
         "internal error"},
        {"error whose data is no text", 0, R"({"err":7,"data":{"a":1}})", false, "", 7, R"({"err":7)"},
        {"html page", 0, "<html><body>502 Bad Gateway</body></html>", false, "", -1,
         "parse json fail:<html>"},
        {"object without err", 0, R"({"data":"x"})", false, "", -1, "parse json fail:"},
        {"payload of the wrong type", 0, R"({"err":0,"data":{"x":1}})", false, "", -1, "parse json fail:"},
        {"network error", -1, "Couldn't connect to server", false, "", -1, "Couldn't connect"},
    };
    for (const Case& c : cases) {
        Outcome o;
        HttpManager::HandleCallBack<std::string>(c.errCode, c.body, OkInto<std::string>(o), FailInto(o));
        ASSERT_TRUE(o.called) << c.name;
        EXPECT_EQ(o.ok, c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(o.data, c.data) << c.name;
        } else {
            EXPECT_EQ(o.code, c.code) << c.name;
            // Only the start is compared, because the parse failure text goes on with the body it
            // could not read. An empty textStarts accepts any text.
            EXPECT_TRUE(o.text.starts_with(c.textStarts)) << c.name << ": " << o.text;
        }
    }
    // An integer payload, and a missing fail callback that simply drops the failure.
    Outcome number;
    HttpManager::HandleCallBack<int>(0, R"({"err":0,"data":42})", OkInto<int>(number), FailInto(number));
    EXPECT_EQ(number.data, "42");
    HttpManager::HandleCallBack<int>(0, "garbage", OkInto<int>(number), nullptr);
}

// One server process serves the whole suite, while each test gets its own engine. Records
// therefore outlive a single test, and the tests that need an unknown player use ids that no test
// here saves.
class HttpLayerServerTest : public ::testing::Test {
  protected:
    // The folder comes first because the server is given its path.
    static void SetUpTestSuite() {
        dir_ = new TempFolder();
        server_ = new RunnerServerProcess(dir_->Path().string());
        ASSERT_TRUE(server_->Start());
    }
    // Reverse order of the set-up: the server goes before the folder it was given.
    static void TearDownTestSuite() {
        delete server_;
        delete dir_;
    }
    // Runs once engine_ exists, so the address is set anew with each test's own engine in place.
    void SetUp() override { ASSERT_TRUE(ServerSettings::Current().Set(server_->BaseUrl(), "ZentraRunner")); }

    engine::Engine engine_;
    static TempFolder* dir_;
    static RunnerServerProcess* server_;
};
TempFolder* HttpLayerServerTest::dir_ = nullptr;
RunnerServerProcess* HttpLayerServerTest::server_ = nullptr;

// Three requests are in flight together, each with its own Outcome, and one wait covers them all.
TEST_F(HttpLayerServerTest, ManagerCallsReadErrWhateverTheHttpStatus) {
    const ServerSettings& s = ServerSettings::Current();
    Outcome uuid;
    HttpManager::Get<std::string>(s.Url("/runner/uuid.php"), OkInto<std::string>(uuid), FailInto(uuid));
    Outcome unknownPlayer;
    engine::HttpForm load;
    load.AddField("uid", "nobodyhere02");
    HttpManager::Post<std::string>(s.Url("/runner/load.php"), load, OkInto<std::string>(unknownPlayer),
                                   FailInto(unknownPlayer), 10);
    // A bad signature: HTTP 403 with the envelope {"err":403,...}.
    Outcome refused;
    engine::HttpForm save;
    save.AddField("uid", "nobodyhere02");
    save.AddField("pwd", std::string(32, '0'));
    save.AddField("data", online_test::RecordText(2, 0));
    HttpManager::Post<std::string>(s.Url("/runner/save.php"), save, OkInto<std::string>(refused),
                                   FailInto(refused), 10);
    ASSERT_TRUE(RunFramesUntil(
        engine_, [&] { return uuid.called && unknownPlayer.called && refused.called; }, 600));

    EXPECT_TRUE(uuid.ok);
    EXPECT_EQ(uuid.data.size(), 12u) << uuid.data;
    EXPECT_FALSE(unknownPlayer.ok);
    // The server's own codes, 404 here and 403 below, reach the caller instead of the -1 of a
    // network or parse error, so a caller can tell a refusal from a lost connection.
    EXPECT_EQ(unknownPlayer.code, 404);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.code, 403);
    EXPECT_FALSE(refused.text.empty());
}

// The proxy closes the connection, so no envelope arrives. Only the end of the text is pinned: the
// address is appended after the transport's own words.
TEST_F(HttpLayerServerTest, NetworkErrorOfAPostNamesTheAddress) {
    FaultProxy closing;
    closing.SetMode(FaultProxy::Mode::Close);
    const std::string url = closing.BaseUrl() + "/runner/save.php";
    Outcome o;
    HttpManager::Post<std::string>(url, engine::HttpForm{}, OkInto<std::string>(o), FailInto(o), 5);
    ASSERT_TRUE(RunFramesUntil(
        engine_, [&] { return o.called; }, 600));
    EXPECT_EQ(o.code, -1);
    EXPECT_TRUE(o.text.ends_with("  uri ===>" + url)) << o.text;
}

// A component whose step waits on requests, as game code does.
class Asker : public engine::Component {
  public:
    const char* TypeName() const override { return "Asker"; }
    // The request is taken by value, yet the caller reads the result from its own object: copies
    // share one state. The two pointers are plain, so what they point to must live until the step
    // finishes or is stopped.
    engine::Routine Ask(HttpRequest<std::string> request, std::vector<HttpStatus>* seen, bool* done) {
        seen->push_back(request.status());
        auto step = request.Send();
        seen->push_back(request.status());  // not started before it is awaited
        co_await std::move(step);
        seen->push_back(request.status());
        *done = true;
    }
};

TEST_F(HttpLayerServerTest, RequestStepCompletesWithResultOrErrorCode) {
    FaultProxy garbage;
    garbage.SetMode(FaultProxy::Mode::Garbage);
    struct Case {
        const char* name;
        std::string url;
        HttpMethod method;
        bool success;
        int code;
        const char* infoStarts;
    };
    // The last two cases both end in -1: one gets a reply that is not JSON, the other gets no
    // reply at all. An empty infoStarts matches any text, so those cases rely on the checks after
    // the run.
    const Case cases[] = {
        {"new id", ServerSettings::Current().Url("/runner/uuid.php"), HttpMethod::Get, true, 0, ""},
        {"record of nobody", ServerSettings::Current().Url("/runner/load.php"), HttpMethod::Post, false, 404,
         ""},
        {"not json", garbage.BaseUrl() + "/runner/load.php", HttpMethod::Post, false, -1, "parse json fail:"},
        {"network", "http://127.0.0.1:1/runner/load.php", HttpMethod::Post, false, -1, ""},
    };
    engine::Node* node = engine::Node::Create("asker");
    Asker* asker = node->AddComponent<Asker>();
    for (const Case& c : cases) {
        HttpRequest<std::string> request(c.url, c.method);
        request.formData().AddField("uid", "nobodyhere03");
        request.timeout = 5;
        std::vector<HttpStatus> seen;
        bool done = false;
        // The step writes into seen and done of this round, which is why the round waits for done
        // before it goes on.
        asker->StartCoroutine(asker->Ask(request, &seen, &done));
        ASSERT_TRUE(RunFramesUntil(
            engine_, [&] { return done; }, 600))
            << c.name;
        EXPECT_EQ(seen.front(), HttpStatus::Ready) << c.name;
        // Completed means finished, not successful: the failing cases reach it too, and isSuccess
        // tells the two apart.
        EXPECT_EQ(seen.back(), HttpStatus::Completed) << c.name;
        EXPECT_EQ(request.isSuccess(), c.success) << c.name;
        EXPECT_EQ(request.errorCode(), c.code) << c.name;
        EXPECT_TRUE(request.errorInfo().starts_with(c.infoStarts)) << c.name << ": " << request.errorInfo();
        if (c.success) {
            EXPECT_EQ(request.result().size(), 12u) << c.name;
        } else {
            EXPECT_FALSE(request.errorInfo().empty()) << c.name;
        }
    }
}

TEST_F(HttpLayerServerTest, RequestOutlivesItsStoppedStep) {
    // The waiting component goes while its request is in flight: the reply lands
    // in the shared state, and nothing is touched that is gone.
    engine::Node* node = engine::Node::Create("asker");
    Asker* asker = node->AddComponent<Asker>();
    HttpRequest<std::string> request(ServerSettings::Current().Url("/runner/uuid.php"), HttpMethod::Get);
    std::vector<HttpStatus> seen;
    bool done = false;
    asker->StartCoroutine(asker->Ask(request, &seen, &done));
    // Lets a frame pass with the step waiting, before its node is destroyed.
    engine_.RunFrame(online_test::kFrame);
    engine_.Destroy(node);
    // Waits on the request's status, because done can no longer be set once the step is stopped.
    ASSERT_TRUE(RunFramesUntil(
        engine_, [&] { return request.status() == HttpStatus::Completed; }, 600));
    EXPECT_FALSE(done);
    EXPECT_TRUE(request.isSuccess());
}

// The names listed in RUNNER_FIELDS become the form keys, in that order.
struct SaveArgs {
    std::string uid;
    int count = 0;
    unsigned big = 0;
    RUNNER_FIELDS(uid, count, big);
};

TEST(HttpRequestTest, PostRequestTakesTheArgumentsFieldsAsFormFields) {
    // The values probe the number formatting: a negative int, and an unsigned above 2147483647
    // that would come out as -294967296 if it passed through a signed 32-bit int.
    const SaveArgs args{"u1", -3, 4000000000u};
    auto request = HttpManager::MakePostRequest<std::string>("http://x/runner/record.php", args);
    EXPECT_EQ(request.method, HttpMethod::Post);
    EXPECT_EQ(request.status(), HttpStatus::Ready);
    EXPECT_EQ(request.timeout, 0);
    EXPECT_EQ(request.formData().Encode(), "uid=u1&count=-3&big=4000000000");
    // Without arguments the form stays empty.
    EXPECT_TRUE(HttpManager::MakePostRequest<std::string>("http://x").formData().Empty());
}

TEST(HttpQueryStringTest, FieldsInInsertionOrderWithoutEscaping) {
    HttpQueryString none("http://h/p");
    // With no fields there is no question mark either.
    EXPECT_EQ(none.ToString(), "http://h/p");
    HttpQueryString two("http://h/p");
    EXPECT_TRUE(two.AddField("x", "1"));
    EXPECT_TRUE(two.AddField("y", "2"));
    // The refused second value changes nothing: x is still 1 in the string below.
    EXPECT_FALSE(two.AddField("x", "3")) << "a key may be added once";
    EXPECT_EQ(two.ToString(), "http://h/p?x=1&y=2");
    HttpQueryString raw("b");
    // The space and the ampersand go in as they are, so a value that needs escaping must be
    // escaped by the caller.
    raw.AddField("k", "a b&c");
    EXPECT_EQ(raw.ToString(), "b?k=a b&c");
}

struct Row {
    int id = 0;
    std::string name;
    RUNNER_FIELDS(id, name);
};

// Lists travel as an object with an Items array. FixJson wraps a bare array into that form so that
// FromJson can read it.
TEST(JsonHelperTest, ListTables) {
    engine::Engine engine;
    EXPECT_TRUE(JsonHelper::FromJson<Row>(R"({"Items":[]})").empty());
    const std::vector<Row> rows{{1, "a"}, {2, "中"}};
    const std::string text = JsonHelper::ToJson(rows);
    EXPECT_EQ(text, R"({"Items":[{"id":1,"name":"a"},{"id":2,"name":"中"}]})");
    const auto back = JsonHelper::FromJson<Row>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].name, "中");
    EXPECT_EQ(JsonHelper::FromJson<Row>(JsonHelper::ToJson(rows, true)).size(), 2u);
    EXPECT_EQ(JsonHelper::FixJson(R"([{"id":5}])"), R"({"Items":[{"id":5}]})");
    EXPECT_EQ(JsonHelper::FromJson<Row>(JsonHelper::FixJson(R"([{"id":5}])"))[0].id, 5);
    // One field of the wrong type empties the whole list, and so does unreadable text. An empty
    // result alone does not tell a broken table from an empty one.
    EXPECT_TRUE(JsonHelper::FromJson<Row>(R"({"Items":[{"id":"x"}]})").empty());
    EXPECT_TRUE(JsonHelper::FromJson<Row>("not json").empty());
}

TEST(SingletonBaseTest, OneInstancePerContextInThePersistentScene) {
    std::vector<std::string> warnings;
    // The capture keeps a reference to warnings, so it is taken off again at the end of the test,
    // before the vector goes.
    engine::Log::SetCapture([&](spdlog::level::level_enum level, const std::string& line) {
        if (level == spdlog::level::warn) warnings.push_back(line);
    });
    {
        engine::Engine engine;
        // The first call creates the component on a node of its own; later calls return the same
        // one.
        HttpManager* first = HttpManager::instance();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(HttpManager::instance(), first);
        EXPECT_EQ(first->GetNode()->Name(), "HttpManager");
        EXPECT_EQ(first->GetNode()->GetScene(), &engine.Scenes().PersistentScene());

        // Another one made by hand destroys its own node and leaves the flag alone.
        engine::Node* other = engine::Node::Create("Impostor");
        other->AddComponent<HttpManager>();
        // The frame gives the extra node's destruction time to take effect before the lookup.
        engine.RunFrame(online_test::kFrame);
        EXPECT_EQ(engine.Scenes().Find("Impostor"), nullptr);
        EXPECT_FALSE(HttpManager::applicationIsQuitting());
        EXPECT_EQ(HttpManager::instance(), first);
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.back().find("instance is not mine! destroy Impostor"), std::string::npos);

        // Once the registered one is gone, the context is going away.
        engine.DestroyImmediate(first->GetNode());
        EXPECT_TRUE(HttpManager::applicationIsQuitting());
        // After that, instance() returns null and logs a warning instead of creating a new one, so
        // callers must expect null during shutdown.
        EXPECT_EQ(HttpManager::instance(), nullptr);
        EXPECT_NE(warnings.back().find("applition is quitting"), std::string::npos);
    }
    {
        engine::Engine fresh;  // a new context starts from nothing
        // The quitting flag set in the block above does not carry over to a new engine.
        EXPECT_FALSE(HttpManager::applicationIsQuitting());
        EXPECT_NE(HttpManager::instance(), nullptr);
    }
    engine::Log::SetCapture(nullptr);
}

}  // namespace
