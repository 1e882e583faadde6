/*
 * Sends well-formed, broken and oversized HTTP requests to a running server and checks the status,
 * the "err" number in the JSON envelope and, for raw requests, how the connection ends. Requests
 * that an HTTP client can express go through Get, PostBody or Client; those that break the framing
 * rules or stop half-way are written out as text for SendRaw, and Envelope parses the reply.
 * SignedBody supplies a save the server would accept, so a case can add a single flaw to it.
 * Several tests finish with a load or a further request, to show that a refusal stored nothing and
 * left the server running.
 */
#include <chrono>
#include <string>

#include "tests/server/support/RawHttp.h"
#include "tests/server/support/ServerFixture.h"

namespace runner::server {
namespace {

using namespace std::chrono_literals;
using test::Get;
using test::Post;
using test::PostBody;
using test::Record;
using test::SendRaw;
using test::Unique;

class HttpInput : public test::ServerTest {
  protected:
    // Only data is URL-encoded, so uid must consist of characters that need no escaping: an "&" in
    // it would start a new field. pwd is computed from the salt and uid, not from data, so a test
    // can append to the result without spoiling the signature.
    std::string SignedBody(const std::string& uid, const std::string& data) {
        return "uid=" + uid + "&pwd=" + SaveSignature::Expected(kSalt, uid) +
               "&data=" + test::UrlEncode(data);
    }

    // The envelope of a raw reply's body.
    static nlohmann::json Envelope(const test::RawReply& reply) {
        // The first blank line ends the headers, and start + 4 steps over its two CRLF pairs.
        // Everything after it is parsed as one document, so the text must hold a single reply.
        const auto start = reply.text.find("\r\n\r\n");
        if (start == std::string::npos) return nullptr;
        // The last argument turns exceptions off: a body that is not JSON yields a discarded
        // value, for which is_object() is false, instead of throwing in the middle of a test.
        return nlohmann::json::parse(reply.text.substr(start + 4), nullptr, false);
    }
};

TEST_P(HttpInput, UnknownPathsAndWrongMethodsGetAnEnvelope) {
    auto reply = Get(port_, "/runner/nothing.php");
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.err, 404);
    reply = Get(port_, "/runner/save.phps");
    EXPECT_EQ(reply.err, 404) << "paths match exactly";
    reply = Get(port_, "/runner/saveXphp");
    EXPECT_EQ(reply.err, 404) << "the dot is not a wildcard";

    // A known path with the wrong method gives 405 rather than 404, and Allow lists what that path
    // does take, which differs between save.php and uuid.php.
    reply = Get(port_, "/runner/save.php");
    EXPECT_EQ(reply.status, 405);
    EXPECT_EQ(reply.err, 405);
    EXPECT_EQ(reply.headers.find("Allow")->second, "POST");
    reply = PostBody(port_, "/runner/uuid.php", "");
    EXPECT_EQ(reply.status, 405);
    EXPECT_EQ(reply.headers.find("Allow")->second, "GET, HEAD");
    EXPECT_EQ(test::Client(port_).Delete("/runner/load.php")->status, 405);
}

TEST_P(HttpInput, MalformedBodiesAreRefusedWithAReason) {
    const std::string uid = Unique("raw");
    struct Case {
        std::string body;
        std::string type;
        int status;
    };
    // The first four bodies are an acceptable save plus one flaw, so neither the signature nor the
    // record can be the reason for the 400. In the fifth, every escape is well-formed by itself,
    // but %C3 opens a two-byte UTF-8 sequence and %28 is "(", which cannot continue it. The last
    // two fail on their content type alone and expect 415.
    const std::vector<Case> cases = {
        {SignedBody(uid, Record(2)) + "%FF", "application/x-www-form-urlencoded", 400},         // not UTF-8
        {SignedBody(uid, Record(2)) + "&uid=other", "application/x-www-form-urlencoded", 400},  // uid twice
        {SignedBody(uid, Record(2)) + "%4", "application/x-www-form-urlencoded", 400},  // broken escape
        {SignedBody(uid, Record(2)) + "&x=%00", "application/x-www-form-urlencoded", 400},
        {"uid=" + uid + "&pwd=" + SaveSignature::Expected(kSalt, uid) +
             "&data=" + test::UrlEncode("{\"checkID\":2,\"s\":\"") + "%C3%28" + "%22%7D",
         "application/x-www-form-urlencoded", 400},  // bad UTF-8 inside the JSON
        {R"({"uid":"x"})", "application/json", 415},
        {SignedBody(uid, Record(2)), "multipart/form-data; boundary=x", 415},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto reply = PostBody(port_, "/runner/save.php", cases[i].body, cases[i].type);
        EXPECT_EQ(reply.status, cases[i].status) << "case " << i << ": " << reply.body;
        // A refusal repeats the HTTP status as err, so one expected number serves both checks.
        EXPECT_EQ(reply.err, cases[i].status) << "case " << i;
    }
    // The signed cases share this uid, so one load covers them all. It has to run before the good
    // save below, which stores a record under the same uid.
    EXPECT_EQ(Load(uid).err, 404) << "nothing was stored";
    // The same body, well-formed, is stored: the refusals above were about the flaws.
    EXPECT_EQ(PostBody(port_, "/runner/save.php", SignedBody(uid, Record(2)),
                       "application/x-www-form-urlencoded; charset=UTF-8")
                  .err,
              0);
    EXPECT_EQ(Load(uid).data, Record(2));
}

TEST_P(HttpInput, AnOversizedBodyIsRefusedBeforeItIsSent) {
    // Only the headers go out; the 413 must come back without the server
    // waiting for the 100 MB it was promised.
    const auto reply =
        SendRaw(port_,
                "POST /runner/save.php HTTP/1.1\r\nHost: x\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000000\r\n\r\n",
                3000ms);
    ASSERT_FALSE(reply.text.empty());
    // rfind with position 0 can match only at the very start, which makes this a prefix test: the
    // reply has to begin with the 413 status line.
    EXPECT_EQ(reply.text.rfind("HTTP/1.1 413", 0), 0u) << reply.text;
    // A reply that took two seconds would still arrive within the 3000 ms given to SendRaw; the
    // tighter bound tells an immediate refusal from one sent after waiting for the body.
    EXPECT_LT(reply.firstByteAfter, 1000ms);
    EXPECT_NE(reply.text.find("Connection: close"), std::string::npos);
    EXPECT_EQ(Envelope(reply)["err"], 413);

    // Whatever follows the refused headers is never served: here a whole
    // request rides in the body.
    const auto smuggled =
        SendRaw(port_,
                "POST /runner/save.php HTTP/1.1\r\nHost: x\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000000\r\n\r\n"
                "GET /runner/uuid.php HTTP/1.1\r\nHost: x\r\n\r\n",
                500ms, /*everything=*/true);
    EXPECT_EQ(smuggled.text.rfind("HTTP/1.1 413", 0), 0u) << smuggled.text;
    // Searching from index 1 skips the status line at index 0, so a further hit would be an answer
    // to the embedded GET.
    EXPECT_EQ(smuggled.text.find("HTTP/1.1", 1), std::string::npos) << smuggled.text;
    EXPECT_TRUE(smuggled.closedByServer) << "the connection ends with the refusal";

    // With curl-style "Expect: 100-continue" the refusal comes instead of the go-ahead.
    const auto expect =
        SendRaw(port_,
                "POST /runner/save.php HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 100000000\r\n\r\n",
                2000ms);
    // An interim "HTTP/1.1 100 Continue" ahead of the refusal would fail this prefix test.
    EXPECT_EQ(expect.text.rfind("HTTP/1.1 413", 0), 0u) << expect.text;
}

TEST_P(HttpInput, AChunkedBodyIsCutOffAtTheLimit) {
    const std::string uid = Unique("chunky");
    // A valid save whose "data" grows past the 64 KiB limit, sent in chunks
    // without a declared length.
    std::string body = SignedBody(uid, Record(2)) + "&pad=";
    // Without a Content-Length the headers give no reason to refuse, so the server has to count
    // the bytes as they arrive.
    std::string request =
        "POST /runner/save.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n\r\n";
    auto chunk = [](const std::string& bytes) {
        char size[32];
        // A chunk is its size in hex, CRLF, the bytes, CRLF: 4096 bytes are announced as "1000".
        // An empty argument would produce "0\r\n\r\n", which is the end marker, so chunk() must be
        // given at least one byte.
        std::snprintf(size, sizeof size, "%zx\r\n", bytes.size());
        return size + bytes + "\r\n";
    };
    request += chunk(body);
    // 40 chunks of 4096 bytes add 163840 bytes. The limit of 65536 is already passed within the
    // 16th, since 16 * 4096 is 65536 and the signed save came before it.
    for (int i = 0; i < 40; ++i)
        request += chunk(std::string(4096, 'a'));
    request += "0\r\n\r\n";
    const auto reply = SendRaw(port_, request, 3000ms);
    EXPECT_EQ(reply.text.rfind("HTTP/1.1 413", 0), 0u) << reply.text.substr(0, 200);
    // The first chunk held a complete, signed save, yet nothing of it may be kept. The same uid is
    // saved successfully below, so this check cannot move after that.
    EXPECT_EQ(Load(uid).err, 404);

    // Within the limit, a chunked body is served like any other.
    std::string small =
        "POST /runner/save.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n\r\n" +
        chunk(body.substr(0, 20)) + chunk(body.substr(20, body.size() - 25)) + "0\r\n\r\n";
    // The second piece starts at offset 20 and is size - 25 long, so the two chunks stop 5 bytes
    // short of the end of body and leave out the empty "&pad=" field.
    const auto ok = SendRaw(port_, small, 3000ms);
    EXPECT_EQ(Envelope(ok)["err"], 0) << ok.text;
    EXPECT_EQ(Load(uid).data, Record(2));
}

TEST_P(HttpInput, RequestsHttpCannotFrameAreRefused) {
    struct Case {
        const char* request;
        // Kept as text to be joined to the expected status line; std::stoi turns it into the
        // number compared with err.
        const char* status;
    };
    for (const Case& c : {
             Case{"POST /runner/load.php HTTP/1.1\r\nHost: x\r\n\r\n", "411"},  // no length
             Case{"POST /runner/load.php HTTP/1.1\r\nHost: x\r\nContent-Length: 7x\r\n\r\nuid=abc", "400"},
             Case{"POST /runner/load.php HTTP/1.1\r\nHost: x\r\nContent-Length: 7\r\nContent-Length: "
                  "8\r\n\r\nuid=abc",
                  "400"},
             Case{"GET /runner/now.php HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello", "400"},
             Case{"GET /runner/now.php HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
                  "400"},
             Case{"NONSENSE\r\n\r\n", "400"},
         }) {
        const auto reply = SendRaw(port_, c.request, 2000ms, /*everything=*/true);
        // When the end of a request is in doubt, the bytes after it cannot be assigned to a next
        // one, so the connection has to end with the refusal.
        EXPECT_TRUE(reply.closedByServer) << c.request;
        EXPECT_EQ(reply.text.find("HTTP/1.1", 1), std::string::npos) << "one reply, then the end:\n"
                                                                     << reply.text;
        EXPECT_EQ(reply.text.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.request << "\n->\n"
                                                                                << reply.text;
        const auto envelope = Envelope(reply);
        // is_object() comes first because looking up a key in a const json value that is not an
        // object throws; Envelope returns such a value when the reply has no blank line or no
        // JSON.
        EXPECT_TRUE(envelope.is_object() && envelope["err"] == std::stoi(c.status)) << reply.text;
    }
    // The server is still fine.
    EXPECT_EQ(Get(port_, "/runner/uuid.php").err, 0);
}

TEST_P(HttpInput, AnEndlessRequestLineOrHeaderIsCutOff) {
    // Left alone, httplib would keep such a line in memory however long it
    // grows; the server stops reading at its limit and drops the connection.
    for (const std::string& flood : {std::string(4 << 20, 'a'), "GET /runner/now.php HTTP/1.1\r\nX-Long: " +
                                                                    std::string(4 << 20, 'b')}) {
        const auto reply = SendRaw(port_, flood, 3000ms, /*everything=*/true);
        EXPECT_TRUE(reply.closedByServer);
        // No particular status is required: an error reply and a bare close both pass, and only a
        // successful answer is ruled out.
        EXPECT_EQ(reply.text.find("200 OK"), std::string::npos);
    }
    EXPECT_EQ(Get(port_, "/runner/uuid.php").err, 0) << "and goes on serving";
}

TEST_P(HttpInput, HeadRequestsOfGetEndpointsAreAnswered) {
    auto client = test::Client(port_);
    const auto result = client.Head("/runner/now.php");
    // A failed request leaves the result empty, so the test must stop here before the lines below
    // dereference it.
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_TRUE(result->body.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, HttpInput, testing::ValuesIn(test::kBackends), test::BackendName);

}  // namespace
}  // namespace runner::server
