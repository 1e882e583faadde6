#pragma once
// AudioClip: a handle to a sound loaded by an audio backend, with what the game
// may ask of it. The samples stay inside the backend that loaded it; the handle is
// a plain value (copy it freely) that is valid only with that backend.
#include <cstdint>
#include <string>

namespace engine {

struct AudioClip {
    std::uint32_t id = 0;  // 0: no clip (the load failed)
    std::string name;      // the file name without folder and extension ("Gold")
    float length = 0.0f;   // seconds
    int channels = 0;
    int sampleRate = 0;

    bool IsValid() const { return id != 0; }
};

}  // namespace engine
