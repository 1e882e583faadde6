#pragma once
// Scene: a named set of root nodes with its settings. The scene manager owns
// every scene; a scene owns its root nodes. Nodes of a scene that is still being
// built are not live: their components wake when the scene is activated.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Node;

struct SceneSettings {
    glm::vec4 ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.8f, 0.85f, 0.9f, 1.0f};
    float fogStart = 30.0f;
    float fogEnd = 120.0f;
};

class Scene {
  public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    bool IsLive() const { return live_; }
    SceneSettings& Settings() { return settings_; }
    const SceneSettings& Settings() const { return settings_; }

    size_t RootCount() const { return roots_.size(); }
    Node* Root(size_t i) const { return i < roots_.size() ? roots_[i].get() : nullptr; }
    Node* FindRoot(std::string_view name) const;
    // A node by path from a root ("Canvas/Panel/Button").
    Node* FindPath(std::string_view path) const;
    // The first node with this name anywhere, depth first (active ones only unless asked).
    Node* FindByName(std::string_view name, bool includeInactive = false) const;
    Node* FindWithTag(std::string_view tag) const;
    void FindAllWithTag(std::string_view tag, std::vector<Node*>& out) const;

  private:
    friend class Node;
    friend class SceneManager;
    friend class Engine;

    void AddRoot(std::unique_ptr<Node> n, int index = -1);
    std::unique_ptr<Node> RemoveRoot(Node* n);
    int RootIndex(const Node* n) const;
    void SetLive(bool live);

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    SceneSettings settings_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
