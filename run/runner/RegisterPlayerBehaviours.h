#pragma once
// RegisterPlayerBehaviours: puts the state behaviours of the character's and the
// flight cloud's animator controllers into the engine's behaviour registry, under
// the names their controller files use. The game calls it once at start-up,
// before any controller is bound.
void RegisterPlayerBehaviours();
