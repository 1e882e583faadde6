/*
 * Turns client text into a JSON value under a depth limit and reads range-checked integers back
 * out, reporting bad input through return values because the parser is told not to throw.
 */
#include "server/JsonText.h"

namespace runner::server {

std::optional<nlohmann::json> JsonText::Parse(std::string_view text, std::string& error,
                                              std::size_t maxDepth) {
    bool tooDeep = false;
    // The callback sees every value with its depth; returning false drops the
    // value, so nothing deeper than the limit is ever built.
    const nlohmann::json::parser_callback_t limitDepth = [&](int depth, nlohmann::json::parse_event_t,
                                                             nlohmann::json&) {
        if (static_cast<std::size_t>(depth) > maxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), limitDepth,
                                                 /*allow_exceptions=*/false);
    if (value.is_discarded()) {
        error = tooDeep ? "nested too deeply" : "not valid JSON";
        return std::nullopt;
    }
    // Dropping a nested value does not fail the parse, so the outer value can look complete here;
    // without this check a caller would get it with parts missing.
    if (tooDeep) {
        error = "nested too deeply";
        return std::nullopt;
    }
    return value;
}

bool JsonText::ReadInteger(const nlohmann::json& value, long long minimum, long long maximum,
                           long long& out) {
    // Unsigned comes first because the library's is_number_integer is also true for unsigned
    // values, and one above the signed range would turn negative there.
    if (value.is_number_unsigned()) {
        const auto v = value.get<nlohmann::json::number_unsigned_t>();
        // A negative maximum would become huge once cast to unsigned, so it is ruled out first.
        if (maximum < 0 || v > static_cast<unsigned long long>(maximum)) return false;
        const auto asSigned = static_cast<long long>(v);  // fits: it is at most `maximum`
        if (asSigned < minimum) return false;
        out = asSigned;
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<nlohmann::json::number_integer_t>();
        if (v < minimum || v > maximum) return false;
        out = v;
        return true;
    }
    return false;
}

}  // namespace runner::server
