#pragma once
// NameHash: the engine's 32-bit hash of a name. Animation parameters, states and
// state machines are addressed by it, and game code keeps hashes of names it
// uses often.
//
// The hash is the CRC-32 of the name's UTF-8 bytes (IEEE 802.3: reflected,
// polynomial 0xEDB88320, initial value and final xor 0xFFFFFFFF), with its 32
// bits read as a signed integer: NameHash("123456789") == int32_t(0xCBF43926).
//
// It must never change. Player account ids on the game server are derived from
// it, and a different hash would give every existing player a new identity.
#include <cstdint>
#include <string_view>

namespace engine {

int32_t NameHash(std::string_view name);

}  // namespace engine
