#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace engine {

void Pcg32::Seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Pcg32::NextU32() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

uint32_t Pcg32::Bounded(uint32_t bound) {
    if (bound == 0) return 0;
    // Reject the low values that would make some results more likely.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = NextU32();
        if (r >= threshold) return r % bound;
    }
}

float Pcg32::Value() {
    // 24 random bits divided by 2^24 - 1: both 0 and 1 can come out, and every
    // value is exactly representable as a float.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

int Pcg32::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + Bounded(span));
}

float Pcg32::Range(float min, float max) {
    return min + (max - min) * Value();
}

float Random::Value() {
    return Generator().Value();
}
int Random::Range(int min, int max) {
    return Generator().Range(min, max);
}
float Random::Range(float min, float max) {
    return Generator().Range(min, max);
}
void Random::InitState(uint64_t seed) {
    Generator().Seed(seed);
}
Pcg32& Random::Generator() {
    return Engine::Current().Rng();
}

}  // namespace engine
