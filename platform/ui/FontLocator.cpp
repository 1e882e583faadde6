/*
 * Settles on the first usable font file, with the cheapest checks first: exact paths are tested
 * before any folder is walked. The list functions supply the candidates and Find does the work, so
 * the order inside each list decides which font wins. Nothing is kept between calls, and an empty
 * string means no font was found.
 */
#include "platform/ui/FontLocator.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The error_code overload keeps a missing path or a denied folder from throwing; the trial open
// then catches a regular file this user may not read.
bool IsReadableFile(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

// Folder walks stop this deep: font trees are shallow (fonts/truetype/wqy/x.ttc),
// and a bound keeps a mis-set folder such as "/" from taking seconds.
constexpr int kMaxDepth = 5;

}  // namespace

std::vector<std::string> FontLocator::KnownPaths() {
    return {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    };
}

std::vector<std::string> FontLocator::SearchDirs() {
    std::vector<std::string> dirs = {"/usr/share/fonts", "/usr/local/share/fonts"};
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dirs.push_back(std::string(xdg) + "/fonts");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    return dirs;
}

std::vector<std::string> FontLocator::FileNames() {
    return {"wqy-microhei.ttc", "wqy-microhei.ttf", "wqy-zenhei.ttc", "NotoSansCJK-Regular.ttc",
            "NotoSansSC-Regular.otf"};
}

std::string FontLocator::Find(const std::string& overridePath, const std::vector<std::string>& knownPaths,
                              const std::vector<std::string>& searchDirs,
                              const std::vector<std::string>& fileNames) {
    if (!overridePath.empty()) {
        if (IsReadableFile(overridePath)) return overridePath;
        Log::Warning("Font: {} is not a readable file; looking for the system font", overridePath);
    }
    for (const std::string& p : knownPaths) {
        if (IsReadableFile(p)) return p;
    }
    // One walk per folder, remembering the best-ranked name seen, so a wanted
    // font deep in the tree beats a fallback found earlier.
    std::string best;
    // Rank is the index in fileNames, lower is better, and the list's length means nothing found
    // yet. After a match at index 3 of 5, just 0 to 2 are still compared, so a later equal match
    // doesn't replace it.
    std::size_t bestRank = fileNames.size();
    for (const std::string& dir : searchDirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        // An error ends this folder's walk, and the search goes on with the next folder, keeping
        // the best match so far.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Direct children have depth 0, so with a limit of 5 a file five folders down is still
            // seen.
            if (it.depth() >= kMaxDepth) it.disable_recursion_pending();
            const std::string name = it->path().filename().string();
            for (std::size_t rank = 0; rank < bestRank; ++rank) {
                if (name == fileNames[rank] && IsReadableFile(it->path().string())) {
                    best = it->path().string();
                    bestRank = rank;
                    break;
                }
            }
            // Nothing can beat the first name, so the remaining tree and folders are skipped.
            if (bestRank == 0) return best;
        }
    }
    return best;
}

std::string FontLocator::FindCjkFont(const std::string& overridePath) {
    std::string path = Find(overridePath, KnownPaths(), SearchDirs(), FileNames());
    if (path.empty()) Log::Warning("Font: no CJK font found (install fonts-wqy-microhei or pass --font)");
    return path;
}

}  // namespace engine
