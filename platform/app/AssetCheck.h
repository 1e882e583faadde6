#pragma once
// The asset check: loads every template, scene, build list, JSON and CSV table and
// sprite under an assets folder and gathers every problem found, so that broken
// data is caught before the game meets it (runner --check-assets). Templates and
// scenes are read with the current engine's component registry and layer names,
// so the caller registers its components and names its layers first; without a
// current engine the check makes one with the engine's own components only.
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "platform/data/Resources.h"

namespace engine {

struct AssetReport {
    std::vector<AssetProblem> problems;
    int files = 0;  // files checked
    int templates = 0;
    int scenes = 0;
    int tables = 0;  // JSON and CSV texts, build list included
    int sprites = 0;
};

AssetReport CheckAssets(const std::filesystem::path& root);

// Runs the check, prints each problem on a line of its own and a summary to out,
// and returns the number of problems.
int RunAssetCheck(const std::filesystem::path& root, std::ostream& out);

}  // namespace engine
