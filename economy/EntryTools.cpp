/*
 * Formats countdowns without wrapping hours: 360000 seconds gives "100:00:00", and -5 gives
 * "00:00:00".
 */
#include "economy/EntryTools.h"

#include <cstdio>

namespace entry_tools {

std::string FormatCountdown(long long seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace entry_tools
