/*
 * Reads scene JSON into the scene manager's build list and into scenes. Install gives the manager
 * a builder that calls Build; Build finds the file by the scene's name and passes its text to
 * Parse, which leaves the nodes to TemplateReader. ParseBuildList and Parse append problems to the
 * caller's vector, while ReadBuildList and Build pass them on to Resources::Report.
 */
#include "platform/data/SceneFile.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/TemplateReader.h"

namespace engine {

namespace {

struct BuildList {
    std::vector<std::string> scenes;
};
RUNNER_REFLECT(BuildList, scenes);

void Clear(Scene& scene) {
    Engine& engine = Engine::Current();
    // The scene is not live: its nodes never woke, so this runs no lifecycle.
    while (scene.RootCount() > 0)
        engine.DestroyImmediate(scene.Root(scene.RootCount() - 1));
    // The settings belong to the scene, not to its nodes, so destroying the roots does not reset
    // them.
    scene.Settings() = SceneSettings{};
}

}  // namespace

bool SceneFile::ParseBuildList(std::string_view text, std::string file, std::vector<std::string>& names,
                               std::vector<AssetProblem>& problems) {
    FieldValue doc;
    std::string error;
    if (!FieldValue::Parse(text, doc, error)) {
        problems.push_back({file, "", error});
        return false;
    }
    // The caller's vector may arrive with problems in it, so only growth counts as failure: 2
    // before and 2 after is a success.
    const size_t before = problems.size();
    BuildList list;
    FieldReadContext ctx(file, nullptr, problems);
    ReadFields(list, doc, ctx);
    // IsSafePath accepts subfolders, so "Town/Inn" gets past it and is caught by the search for
    // '/'.
    for (size_t i = 0; i < list.scenes.size(); ++i) {
        if (!Resources::IsSafePath("Scenes/" + list.scenes[i]) ||
            list.scenes[i].find('/') != std::string::npos)
            problems.push_back(
                {file, "/scenes/" + std::to_string(i), "not a scene name: '" + list.scenes[i] + "'"});
    }
    if (problems.size() != before) return false;
    // Reached only without new problems, so on failure names keeps its old content.
    names = std::move(list.scenes);
    return true;
}

bool SceneFile::ReadBuildList(Resources& resources, std::vector<std::string>& names) {
    auto file = resources.Locate(kBuildListPath, {".json"});
    auto text = resources.LoadText(kBuildListPath, {".json"});
    if (!file || !text) {
        resources.Report({std::string(kBuildListPath) + ".json", "", "the build list is missing"});
        return false;
    }
    std::vector<AssetProblem> problems;
    if (ParseBuildList(*text, std::string(kBuildListPath) + ".json", names, problems)) return true;
    for (const auto& p : problems)
        resources.Report(p);
    return false;
}

bool SceneFile::Install(SceneManager& scenes) {
    // The loader is looked up when the lambda runs, not here, so a build uses the engine current
    // at that time.
    scenes.SetSceneBuilder([](Scene& scene) { return Build(scene, Resources::Instance()); });
    std::vector<std::string> names;
    if (!ReadBuildList(Resources::Instance(), names)) return false;
    scenes.SetBuildList(std::move(names));
    return true;
}

bool SceneFile::Parse(std::string_view text, std::string file, Scene& scene, Resources& resources,
                      std::vector<AssetProblem>& problems) {
    FieldValue doc;
    std::string error;
    if (!FieldValue::Parse(text, doc, error)) {
        problems.push_back({file, "", error});
        return false;
    }
    // kind is null both for a top value that is no object and for a missing key; the problem then
    // points at the whole file, otherwise at "/kind".
    const FieldValue* kind = doc.IsObject() ? doc.Find("kind") : nullptr;
    if (!kind || !kind->IsString() || kind->AsString() != "scene") {
        problems.push_back(
            {file, kind ? "/kind" : "", "not a scene: its top object needs \"kind\": \"scene\""});
        return false;
    }
    TemplateReader reader(std::move(file), resources, problems);
    return reader.ReadScene(doc, scene);
}

bool SceneFile::Build(Scene& scene, Resources& resources) {
    const std::string path = "Scenes/" + scene.Name();
    if (scene.Name().empty() || !Resources::IsSafePath(path) || scene.Name().find('/') != std::string::npos)
        return false;
    auto file = resources.Locate(path, {".json"});
    if (!file) return false;
    auto text = resources.LoadText(path, {".json"});
    const std::string name = path + ".json";
    std::vector<AssetProblem> problems;
    if (!text)
        problems.push_back({name, "", "cannot read the file"});
    else
        Parse(*text, name, scene, resources, problems);
    // Parse's result is not used: a single problem makes the whole scene count as broken.
    if (problems.empty()) return true;
    for (const auto& p : problems)
        resources.Report(p);
    Log::Error("scene '{}' is broken and loads empty", scene.Name());
    // Parse may have added roots before it met the problem, so a half-built scene is emptied here.
    Clear(scene);
    return false;
}

}  // namespace engine
