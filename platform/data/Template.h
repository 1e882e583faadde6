#pragma once
// Template: a node tree read from a template file, kept as a prototype from which
// Instantiate makes live copies. The prototype sits in a scene of its own that is
// never live, so its components are constructed and filled in but never wake.
// Made by the resource loader, which caches it for its own life, or by Parse;
// shared through shared_ptr and AssetRef<Template>. Treat it as read-only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Resources.h"

namespace engine {

class Node;
class Scene;

class Template {
  public:
    enum class ParseStatus { Ok, NotATemplate, Broken };

    ~Template();
    Template(const Template&) = delete;
    Template& operator=(const Template&) = delete;

    // The resource path ("Pattern/Candy/Item/01_Coin") and the file name ("01_Coin").
    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; }
    // The prototype's root. Instantiate copies it; game code only reads it.
    const Node* Root() const { return root_; }
    // The same, for references that point at a template ("@Path" in a Ref field).
    Node* PrototypeRoot() const { return root_; }
    size_t NodeCount() const { return nodeCount_; }
    size_t ComponentCount() const { return componentCount_; }

    // Reads a template from the text of a file. path is its resource path, file the
    // name problems are reported under. Returns null, with the problems appended,
    // when the text is not a template or is broken; status tells which.
    static std::shared_ptr<Template> Parse(std::string_view text, std::string path, std::string file,
                                           Resources& resources, std::vector<AssetProblem>& problems,
                                           ParseStatus* status = nullptr);

  private:
    Template() = default;

    std::string path_;
    std::string name_;
    std::unique_ptr<Scene> storage_;
    Node* root_ = nullptr;
    size_t nodeCount_ = 0;
    size_t componentCount_ = 0;
};

}  // namespace engine
