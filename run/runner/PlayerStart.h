#pragma once
// PlayerStart: the behaviour of the character's start state, where every
// animator of the character begins before code asks for a state. It has no
// work of its own; the state holds the idle pose until "AniStatus" is written.
#include "platform/anim/StateMachineBehaviour.h"

class PlayerStart : public engine::StateMachineBehaviour {};
