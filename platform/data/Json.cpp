// The JSON reader and writer behind the record templates of Json.h: a strict
// single-pass reader with no document tree (records are read straight into their
// fields), and a compact writer.
#include "platform/data/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/core/Utf8.h"

namespace engine {
namespace json_detail {

namespace {

using engine::Utf8SequenceLength;

// Value of one hex digit in either case, or -1 for any other character, which ParseEscape turns
// into an error.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes that stand for themselves inside a JSON string: printable ASCII other than
// the quote and the backslash. Strings are scanned by this table, a byte at a time.
struct PlainTable {
    // Control characters and bytes from 0x80 up stay false too, so a scan stops at them and they
    // get their own check. The index must be an unsigned byte, as a plain char may be negative.
    bool plain[256] = {};
    constexpr PlainTable() {
        for (int c = 0x20; c < 0x80; ++c)
            plain[c] = c != '"' && c != '\\';
    }
};
constexpr PlainTable kPlain;

// For a number token that from_chars reports out of range: true when it is too
// small rather than too large, i.e. the value's decimal exponent is negative.
bool IsUnderflow(std::string_view token) {
    // The token is read as 0.ddd times a power of ten: magnitude is that power before the written
    // exponent is added. For 0.001 two zeros after the point give -2; for 123 three digits before
    // the point give 3. So 1e-400 gives 1 - 400 = -399, an underflow, and 1e400 gives 401, an
    // overflow.
    std::size_t p = token[0] == '-' ? 1 : 0;
    long magnitude = 0;  // position of the leading non-zero digit relative to the point
    bool seenNonZero = false;
    bool afterPoint = false;
    for (; p < token.size() && token[p] != 'e' && token[p] != 'E'; ++p) {
        if (token[p] == '.') {
            afterPoint = true;
        } else if (!seenNonZero && token[p] != '0') {
            seenNonZero = true;
        } else if (!seenNonZero && afterPoint) {
            --magnitude;
        }
        // Counts the digits before the point from the first non-zero one on, that one included.
        if (seenNonZero && !afterPoint && token[p] != '.') ++magnitude;
    }
    long exponent = 0;
    if (p < token.size()) {
        ++p;
        const bool negative = token[p] == '-';
        if (token[p] == '+' || token[p] == '-') ++p;
        for (; p < token.size(); ++p) {
            exponent =
                std::min(exponent * 10 + (token[p] - '0'), 100000L);  // saturate: only the sign matters
        }
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent <= 0;
}

// Writes the number straight into the end of out: room for the longest form is
// made first, and the string is cut back to what to_chars wrote.
template <class Number>
void AppendNumber(std::string& out, Number value) {
    constexpr std::size_t kRoom = 32;  // any 64-bit integer, any shortest float or double
    // With 10 characters in out and the value 1.5, the string grows to 42 and is then cut back to
    // 13.
    const std::size_t start = out.size();
    out.resize(start + kRoom);
    char* first = out.data() + start;
    const auto [end, ec] = std::to_chars(first, first + kRoom, value);
    (void)ec;
    out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

// ---- JsonWriter ----

void JsonWriter::Int(int64_t value) {
    AppendNumber(out_, value);
}
void JsonWriter::UInt(uint64_t value) {
    AppendNumber(out_, value);
}

// std::to_chars without a precision gives the shortest text that reads back to
// exactly the same value, which is also the one a person would write (0.1, 1.5).
void JsonWriter::Float(float value) {
    // JSON has no text for infinity or NaN, so both are written as null, here and in Double.
    if (!std::isfinite(value)) return Null();
    // The value must stay a float: widened to double, 0.1f would print as 0.10000000149011612.
    AppendNumber(out_, value);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) return Null();
    AppendNumber(out_, value);
}

// Writes a quoted string, copying runs of bytes that need no change in one append. Bytes from
// chunk up to i are accepted but not yet written; they are flushed before each escape and once at
// the end.
void JsonWriter::String(std::string_view value) {
    static constexpr char kHex[] = "0123456789abcdef";
    out_ += '"';
    const auto* bytes = reinterpret_cast<const unsigned char*>(value.data());
    const std::size_t size = value.size();
    std::size_t chunk = 0;  // start of the bytes not yet copied
    std::size_t i = 0;
    while (i < size) {
        const unsigned char c = bytes[i];
        if (kPlain.plain[c]) {
            ++i;
            continue;
        }
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(bytes + i, size - i);
            // A valid multi-byte sequence joins the pending run unescaped. A length of 0 falls
            // through to the switch, whose default case replaces that single byte.
            if (length != 0) {
                i += length;
                continue;
            }
        }
        out_.append(value.data() + chunk, i - chunk);
        switch (c) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out_ += "\\u00";
                    out_ += kHex[c >> 4];
                    out_ += kHex[c & 0xF];
                } else {
                    out_ += "\xEF\xBF\xBD";  // a byte that starts no valid UTF-8 sequence
                }
        }
        ++i;
        chunk = i;
    }
    out_.append(value.data() + chunk, size - chunk);
    out_ += '"';
}

void JsonWriter::Key(std::string_view key) {
    // The last character written decides about the comma: only a member right after the opening
    // brace goes without one. A string value ending in a brace cannot mislead this, since its
    // closing quote comes last. The brace must already be written, as back() needs a non-empty
    // out_.
    if (out_.back() != '{') out_ += ',';
    String(key);
    out_ += ':';
}

void JsonWriter::FieldKey(std::string_view name) {
    // Field names are C++ identifiers: nothing in them needs escaping, so the
    // whole key is copied in one go.
    const bool comma = out_.back() != '{';
    const std::size_t start = out_.size();
    // Room for the optional comma, the name, two quotes and a colon. A name of one letter after an
    // earlier member takes 1 + 1 + 3 = 5 characters.
    out_.resize(start + comma + name.size() + 3);
    char* p = out_.data() + start;
    if (comma) *p++ = ',';
    *p++ = '"';
    std::memcpy(p, name.data(), name.size());
    p += name.size();
    p[0] = '"';
    p[1] = ':';
}

// ---- JsonReader ----

bool JsonReader::Fail(const char* message) {
    // The first error wins: later calls change neither message nor position, so callers can unwind
    // through further failures without losing the cause. The false result lets them write "return
    // Fail(...)".
    if (!failed_) {
        failed_ = true;
        message_ = message;
        errorPos_ = pos_;
    }
    return false;
}

bool JsonReader::FailType(const char* expected) {
    return Fail(expected);
}

bool JsonReader::FailCount(std::size_t expected) {
    // Tested before Fail, so that the detail is never attached to an earlier, different error.
    if (failed_) return false;
    Fail("wrong number of elements");
    detail_ = " (expected " + std::to_string(expected) + ")";
    return false;
}

// For errors found after a token was consumed: pos_ goes back to the given place, so that the
// report points at the token's start and not past its end.
bool JsonReader::FailAt(std::size_t pos, const char* message) {
    if (failed_) return false;
    pos_ = pos;
    return Fail(message);
}

void JsonReader::PrependKey(std::string_view key) {
    std::string segment;
    segment.reserve(key.size() + 1);
    segment += '.';
    segment += key;
    // The path grows at its front, so the innermost step has to be added first: index 2 and then
    // key items give ".items[2]", which Result prints as "$.items[2]".
    path_.insert(0, segment);
}

void JsonReader::PrependIndex(std::size_t index) {
    // Built step by step: g++ 12 warns falsely (-Wrestrict) on "[" + to_string(i) at -O2.
    std::string segment(1, '[');
    segment += std::to_string(index);
    segment += ']';
    path_.insert(0, segment);
}

// Line and column are counted only here, from the start of the text, so that successful reads pay
// nothing for them. Both start at 1 and a column is one byte, so a two-byte character advances it
// by two.
JsonResult JsonReader::Result() const {
    if (!failed_) return JsonResult();
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < errorPos_ && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return JsonResult("$" + path_ + ": " + message_ + detail_ + ", line " + std::to_string(line) +
                      ", column " + std::to_string(column));
}

// Called before every token, so the common case (compact text: no whitespace) is
// kept small enough to inline.
inline bool JsonReader::SkipWhitespaceAndPeek(char& c) {
    // A failed reader, the end of the text and anything up to the space character go to the slow
    // path. Once failed_ is set both paths return false, which stops all later token reads.
    if (!failed_ && pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ') {
        c = text_[pos_];
        return true;
    }
    return SkipWhitespaceSlow(c);
}

bool JsonReader::SkipWhitespaceSlow(char& c) {
    if (failed_) return false;
    while (pos_ < text_.size()) {
        c = text_[pos_];
        // Only the four JSON whitespace characters are skipped. Another control character is
        // handed to the caller as a token, which then rejects it.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return true;
        ++pos_;
    }
    return Fail("unexpected end of text");
}

bool JsonReader::Enter() {
    // The callers enter before they step over the bracket, so a depth error points at the bracket
    // itself. Each successful Enter is paired with the Leave at the matching close.
    if (++depth_ > kMaxDepth) return Fail("nested too deeply");
    return true;
}

// False means either that the next value is not null or that the reader has failed. In the first
// case only whitespace has been consumed, so the value can still be read as something else. A word
// that starts with n but is not null counts as a failure.
bool JsonReader::TakeNullSlow() {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c) || c != 'n') return false;
    return ScanLiteral("null");
}

bool JsonReader::ScanLiteral(std::string_view word) {
    // Only the word's own length is compared. In "truex" the literal matches, and the x is left
    // for the next token read or for Finish to refuse.
    if (text_.substr(pos_, word.size()) != word) return Fail("invalid literal");
    pos_ += word.size();
    return true;
}

bool JsonReader::BeginObject() {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c != '{') return FailType("expected an object");
    if (!Enter()) return false;
    ++pos_;
    // One flag serves all nesting levels: it is true only between an opening bracket and the first
    // step after it, where no comma may stand.
    afterOpen_ = true;
    return true;
}

// Moves to the next member and leaves pos_ after the colon, so the caller must read or skip the
// value before calling again. False means the end of the object or a failure; failed_ tells them
// apart.
bool JsonReader::NextMember(std::string_view& key) {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c == '}') {
        ++pos_;
        Leave();
        // Closing an empty object must clear the flag as well, or the enclosing container would
        // accept its next item without a comma.
        afterOpen_ = false;
        return false;
    }
    if (!afterOpen_) {
        if (c != ',') return Fail("expected ',' or '}'");
        ++pos_;
        // After a comma a key has to follow, so the brace in {"a":1,} is refused by the quote
        // check below.
        if (!SkipWhitespaceAndPeek(c)) return false;
    }
    afterOpen_ = false;
    if (c != '"') return Fail("expected a key in quotes");
    // The key is a view into the text, or into keyScratch_ if it had escapes. In the latter case a
    // later key with escapes, such as one in a nested object, overwrites it.
    if (!ParseString(keyScratch_, key)) return false;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c != ':') return Fail("expected ':'");
    ++pos_;
    return true;
}

bool JsonReader::BeginArray() {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c != '[') return FailType("expected an array");
    if (!Enter()) return false;
    ++pos_;
    afterOpen_ = true;
    return true;
}

// Works like BeginObject, with NextElement as the loop step.
bool JsonReader::NextElement() {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c == ']') {
        ++pos_;
        Leave();
        afterOpen_ = false;
        return false;
    }
    if (!afterOpen_) {
        if (c != ',') return Fail("expected ',' or ']'");
        // A closing bracket after this comma is not caught here: in [1,] the call returns true,
        // and reading the element then fails at the bracket.
        ++pos_;
    }
    afterOpen_ = false;
    return true;
}

bool JsonReader::ReadBool(bool& value) {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c == 't') {
        if (!ScanLiteral("true")) return false;
        value = true;
        return true;
    }
    if (c == 'f') {
        if (!ScanLiteral("false")) return false;
        value = false;
        return true;
    }
    return FailType("expected true or false");
}

// Finds the extent of a number by the JSON grammar and leaves the conversion to the caller. The
// token is a view into the text, and integral is true only without fraction and exponent. On
// failure pos_ stays at the number's start.
bool JsonReader::ScanNumber(std::string_view& token, bool& integral) {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c != '-' && !IsDigit(c)) return FailType("expected a number");
    const std::size_t start = pos_;
    const std::size_t size = text_.size();
    std::size_t p = pos_;
    if (text_[p] == '-') ++p;
    if (p >= size || !IsDigit(text_[p])) return Fail("invalid number");
    if (text_[p] == '0') {
        // For 01 the token is just "0"; the 1 left behind is refused by whatever reads next.
        ++p;  // JSON allows no leading zeros
    } else {
        while (p < size && IsDigit(text_[p]))
            ++p;
    }
    integral = true;
    if (p < size && text_[p] == '.') {
        integral = false;
        ++p;
        if (p >= size || !IsDigit(text_[p])) return Fail("invalid number");
        while (p < size && IsDigit(text_[p]))
            ++p;
    }
    if (p < size && (text_[p] == 'e' || text_[p] == 'E')) {
        integral = false;
        ++p;
        if (p < size && (text_[p] == '+' || text_[p] == '-')) ++p;
        if (p >= size || !IsDigit(text_[p])) return Fail("invalid number");
        while (p < size && IsDigit(text_[p]))
            ++p;
    }
    token = text_.substr(start, p - start);
    pos_ = p;
    return true;
}

// Reads an integer within min and max, both included. value is written only on success, so a
// failed read keeps what the caller had there.
bool JsonReader::ReadSigned(int64_t& value, int64_t min, int64_t max) {
    std::string_view token;
    bool integral = false;
    if (!ScanNumber(token, integral)) return false;
    // The token points into text_, so the difference of the pointers is its offset, needed for
    // errors because ScanNumber has already moved on.
    const std::size_t at = static_cast<std::size_t>(token.data() - text_.data());
    int64_t parsed = 0;
    const bool negative = token[0] == '-';
    // The bool counts as 1 for a minus sign, both in the digit count here and as the loop's start
    // index. The largest case, eighteen nines, is below 2^63, about 9.22e18.
    if (integral && token.size() - negative <= 18) {
        // Up to 18 digits cannot overflow: add them up directly.
        for (std::size_t i = negative; i < token.size(); ++i)
            parsed = parsed * 10 + (token[i] - '0');
        if (negative) parsed = -parsed;
    } else if (integral) {
        // Longer tokens need the overflow check of from_chars. It also takes the lowest int64 with
        // its sign, which could not be built by negating a positive value.
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
        (void)end;
        if (ec != std::errc()) {
            return FailAt(at, "number out of range");
        }
    } else {
        // 3.0 and 3e2 are integers too; 3.5 is not.
        double d = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
        (void)end;
        // 2^63 as a double: the first value past the int64 range.
        constexpr double kLimit = 9223372036854775808.0;
        // The bounds differ on purpose: -2^63 is a valid int64, but 2^63 is not. The test must
        // come before the cast, which is undefined for a value out of range.
        if (ec != std::errc() || d < -kLimit || d >= kLimit) {
            return FailAt(at, "number out of range");
        }
        if (std::trunc(d) != d) {
            return FailAt(at, "expected an integer");
        }
        parsed = static_cast<int64_t>(d);
    }
    if (parsed < min || parsed > max) {
        return FailAt(at, "number out of range");
    }
    value = parsed;
    return true;
}

// The unsigned counterpart of ReadSigned, with 0 as the fixed lower limit. value is again written
// only on success.
bool JsonReader::ReadUnsigned(uint64_t& value, uint64_t max) {
    std::string_view token;
    bool integral = false;
    if (!ScanNumber(token, integral)) return false;
    const std::size_t at = static_cast<std::size_t>(token.data() - text_.data());
    uint64_t parsed = 0;
    if (integral) {
        // The sign is handled apart because from_chars accepts no minus for an unsigned type. For
        // "-0" parsed simply keeps its 0.
        if (token[0] == '-') {
            // Only "-0" is a non-negative integer with a sign.
            if (token != "-0") {
                return FailAt(at, "number out of range");
            }
        } else {
            const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
            (void)end;
            if (ec != std::errc()) {
                return FailAt(at, "number out of range");
            }
        }
    } else {
        double d = 0;
        const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
        (void)end;
        constexpr double kLimit = 18446744073709551616.0;  // 2^64
        // Values between -1 and 0 pass this test, so that -0.5 is reported as not an integer and
        // -0.0 is read as 0; -1.0 is out of range.
        if (ec != std::errc() || d <= -1.0 || d >= kLimit) {
            return FailAt(at, "number out of range");
        }
        if (std::trunc(d) != d) {
            return FailAt(at, "expected an integer");
        }
        parsed = static_cast<uint64_t>(d);
    }
    if (parsed > max) {
        return FailAt(at, "number out of range");
    }
    value = parsed;
    return true;
}

bool JsonReader::ReadFloat(float& value) {
    std::string_view token;
    bool integral = false;
    if (!ScanNumber(token, integral)) return false;
    const std::size_t at = static_cast<std::size_t>(token.data() - text_.data());
    float parsed = 0;
    // Parsed as a float directly: through a double, some texts would round twice.
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    (void)end;
    // from_chars gives the same error for both ends of the range and leaves parsed unchanged, so
    // the token's text has to decide. 1e-50 becomes 0 and -1e-50 becomes -0, while 1e39 is
    // refused.
    if (ec != std::errc()) {
        // A value too small for a float is zero, one too large an error.
        if (!IsUnderflow(token)) return FailAt(at, "number out of range");
        parsed = token[0] == '-' ? -0.0f : 0.0f;
    }
    value = parsed;
    return true;
}

bool JsonReader::ReadDouble(double& value) {
    std::string_view token;
    bool integral = false;
    if (!ScanNumber(token, integral)) return false;
    const std::size_t at = static_cast<std::size_t>(token.data() - text_.data());
    double parsed = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), parsed);
    (void)end;
    if (ec != std::errc()) {
        // The same rule as in ReadFloat, with the wider range of a double: 1e39 is read normally
        // here, 1e400 is refused.
        if (!IsUnderflow(token)) return FailAt(at, "number out of range");
        parsed = token[0] == '-' ? -0.0 : 0.0;
    }
    value = parsed;
    return true;
}

// value itself serves as the scratch buffer, so a string with escapes is decoded in place without
// a second copy. If decoding then fails, value may already hold part of the result.
bool JsonReader::ReadString(std::string& value) {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    if (c != '"') return FailType("expected a string");
    std::string_view view;
    if (!ParseString(value, view)) return false;
    // Different pointers mean that there were no escapes and the view still lies in the text, so
    // it is copied now.
    if (view.data() != value.data()) value.assign(view);
    return true;
}

// At an opening quote. Without escapes the result is a view into the text and
// scratch is not touched; with escapes it is decoded into scratch.
bool JsonReader::ParseString(std::string& scratch, std::string_view& view) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_.data());
    const std::size_t size = text_.size();
    std::size_t p = pos_ + 1;
    // chunk marks the start of the raw bytes not yet copied to scratch. As long as no escape has
    // been met, it stays at the first byte after the quote.
    std::size_t chunk = p;
    bool decoded = false;
    while (true) {
        if (p >= size) {
            pos_ = p;
            return Fail("unterminated string");
        }
        while (p < size && kPlain.plain[bytes[p]])
            ++p;
        if (p >= size) continue;  // reported as unterminated above
        const unsigned char c = bytes[p];
        if (c == '"') {
            if (decoded) {
                scratch.append(text_.data() + chunk, p - chunk);
                view = scratch;
            } else {
                view = text_.substr(chunk, p - chunk);
            }
            pos_ = p + 1;
            return true;
        }
        if (c == '\\') {
            if (!decoded) {
                // Cleared only at the first escape, as scratch may hold an older string. From here
                // on the result is built in scratch: raw run, decoded escape, next raw run.
                scratch.clear();
                decoded = true;
            }
            scratch.append(text_.data() + chunk, p - chunk);
            // ParseEscape works on pos_ and not on p, so the position is handed over here and
            // taken back after the call.
            pos_ = p;
            if (!ParseEscape(scratch)) return false;
            p = pos_;
            chunk = p;
            continue;
        }
        if (c < 0x20) {
            pos_ = p;
            return Fail("control character in a string");
        }
        if (c < 0x80) {
            ++p;
            continue;
        }
        // Multi-byte sequences are checked but not decoded: their bytes stay in the raw run. The
        // remaining size is passed along so that a sequence cut off by the end of the text can be
        // detected.
        const std::size_t length = Utf8SequenceLength(bytes + p, size - p);
        if (length == 0) {
            pos_ = p;
            return Fail("invalid UTF-8 in a string");
        }
        p += length;
    }
}

// At a backslash; leaves pos_ after the escape.
bool JsonReader::ParseEscape(std::string& scratch) {
    if (pos_ + 1 >= text_.size()) return Fail("unterminated string");
    const char e = text_[pos_ + 1];
    // Steps over the backslash and the letter at once. Failures below move pos_ back, so that the
    // error points at the backslash.
    pos_ += 2;
    switch (e) {
        case '"':
            scratch += '"';
            return true;
        case '\\':
            scratch += '\\';
            return true;
        case '/':
            scratch += '/';
            return true;
        case 'b':
            scratch += '\b';
            return true;
        case 'f':
            scratch += '\f';
            return true;
        case 'n':
            scratch += '\n';
            return true;
        case 'r':
            scratch += '\r';
            return true;
        case 't':
            scratch += '\t';
            return true;
        case 'u':
            break;
        default:
            pos_ -= 2;
            return Fail("invalid escape in a string");
    }
    // Reads four hex digits and advances pos_ only if all four are valid; fewer than four
    // characters left is a failure too.
    auto readHex4 = [this](uint32_t& unit) {
        if (pos_ + 4 > text_.size()) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(text_[pos_ + i]);
            if (digit < 0) return false;
            unit = unit * 16 + static_cast<uint32_t>(digit);
        }
        pos_ += 4;
        return true;
    };
    const std::size_t escapeStart = pos_ - 2;
    uint32_t unit = 0;
    if (!readHex4(unit)) {
        pos_ = escapeStart;
        return Fail("invalid \\u escape");
    }
    // A low surrogate is valid only as the second half of a pair, and the code below consumes it
    // there. One met here stands alone.
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
        pos_ = escapeStart;
        return Fail("unpaired surrogate in a \\u escape");
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        // A high surrogate must be followed by an escaped low one.
        uint32_t low = 0;
        // The order matters: the prefix is checked first, then pos_ steps over it, and only then
        // are the digits read and their range tested.
        if (text_.substr(pos_, 2) != "\\u" || (pos_ += 2, !readHex4(low)) || low < 0xDC00 || low > 0xDFFF) {
            pos_ = escapeStart;
            return Fail("unpaired surrogate in a \\u escape");
        }
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(scratch, unit);
    return true;
}

bool JsonReader::SkipValue() {
    return SkipValueAt(0);
}

// Checks and passes over one value without storing it. Here depth counts the containers entered
// within the skipped value; depth_ and afterOpen_ are left alone, so the enclosing NextMember or
// NextElement loop carries on as if the value had been read.
bool JsonReader::SkipValueAt(int depth) {
    char c = 0;
    if (!SkipWhitespaceAndPeek(c)) return false;
    // A container being skipped is as deep as where the reader stands plus its own
    // nesting inside the skipped value.
    if ((c == '{' || c == '[') && depth_ + depth + 1 > kMaxDepth) return Fail("nested too deeply");
    switch (c) {
        case '{': {
            ++pos_;
            // A local flag does the work of afterOpen_, so each level of the recursion has its
            // own.
            bool first = true;
            while (true) {
                if (!SkipWhitespaceAndPeek(c)) return false;
                if (c == '}') {
                    ++pos_;
                    return true;
                }
                if (!first) {
                    if (c != ',') return Fail("expected ',' or '}'");
                    ++pos_;
                    if (!SkipWhitespaceAndPeek(c)) return false;
                }
                first = false;
                if (c != '"') return Fail("expected a key in quotes");
                std::string_view key;
                // Uses a scratch string of its own, so that a key the caller still holds in
                // keyScratch_ survives the skip.
                if (!ParseString(skipScratch_, key)) return false;
                if (!SkipWhitespaceAndPeek(c)) return false;
                if (c != ':') return Fail("expected ':'");
                ++pos_;
                if (!SkipValueAt(depth + 1)) return false;
            }
        }
        case '[': {
            ++pos_;
            bool first = true;
            while (true) {
                if (!SkipWhitespaceAndPeek(c)) return false;
                if (c == ']') {
                    ++pos_;
                    return true;
                }
                if (!first) {
                    if (c != ',') return Fail("expected ',' or ']'");
                    ++pos_;
                }
                first = false;
                // A trailing comma ends up here as well: the bracket in [1,] begins no value, so
                // the call fails with "expected a value".
                if (!SkipValueAt(depth + 1)) return false;
            }
        }
        case '"': {
            std::string_view ignored;
            return ParseString(skipScratch_, ignored);
        }
        case 't':
            return ScanLiteral("true");
        case 'f':
            return ScanLiteral("false");
        case 'n':
            return ScanLiteral("null");
        default: {
            std::string_view token;
            bool integral = false;
            if (c != '-' && !IsDigit(c)) return Fail("expected a value");
            return ScanNumber(token, integral);
        }
    }
}

// To be called after the outermost value: only whitespace may follow it. An earlier failure is
// kept and makes this return false.
bool JsonReader::Finish() {
    if (failed_) return false;
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return Fail("unexpected text after the value");
        ++pos_;
    }
    return true;
}

// ---- Indent ----

std::string Indent(std::string_view compact) {
    // Expects valid compact JSON and checks nothing. The brackets must balance, as a negative
    // level would turn into a huge count of spaces. {"a":[1]} becomes five lines, with "a": [
    // indented by four spaces and 1 by eight.
    std::string out;
    out.reserve(compact.size() * 2);
    int level = 0;
    auto newline = [&] {
        out += '\n';
        out.append(static_cast<std::size_t>(level) * 4, ' ');
    };
    for (std::size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        switch (c) {
            case '"': {
                // Copy the whole string, escapes included.
                const std::size_t start = i;
                ++i;
                while (i < compact.size() && compact[i] != '"') {
                    // Steps over the escaped character, so that an escaped quote does not end the
                    // string. Brackets, commas and colons inside strings are thereby kept from the
                    // cases below.
                    if (compact[i] == '\\') ++i;
                    ++i;
                }
                out.append(compact.substr(start, i - start + 1));
                break;
            }
            case '{':
            case '[': {
                const char close = c == '{' ? '}' : ']';
                // Empty containers stay on one line as {} or []; the closing bracket is consumed
                // here, so level does not change.
                if (i + 1 < compact.size() && compact[i + 1] == close) {
                    out += c;
                    out += close;
                    ++i;
                } else {
                    out += c;
                    ++level;
                    newline();
                }
                break;
            }
            case '}':
            case ']':
                // The level drops before the line break, so that the closing bracket lines up with
                // the line that opened it.
                --level;
                newline();
                out += c;
                break;
            case ',':
                out += ',';
                newline();
                break;
            case ':':
                out += ": ";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace json_detail

JsonResult ValidateJson(std::string_view text) {
    json_detail::JsonReader reader(text);
    // Skipping applies the same syntax, UTF-8 and depth checks as reading, without needing a
    // target. Finish runs only after a complete value and refuses trailing text; both report
    // through the reader's state, which Result turns into the answer. Empty text fails with
    // "unexpected end of text". No path steps are added on this route, so the path in a message is
    // just "$".
    if (reader.SkipValue()) reader.Finish();
    return reader.Result();
}

}  // namespace engine
