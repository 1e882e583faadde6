#pragma once
// RegisterEngineComponents: puts the engine's own component types (colliders,
// animator, renderers, interface elements) into a registry under the names that
// template and scene files use. The game calls it at start-up, before its own list.
namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
