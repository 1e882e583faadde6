#pragma once
// FontLocator: finds the CJK interface font (WenQuanYi Micro Hei, Debian package
// fonts-wqy-microhei, which also covers Latin) at start-up without fontconfig:
// a caller's path (setting or --font) first, then the known Debian locations, then
// a walk of the usual font folders for the known file names. Stateless.
#include <string>
#include <vector>

namespace engine {

class FontLocator {
  public:
    // The font path to use, or empty when none is found. An `overridePath` that
    // names no readable file is reported and the search goes on without it.
    static std::string FindCjkFont(const std::string& overridePath = {});

    // The search itself, with every input explicit (tests pass their own folders).
    static std::string Find(const std::string& overridePath, const std::vector<std::string>& knownPaths,
                            const std::vector<std::string>& searchDirs,
                            const std::vector<std::string>& fileNames);

    // Exact locations tried in order: the Debian package's file first, then other
    // CJK fonts that Debian ships, as fallbacks.
    static std::vector<std::string> KnownPaths();
    // Folders walked when no known path exists: system, local and the user's.
    static std::vector<std::string> SearchDirs();
    // File names looked for in those folders, most wanted first.
    static std::vector<std::string> FileNames();
};

}  // namespace engine
