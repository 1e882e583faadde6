#pragma once
// SceneFile: scene content from files. Install makes "Scenes/BuildList.json" the
// scene manager's build list and the files "Scenes/<name>.json" the source of each
// scene's roots and settings (the node format of templates, FORMAT.md). A scene
// without a file loads empty; a broken file is reported, once per load, and its
// scene loads empty too. Stateless: each load reads the file again through the
// current engine's loader.
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Resources.h"

namespace engine {

class Scene;
class SceneManager;

class SceneFile {
  public:
    static constexpr const char* kBuildListPath = "Scenes/BuildList";

    // Sets the build list and the scene builder; false (reported) when the build
    // list is missing or broken, in which case the builder is still installed.
    static bool Install(SceneManager& scenes);
    // The scene names of the build list, in order.
    static bool ReadBuildList(Resources& resources, std::vector<std::string>& names);
    // Fills scene (not live) from "Scenes/<its name>.json"; false when there is no
    // file or it is broken (then the scene is left empty with default settings).
    static bool Build(Scene& scene, Resources& resources);
    // Reads the text of a scene file into scene; problems are appended, not reported.
    static bool Parse(std::string_view text, std::string file, Scene& scene, Resources& resources,
                      std::vector<AssetProblem>& problems);
    // Reads the text of a build list; problems are appended, not reported.
    static bool ParseBuildList(std::string_view text, std::string file, std::vector<std::string>& names,
                               std::vector<AssetProblem>& problems);
};

}  // namespace engine
