/*
 * Cuts CSV text into rows and cells and parses cells as numbers. Split finds the lines and passes
 * each to SplitLine; the Try functions trim a cell through NumberText and accept it only if the
 * whole rest is a number, and the To functions add a fallback with a warning.
 */
#include "platform/data/Csv.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {

namespace {

// The number inside a cell: surrounding spaces and tabs and one leading '+' removed.
std::string_view NumberText(std::string_view cell) {
    const auto first = cell.find_first_not_of(" \t");
    // A blank cell gives an empty view, which both Try functions reject before parsing.
    if (first == std::string_view::npos) return {};
    const auto last = cell.find_last_not_of(" \t");
    cell = cell.substr(first, last - first + 1);
    // A lone '+' before a digit or a point; "+-1" stays invalid.
    if (cell.size() > 1 && cell[0] == '+' && cell[1] != '-' && cell[1] != '+') cell.remove_prefix(1);
    return cell;
}

}  // namespace

std::vector<Csv::Row> Csv::Split(std::string_view text) {
    std::vector<Row> rows;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        // "a\r\nb" is cut at both break characters; the empty piece between them has stop equal to
        // start and adds no row, so Windows line ends need no special case.
        if (stop > start) rows.push_back(SplitLine(text.substr(start, stop - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return rows;
}

Csv::Row Csv::SplitLine(std::string_view line) {
    Row cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            // The text after the last comma is always a cell, even when empty: "a," gives "a" and
            // "", and a line without commas gives one cell.
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

std::optional<int> Csv::TryInt(std::string_view cell) {
    const std::string_view number = NumberText(cell);
    if (number.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // must be checked too: "12x" and "3.5" both parse a prefix and are refused here. A value too
    // large for int comes back as an error code.
    if (ec != std::errc() || end != number.data() + number.size()) return std::nullopt;
    return value;
}

std::optional<float> Csv::TryFloat(std::string_view cell) {
    const std::string_view number = NumberText(cell);
    if (number.empty()) return std::nullopt;
    float value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars also reads "inf" and "nan"; no table means those.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

int Csv::ToInt(std::string_view cell, int fallback) {
    // Tests whether a value is present, not what it is, so a cell holding 0 returns 0 and not the
    // fallback.
    if (const auto value = TryInt(cell)) return *value;
    Log::Warning("CSV cell \"{}\" is not an integer; using {}", cell, fallback);
    return fallback;
}

float Csv::ToFloat(std::string_view cell, float fallback) {
    if (const auto value = TryFloat(cell)) return *value;
    Log::Warning("CSV cell \"{}\" is not a number; using {}", cell, fallback);
    return fallback;
}

}  // namespace engine
