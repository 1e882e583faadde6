#pragma once
// Csv: the one splitter every CSV table of the game uses (the text table, the pet
// tables), and forgiving number parsing for its cells.
//
// The format is deliberately plain: the text is cut into lines at every carriage
// return and every line feed, empty lines are dropped, and each line is cut at
// every comma. There is no quoting and no trimming: a cell keeps its spaces, and
// "a,,b" has an empty middle cell. Every row is returned; a caller whose table has
// a header skips the first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Csv {
  public:
    using Row = std::vector<std::string>;

    static std::vector<Row> Split(std::string_view text);
    // One line's cells (the line holds no line break).
    static Row SplitLine(std::string_view line);

    // A cell as a decimal integer, or nothing when it is not one. Spaces and tabs
    // around the number and a leading '+' are accepted; anything else, an empty
    // cell, or a value outside the int range is not.
    static std::optional<int> TryInt(std::string_view cell);
    // A cell as a finite decimal number ("1.5", "-2", "3e2"), same rules.
    static std::optional<float> TryFloat(std::string_view cell);

    // The same, but a bad cell gives `fallback` and a warning naming the cell, so a
    // broken table shows in the log instead of stopping the game.
    static int ToInt(std::string_view cell, int fallback = 0);
    static float ToFloat(std::string_view cell, float fallback = 0.0f);
};

}  // namespace engine
