#pragma once
// The game's additions to the engine's tables, made once at start-up before any
// template or scene is read: the component types its files may name, and the
// names of the layers it uses.
namespace engine {
class ComponentRegistry;
class LayerTable;
}  // namespace engine

// Registers every game component type under the name template and scene files use.
void RegisterGameComponents(engine::ComponentRegistry& registry);

// Names the game's layers: "Player" 8 (the character), "Equip" 9 (its equipment),
// "PlaygroundUI" 10 (the park's building labels); cameras cull by them.
void RegisterGameLayers(engine::LayerTable& layers);
