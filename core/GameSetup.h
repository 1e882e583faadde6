#pragma once
// GameSetup: what the game puts into a fresh engine context before any scene is
// read — its component types and the engine's, its layer names, the character's
// state behaviours, how animator controllers are found, and the scene files with
// their build list. The game executable, the whole-game tests and the benchmarks
// all start this way.
namespace engine {
class Engine;
}

void SetupGame(engine::Engine& engine);
