// The browser build served by runner-server --web-root: the files, their types,
// compressed copies, revalidation, and that the endpoints stay as they were.
#include <fstream>
#include <stdexcept>

#include "server/StaticSite.h"
#include "tests/server/support/ServerFixture.h"
#include "tests/server/support/TempDir.h"

namespace runner::server {
namespace {

// Creates missing parent folders first, as img/a.png needs. Binary mode keeps the bytes exactly as
// given, and the temporary stream closes at the end of the statement, so the file is complete when
// the function returns.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

class StaticSiteTest : public test::ServerTest {
  protected:
    void SetUp() override {
        test::ServerTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be checked
        // here before a server is started.
        if (IsSkipped()) return;
        Write(site_.path() / "index.html", "<!doctype html><title>Runner</title>");
        // The length of 8 is given because the literal contains zero bytes and would otherwise end
        // at the first one. With the 4000 letters the file has 4008 bytes, the size the encoding
        // test expects.
        Write(site_.path() / "index.wasm", std::string("\0asm\1\0\0\0", 8) + std::string(4000, 'w'));
        // The compressed copies hold plain words instead of real compressed data, so a body shows
        // at once which file was sent.
        Write(site_.path() / "index.wasm.br", "brotli-bytes");
        Write(site_.path() / "index.wasm.gz", "gzip-bytes");
        Write(site_.path() / "index.js", "var Module;");
        // A compressed copy whose original is absent; neither name may be served.
        Write(site_.path() / "orphan.js.br", "no original");
        Write(site_.path() / "img" / "a.png", "png");
        ServerConfig config = BaseConfig();
        config.webRoot = site_.path().string();
        // Started only after the files are written, because the web root is already checked when a
        // server is constructed.
        web_ = Start(config);
    }

    httplib::Result Fetch(const std::string& path, const httplib::Headers& headers = {}) {
        auto client = test::Client(web_->port());
        // Keeps the body as it was sent; decoding would fail on the made-up compressed copies and
        // hide which one was chosen.
        client.set_decompress(false);
        return client.Get(path.c_str(), headers);
    }

    // Declared before web_ and so destroyed after it: the server is gone before the folder object
    // it reads from.
    test::TempDir site_;
    std::unique_ptr<GameServer> web_;
};

TEST_P(StaticSiteTest, FilesComeWithTheirTypesAndRevalidation) {
    const struct {
        const char* path;
        const char* type;
    } cases[] = {
        {"/", "text/html; charset=utf-8"},
        {"/index.html", "text/html; charset=utf-8"},
        {"/index.js", "text/javascript; charset=utf-8"},
        {"/index.wasm", "application/wasm"},
        {"/img/a.png", "image/png"},
    };
    for (const auto& c : cases) {
        auto reply = Fetch(c.path);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, 200) << c.path;
        EXPECT_EQ(reply->get_header_value("Content-Type"), c.type) << c.path;
        // no-cache lets the browser keep a copy but makes it ask again before each use, which is
        // what the ETag request below plays through.
        EXPECT_EQ(reply->get_header_value("Cache-Control"), "no-cache") << c.path;
        EXPECT_FALSE(reply->get_header_value("X-Request-Id").empty()) << c.path;
        const std::string etag = reply->get_header_value("ETag");
        ASSERT_FALSE(etag.empty()) << c.path;
        // The browser's copy is still current: no body.
        auto again = Fetch(c.path, {{"If-None-Match", etag}});
        ASSERT_TRUE(again) << c.path;
        EXPECT_EQ(again->status, 304) << c.path;
        EXPECT_TRUE(again->body.empty()) << c.path;
    }
    EXPECT_EQ(Fetch("/")->body, "<!doctype html><title>Runner</title>");
    // A tag that does not match brings the whole file again with status 200.
    EXPECT_EQ(Fetch("/", {{"If-None-Match", "\"stale\""}})->status, 200);
}

TEST_P(StaticSiteTest, TheEncodingIsTheBestTheBrowserAccepts) {
    // A null body stands for the uncompressed original, checked by its size. In the third row q=0
    // rules out br, so gzip wins although its own weight is only 0.5.
    const struct {
        const char* accept;
        const char* encoding;
        const char* body;
    } cases[] = {
        {"gzip, deflate, br", "br", "brotli-bytes"},
        {"gzip", "gzip", "gzip-bytes"},
        {"br;q=0, gzip;q=0.5", "gzip", "gzip-bytes"},
        {"identity", "", nullptr},
        {"", "", nullptr},
    };
    std::set<std::string> etags;
    for (const auto& c : cases) {
        auto reply = Fetch("/index.wasm", {{"Accept-Encoding", c.accept}});
        ASSERT_TRUE(reply) << c.accept;
        // get_header_value gives an empty string for a missing header, so the last two rows expect
        // no Content-Encoding at all.
        EXPECT_EQ(reply->get_header_value("Content-Encoding"), c.encoding) << c.accept;
        // Expected on the uncompressed replies too, so that a shared cache does not hand one
        // browser's encoding to another.
        EXPECT_EQ(reply->get_header_value("Vary"), "Accept-Encoding") << c.accept;
        EXPECT_EQ(reply->get_header_value("Content-Type"), "application/wasm") << c.accept;
        if (c.body)
            EXPECT_EQ(reply->body, c.body) << c.accept;
        else
            EXPECT_EQ(reply->body.size(), 4008u) << c.accept;
        etags.insert(reply->get_header_value("ETag"));
    }
    // Five requests yield three tags: one for br, one shared by the two gzip rows and one shared
    // by the two uncompressed rows.
    EXPECT_EQ(etags.size(), 3u) << "one tag per encoding sent";
    // A file without a compressed copy goes as it is to any browser.
    EXPECT_EQ(Fetch("/index.js", {{"Accept-Encoding", "br, gzip"}})->get_header_value("Content-Encoding"), "");
}

TEST_P(StaticSiteTest, OnlyTheSitesFilesAreServedAndTheEndpointsStay) {
    // Covers compressed copies asked for by name, a missing page, paths that climb out of the
    // folder (%2e is an encoded dot) and a folder with and without its slash. All get the same
    // 404.
    for (const char* path : {"/orphan.js", "/orphan.js.br", "/index.wasm.br", "/nowhere.html", "/../index.html",
                             "/%2e%2e/etc/passwd", "/img", "/img/"}) {
        auto reply = Fetch(path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, 404) << path;
    }
    auto client = test::Client(web_->port());
    auto post = client.Post("/index.html", "a=1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    // The file exists, so a POST is answered with 405 and the list of allowed methods instead of
    // 404.
    EXPECT_EQ(post->status, 405);
    EXPECT_EQ(post->get_header_value("Allow"), "GET, HEAD");
    auto now = Fetch("/runner/now.php");
    ASSERT_TRUE(now);
    EXPECT_EQ(now->status, 200);
    // The endpoint keeps its own no-store and does not take on the no-cache of the files.
    EXPECT_EQ(now->get_header_value("Cache-Control"), "no-store");
}

TEST_P(StaticSiteTest, AFolderThatIsNoSiteStopsTheStart) {
    test::TempDir empty;
    // Two kinds of bad root: a folder that exists but holds no site, and a path that does not
    // exist.
    for (const std::string& root : {empty.path().string(), empty.File("missing")}) {
        ServerConfig config = BaseConfig();
        config.webRoot = root;
        config.database = "sqlite:" + empty.File("db.sqlite");
        // The server is constructed directly because the exception has to come out of the
        // constructor, before anything listens.
        EXPECT_THROW(GameServer(config, OpenStorage()), std::runtime_error) << root;
    }
}

// One backend is enough here, since these tests read files and save nothing.
INSTANTIATE_TEST_SUITE_P(Backends, StaticSiteTest, testing::Values("sqlite"), test::BackendName);

}  // namespace
}  // namespace runner::server
