// libFuzzer target for what a request goes through before anything is
// stored: the HTTP request parser, the form decoder, and the checks of every
// field an endpoint reads (ids, versions, decimal fields, player records,
// race records).
//
// Besides crashes and sanitizer findings it checks three properties: the
// parser reads the same requests whether the bytes come at once or in small
// pieces, a decoded form re-encodes to a body that decodes to the same
// fields, and a record the checks accept really is a JSON object with an
// unsigned 32-bit checkID.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "server/DecimalText.h"
#include "server/FormData.h"
#include "server/HttpRequestParser.h"
#include "server/JsonText.h"
#include "server/PlayerRecordParser.h"
#include "server/RaceRecordParser.h"
#include "server/UidValidator.h"
#include "server/VersionText.h"

using namespace runner::server;

namespace {

std::string Encode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) {
            out.push_back(c);
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckFields(const FormData& form) {
    std::string error;
    for (const auto& [name, value] : form.Fields()) {
        (void)UidValidator::Problem(value);
        (void)VersionText::Parse(value);
        (void)DecimalText::Parse(value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
        if (name == "data" || name.size() % 2 == 0) {
            if (const auto checkId = PlayerRecordParser::Parse(value, error)) {
                const auto record = JsonText::Parse(value, error);
                Require(record && record->is_object());
                const auto& counter = record->at("checkID");
                Require(counter.is_number_unsigned() && counter.get<std::uint64_t>() == *checkId);
            }
            (void)RaceRecordParser::Check(value, error);
        }
    }
}

// What the parser made of a connection's bytes: each request as method, path
// and body, then how it ended (a failure's status, or 0 when it wanted more).
std::string ParseConnection(std::string_view input, std::size_t piece) {
    HttpRequestParser::Limits limits;
    limits.maxHead = 2048;
    limits.maxLine = 512;
    limits.maxBody = 4096;
    HttpRequestParser parser(limits);
    std::string buffer;
    std::string out;
    for (std::size_t at = 0; at < input.size(); at += piece) {
        buffer.append(input.substr(at, piece));
        while (true) {
            std::size_t consumed = 0;
            const auto status = parser.Parse(buffer, consumed);
            Require(consumed <= buffer.size());
            buffer.erase(0, consumed);
            if (status == HttpRequestParser::Status::NeedMore) break;
            if (status == HttpRequestParser::Status::Failed)
                return out + "failed " + std::to_string(parser.errorStatus());
            if (status == HttpRequestParser::Status::BodyReady) {
                const HttpRequest& request = parser.request();
                Require(request.body.size() <= limits.maxBody);
                out += request.method + " " + request.path + " " + std::to_string(request.body.size()) + ":" +
                       request.body + "\n";
                parser.Reset();
            }
        }
        // Unparsed bytes stay bounded by the head limit (plus a chunk line or trailers).
        Require(buffer.size() <= limits.maxHead + piece + 4096);
    }
    return out + "open";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    std::string error;

    // The raw input as the bytes of a connection, at once and in pieces.
    if (size > 0) {
        const std::size_t piece = 1 + bytes[0] % 7;
        Require(ParseConnection(input, input.size()) == ParseConnection(input, piece));
    }

    // The raw input as a body, as a record and as a version.
    if (const auto form = FormData::Parse(input, error)) {
        CheckFields(*form);
        std::string again;
        for (const auto& [name, value] : form->Fields())
            again += Encode(name) + "=" + Encode(value) + "&";
        const auto reparsed = FormData::Parse(again, error);
        Require(reparsed && reparsed->Fields() == form->Fields());
    }
    (void)PlayerRecordParser::Parse(input, error);
    (void)RaceRecordParser::Check(input, error);
    (void)VersionText::Parse(input);
    (void)VersionText::ParseLeading(input);
    return 0;
}
