/*
 * Loads a controller file through AnimationFileParser and answers lookups on the finished,
 * read-only result. LoadFromFile reads the text, builds a resolver that finds clips beside the
 * controller, and hands both to LoadFromText, which parses and reports a failure. The lookups
 * compare name hashes over the flat arrays and give an index or -1. State and machine indices
 * count through the whole controller, not from the start of a layer.
 */
#include "platform/anim/AnimatorController.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/anim/AnimationFileParser.h"
#include "platform/core/Log.h"
#include "platform/core/NameHash.h"

namespace engine {

namespace {

// False means only that the file could not be opened, and `text` is then left as it was. An empty
// file succeeds with empty text.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::LoadFromText(std::string_view text,
                                                                           std::string_view name,
                                                                           const ClipResolver& clips,
                                                                           std::string* error) {
    std::string reason;
    auto controller = AnimationFileParser::ParseController(text, name, clips, reason);
    if (!controller) {
        Log::Error("animator controller '{}' not loaded: {}", name, reason);
        if (error) *error = reason;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::LoadFromFile(const std::string& path,
                                                                           std::string* error) {
    std::string text;
    if (!ReadFile(path, text)) {
        Log::Error("animator controller '{}' not loaded: cannot open the file", path);
        if (error) *error = "cannot open the file";
        return nullptr;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // Holds its own copy of the folder. For a controller "chars/hero.txt" the clip "run.txt"
    // becomes "chars/run.txt", while an absolute clip path is used as it stands.
    ClipResolver clips = [folder](std::string_view clipPath, std::string& clipError) {
        std::filesystem::path p(clipPath);
        if (p.is_relative()) p = folder / p;
        std::string clipText;
        if (!ReadFile(p.string(), clipText)) {
            clipError = "cannot open the clip file '" + std::string(clipPath) + "'";
            return std::shared_ptr<const AnimationClip>();
        }
        auto clip = AnimationFileParser::ParseClip(clipText, clipPath, clipError);
        // The right side is built before the assignment, so the parser's reason survives as the
        // end of the longer message.
        if (!clip) clipError = "clip '" + std::string(clipPath) + "': " + clipError;
        return std::shared_ptr<const AnimationClip>(std::move(clip));
    };
    return LoadFromText(text, path, clips, error);
}

int AnimatorController::FindParameter(int32_t nameHash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    const int32_t h = NameHash(name);
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].nameHash == h) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int layer, int32_t nameHash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const AnimatorLayer& l = layers_[layer];
    // Full paths first: they are unique, while a short name may repeat in two machines.
    for (int i = l.firstState; i < l.firstState + l.stateCount; ++i)
        if (states_[i].fullPathHash == nameHash) return i;
    // The shorter names can repeat within a layer; the state stored first then wins.
    for (int i = l.firstState; i < l.firstState + l.stateCount; ++i) {
        const AnimatorState& s = states_[i];
        if (s.shortNameHash == nameHash || s.layerNameHash == nameHash || s.machineNameHash == nameHash)
            return i;
    }
    return -1;
}

bool AnimatorController::StateInMachine(int state, int machine) const {
    // Climbs from the state's own machine to the layer's root, whose parent of -1 ends the loop.
    // `state` must be a valid index, as it is not checked here.
    for (int m = states_[state].machine; m >= 0; m = machines_[m].parent)
        if (m == machine) return true;
    return false;
}

}  // namespace engine
