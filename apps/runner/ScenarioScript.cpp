/*
 * Reads a scenario script into a list of checked steps, so that mistakes in it show before any
 * step is played. Load reads the file and hands its text to Parse, which drops comments, splits
 * each line into a name, arguments and a rest text, and passes the step to Check. Check tests the
 * arguments and also stores what it read from them in the step's number, limit or rest. Economy,
 * holdings and playthrough steps are recognised by their own helpers. Errors are gathered over the
 * whole script instead of stopping at the first.
 */
#include "apps/runner/ScenarioScript.h"

#include "apps/runner/state/EconomyState.h"
#include "apps/runner/state/HoldingsState.h"
#include "apps/runner/steps/PlaythroughSteps.h"

#include <charconv>
#include <fstream>
#include <set>
#include <sstream>

#include "core/Enums.h"
#include "platform/input/KeyCode.h"
#include "ui/GuiFrameIDNames.h"

namespace {

// The whole text has to be a number. from_chars refuses a leading plus, so it is skipped first:
// "+90" gives 90, while "90s" and an empty text fail.
bool ToNumber(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e;
}

bool IsFrameId(const std::string& s) {
    const auto id = engine::EnumFromName<GuiFrameID>(s);
    // Null is a name of the enum too, but it stands for no frame and is refused like an unknown
    // name.
    return id && *id != GuiFrameID::Null;
}

// The words of a line, split at runs of spaces and tabs.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The text after the first `skip` words.
std::string After(const std::string& line, size_t skip) {
    // Each round steps over the blanks and then over one word. Unlike joining the words again,
    // this keeps the blanks inside the text: skipping 2 words of "wait-text Title a  b" gives "a
    // b". A line with no more than skip words gives an empty text.
    size_t pos = 0;
    for (size_t i = 0; i < skip; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) return {};
    }
    pos = line.find_first_not_of(" \t", pos);
    return pos == std::string::npos ? std::string() : line.substr(pos);
}

// Checks one step; an empty result means it is good.
std::string Check(ScenarioStep& s) {
    const auto& a = s.args;
    const std::string& n = s.name;
    // The helpers below return an error message or an empty string, and the callers pass on a
    // message that isn't empty.
    auto count = [&](size_t min, size_t max) -> std::string {
        if (a.size() < min || a.size() > max)
            return min == max
                       ? n + " takes " + std::to_string(min) + " argument(s)"
                       : n + " takes " + std::to_string(min) + " to " + std::to_string(max) + " arguments";
        return {};
    };
    // Reads a[i] without testing that it exists, so count has to come first.
    auto number = [&](size_t i, double& out) -> std::string {
        if (!ToNumber(a[i], out)) return "'" + a[i] + "' is not a number";
        return {};
    };
    // The time limit is optional: when the argument is absent, s.limit keeps its default and the
    // step is good.
    auto limit = [&](size_t i) -> std::string {
        if (a.size() <= i) return {};
        if (auto e = number(i, s.limit); !e.empty()) return e;
        return s.limit > 0 ? "" : "the time limit must be above 0";
    };
    if (n == "tap") {
        if (auto e = count(1, 1); !e.empty()) return e;
        // "Item#2" asks for the second match, so "Item#0" and "Item#1.5" are refused. The last '#'
        // is the one that counts, which lets a name hold one itself.
        if (auto hash = a[0].rfind('#'); hash != std::string::npos) {
            double k = 0;
            if (!ToNumber(a[0].substr(hash + 1), k) || k < 1 || k != static_cast<int>(k))
                return "'" + a[0] + "': the number after # counts from 1";
        }
        return {};
    }
    // A finger kept down on an element, and lifted again.
    if (n == "press") return count(1, 1);
    if (n == "release") return count(0, 0);
    if (n == "swipe") {
        if (auto e = count(1, 1); !e.empty()) return e;
        static const std::set<std::string> dirs{"left", "right", "up", "down"};
        return dirs.count(a[0]) ? "" : "swipe goes left, right, up or down, not '" + a[0] + "'";
    }
    if (n == "key") {
        if (auto e = count(1, 1); !e.empty()) return e;
        return engine::KeyCodeFromName(a[0]) == engine::KeyCode::None ? "unknown key '" + a[0] + "'" : "";
    }
    // The four numbers are only tested here; the step keeps them as words in args.
    if (n == "drag") {
        if (auto e = count(4, 4); !e.empty()) return e;
        for (size_t i = 0; i < 4; ++i)
            if (double v; !ToNumber(a[i], v)) return "'" + a[i] + "' is not a number";
        return {};
    }
    if (n == "pinch") {
        if (auto e = count(1, 1); !e.empty()) return e;
        if (auto e = number(0, s.number); !e.empty()) return e;
        return s.number > 0 ? "" : "the pinch factor must be above 0";
    }
    if (n == "wait" || n == "wait-alive") {
        if (auto e = count(1, 1); !e.empty()) return e;
        if (auto e = number(0, s.number); !e.empty()) return e;
        return s.number >= 0 ? "" : "cannot wait a negative time";
    }
    // The cast drops any fraction, so 2.5 becomes 2, differs from the number and is refused. Zero
    // frames are allowed.
    if (n == "wait-frames") {
        if (auto e = count(1, 1); !e.empty()) return e;
        if (auto e = number(0, s.number); !e.empty()) return e;
        return s.number >= 0 && s.number == static_cast<int64_t>(s.number)
                   ? ""
                   : "a frame count is a whole number";
    }
    // expect-frame takes no time limit: count stops a second argument, and limit(1) then finds
    // nothing to read.
    if (n == "wait-frame" || n == "expect-frame") {
        if (auto e = count(1, n == "wait-frame" ? 2 : 1); !e.empty()) return e;
        if (!IsFrameId(a[0])) return "unknown frame '" + a[0] + "'";
        return limit(1);
    }
    if (n == "wait-scene") {
        if (auto e = count(1, 2); !e.empty()) return e;
        return limit(1);
    }
    // There is no upper count because the text may hold several words. Parse has already put
    // everything after the name into rest.
    if (n == "wait-text" || n == "expect-text") {
        if (a.size() < 2) return n + " takes a name and a text";
        return {};
    }
    if (n == "expect-shown" || n == "expect-hidden") return count(1, 1);
    if (n == "wait-shown" || n == "wait-hidden") {
        if (auto e = count(1, 2); !e.empty()) return e;
        return limit(1);
    }
    if (n == "expect") {
        if (a.size() < 3) return "expect takes a key, an operator and a value";
        static const std::set<std::string> ops{"==", "!=", "<", "<=", ">", ">="};
        if (!ops.count(a[1])) return "unknown operator '" + a[1] + "'";
        // Parse left everything after the second word in rest. Here the operator has to go as
        // well: "expect gold >= 100" changes rest from ">= 100" to "100".
        s.rest = After(s.text, 3);
        return {};
    }
    if (n == "screenshot") return count(1, 1);
    if (n == "state" || n == "quit" || n == "die" || n == "restart" || n == "goto-run") return count(0, 0);
    if (n == "open-frame") {
        if (a.empty()) return "open-frame takes a frame";
        // The advert reward panel, until the main menu opens it.
        if (a[0] == "AdsRewardPanel") return count(1, 1);
        if (!IsFrameId(a[0])) return "unknown frame '" + a[0] + "'";
        // The box's text is a single word here, because the arguments are split at blanks and a
        // third one is read as the mode. Without a mode the box counts as single.
        if (a[0] == "CommonTipFrameWrapper") {
            if (a.size() < 2 || a.size() > 3)
                return "open-frame CommonTipFrameWrapper takes a text and single, double or fade";
            const std::string mode = a.size() == 3 ? a[2] : "single";
            if (mode != "single" && mode != "double" && mode != "fade")
                return "a message box is single, double or fade, not '" + mode + "'";
            return {};
        }
        return count(1, 1);
    }
    // These helpers are asked after the names above, so a step of theirs that shares a name with
    // one of those would not reach them.
    if (IsEconomyStep(n)) return CheckEconomyStep(s);
    if (IsHoldingsStep(n)) return count(0, 0);
    if (PlaythroughSteps::Handles(n)) return PlaythroughSteps::Check(s);
    if (n == "grant") {
        if (auto e = count(2, 2); !e.empty()) return e;
        double id = 0, c = 0;
        // Comparing with the int cast refuses fractions: 3 is an id, 3.5 is not.
        if (!ToNumber(a[0], id) || id != static_cast<int>(id)) return "'" + a[0] + "' is not a reward id";
        if (!ToNumber(a[1], c) || c != static_cast<int>(c)) return "'" + a[1] + "' is not a count";
        return {};
    }
    if (n == "clock") {
        if (auto e = count(1, 1); !e.empty()) return e;
        // The sign is required although ToNumber would do without it: "clock +60" stores 60 in
        // number, while "clock 60" is an error.
        if (a[0].empty() || a[0][0] != '+') return "clock moves forward: +SECONDS";
        return number(0, s.number);
    }
    if (n == "clock-set") {
        // Date and time are separated by a blank and arrive as two arguments, so the text is taken
        // whole from the line. The quotes are part of the pattern and stay in rest.
        s.rest = After(s.text, 1);
        const std::string& t = s.rest;
        // "yyyy-MM-dd HH:mm:ss": digits where the pattern has letters.
        static const std::string pattern = "\"dddd-dd-dd dd:dd:dd\"";
        bool ok = t.size() == pattern.size();
        for (size_t i = 0; ok && i < t.size(); ++i)
            ok = pattern[i] == 'd' ? (t[i] >= '0' && t[i] <= '9') : t[i] == pattern[i];
        if (!ok) return "clock-set takes \"yyyy-MM-dd HH:mm:ss\"";
        return {};
    }
    if (n == "autopilot") {
        if (auto e = count(1, 1); !e.empty()) return e;
        return a[0] == "on" || a[0] == "off" ? "" : "autopilot is on or off";
    }
    if (n == "host") {
        if (a.size() < 2) return "host takes a key and a value";
        s.rest = After(s.text, 2);  // a value may hold spaces (send AntiAddictTip:1+text)
        return {};
    }
    return "unknown step '" + n + "'";
}

}  // namespace

// Listing a name here does not make it a valid step: Check has to know it too, or Parse refuses it
// as unknown.
bool ScenarioScript::IsTestStep(const std::string& name) {
    static const std::set<std::string> steps{"open-frame", "grant",      "clock",      "clock-set",   "autopilot",
                                             "die",        "host",       "restart",    "goto-run",    "open-panel",
                                             "win-box",    "record-run", "set-missions"};
    return steps.count(name) > 0 || IsHoldingsStep(name) || PlaythroughSteps::IsTestStep(name);
}

bool ScenarioScript::Load(const std::string& path, std::vector<std::string>& errors) {
    std::ifstream in(path, std::ios::binary);
    // When the file can't be read, Parse is not reached, and the steps of an earlier load stay in
    // place.
    if (!in) {
        errors.push_back(path + ": cannot read the script");
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, errors);
}

bool ScenarioScript::Parse(const std::string& text, const std::string& file,
                           std::vector<std::string>& errors) {
    file_ = file;
    steps_.clear();
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    // The caller's list may already hold errors, for example from another script, so success means
    // that this call added none.
    const size_t before = errors.size();
    while (std::getline(in, raw)) {
        ++line;
        // The file is read in binary mode, so lines with Windows endings still carry their '\r',
        // which would otherwise stick to the last argument.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // A comment is a whole line starting with '#' or " #" after a step (so
        // that "tap Item#2" keeps its number).
        std::string body = raw;
        const size_t first = body.find_first_not_of(" \t");
        if (first == std::string::npos || body[first] == '#') continue;
        // Cuts at the first " #", so an argument can't start with '#': "tap Item #2" becomes "tap
        // Item". The cut lies behind first, since a line whose first character is '#' was skipped
        // above, and so substr(first) below stays in range.
        for (size_t p = body.find(" #"); p != std::string::npos; p = body.find(" #", p + 1)) {
            body.resize(p);
            break;
        }
        for (size_t p = body.find("\t#"); p != std::string::npos; p = std::string::npos)
            body.resize(p);
        ScenarioStep s;
        s.line = line;
        s.text = body.substr(first);
        while (!s.text.empty() && (s.text.back() == ' ' || s.text.back() == '\t'))
            s.text.pop_back();
        std::vector<std::string> words = Words(s.text);
        s.name = words.front();
        s.args.assign(words.begin() + 1, words.end());
        // Set before Check runs, because Check replaces rest for steps whose text starts at
        // another word.
        s.rest = After(s.text, 2);
        if (std::string why = Check(s); !why.empty()) {
            // A bad line is reported as file:line and left out, while the good ones are still
            // stored. After a false result steps_ may thus hold only part of the script.
            errors.push_back(file + ":" + std::to_string(line) + ": " + why);
            continue;
        }
        steps_.push_back(std::move(s));
    }
    return errors.size() == before;
}
