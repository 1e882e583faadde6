#pragma once
// The interface framework's component types under the names that frame and
// list-entry layouts write; called once per engine context by SetupGame.
namespace engine {
class ComponentRegistry;
}

void RegisterUiComponents(engine::ComponentRegistry& registry);
