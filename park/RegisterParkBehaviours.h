#pragma once
// RegisterParkBehaviours: puts the state behaviours of the rides' animator
// controllers into the engine's behaviour registry, under the names their
// controller files use. The game calls it once at start-up, before any
// controller is bound.
void RegisterParkBehaviours();
