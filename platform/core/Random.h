#pragma once
// Random numbers: a PCG32 generator with the ranges the game relies on. The
// standard library's distributions are never used, because their results differ
// between library versions and the game must reproduce a run from its seed.
#include <cstdint>

namespace engine {

class Pcg32 {
  public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL) {
        Seed(seed, stream);
    }
    void Seed(uint64_t seed, uint64_t stream = 0xda3e39cb94b95bdbULL);
    uint32_t NextU32();
    // Uniform in [0, bound), without modulo bias. bound 0 gives 0.
    uint32_t Bounded(uint32_t bound);
    // Uniform in [0, 1], both ends included.
    float Value();
    // Integer in [min, max): the maximum is excluded; min when max <= min.
    int Range(int min, int max);
    // Float in [min, max], both ends included.
    float Range(float min, float max);

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

// The engine context's generator, seeded with the engine (--seed).
class Random {
  public:
    static float Value();
    static int Range(int min, int max);
    static float Range(float min, float max);
    static void InitState(uint64_t seed);
    static Pcg32& Generator();
};

}  // namespace engine
