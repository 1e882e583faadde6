// gen-sounds: synthesizes the game's sound effects and its music (one loop per
// scene: the run's "BackgroundMusic", "Music/Playground", "Music/Race") from
// oscillators, noise, filters and envelopes, and writes them as 22050 Hz mono
// 16-bit WAV files, one per sound id ("Gold" -> Gold.wav). Deterministic: the same
// build writes the same bytes, so the files can be regenerated and diffed.
//
//   gen-sounds [output-folder]      (default: assets/Audio)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

double MidiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// xorshift32: a fixed noise sequence on every machine.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    std::uint32_t state_;
};

// Phase-accumulating oscillator; square and saw use PolyBLEP so high notes do not
// alias at this low sample rate.
class Osc {
  public:
    enum class Wave { Sine, Triangle, Square, Saw };
    explicit Osc(Wave w) : wave_(w) {}
    double Next(double hz) {
        const double dt = hz / kRate;
        double v = 0.0;
        switch (wave_) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase_);
                break;
            case Wave::Triangle:
                v = 1.0 - 4.0 * std::abs(phase_ - 0.5);
                break;
            case Wave::Saw:
                v = 2.0 * phase_ - 1.0 - Blep(phase_, dt);
                break;
            case Wave::Square:
                v = (phase_ < 0.5 ? 1.0 : -1.0) + Blep(phase_, dt) - Blep(std::fmod(phase_ + 0.5, 1.0), dt);
                break;
        }
        phase_ += dt;
        phase_ -= std::floor(phase_);
        return v;
    }

  private:
    static double Blep(double t, double dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0;
        }
        if (t > 1.0 - dt) {
            t = (t - 1.0) / dt;
            return t * t + t + t + 1.0;
        }
        return 0.0;
    }
    Wave wave_;
    double phase_ = 0.0;
};

// State-variable filter in the trapezoidal (zero-delay feedback) form: stable for
// any cutoff and resonance, and the cutoff may move every sample (sweeps).
class Svf {
  public:
    void Step(double in, double hz, double q) {
        const double g = std::tan(kPi * std::min(hz, kRate * 0.45) / kRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        low_ = v2;
        band_ = v1;
    }
    double Low() const { return low_; }
    double Band() const { return band_; }

  private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
    double low_ = 0.0;
    double band_ = 0.0;
};

double Adsr(double t, double length, double a, double d, double s, double r) {
    if (t < 0.0) return 0.0;
    double level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0 - (1.0 - s) * (t - a) / d;
    else
        level = s;
    if (t > length) level *= std::max(0.0, 1.0 - (t - length) / r);
    return level;
}

double Exp(double t, double tau) {
    return t < 0.0 ? 0.0 : std::exp(-t / tau);
}

// A mono float buffer. A looping buffer wraps whatever runs past its end back to
// its start, so tails of the last notes ring into the first bar and the loop has
// no seam.
struct Track {
    std::vector<double> s;
    bool loop = false;
    explicit Track(double seconds, bool looping = false)
        : s(static_cast<std::size_t>(seconds * kRate), 0.0), loop(looping) {}
    void Add(long i, double v) {
        const long n = static_cast<long>(s.size());
        if (loop) i = ((i % n) + n) % n;
        if (i >= 0 && i < n) s[static_cast<std::size_t>(i)] += v;
    }
    // Renders `fn(t)` for `seconds` starting at `start` seconds.
    void Render(double start, double seconds, const std::function<double(double)>& fn) {
        const long first = std::lround(start * kRate);
        const long count = std::lround(seconds * kRate);
        for (long k = 0; k < count; ++k)
            Add(first + k, fn(static_cast<double>(k) / kRate));
    }
};

void Normalize(Track& t, double peak) {
    double m = 0.0;
    for (double v : t.s)
        m = std::max(m, std::abs(v));
    if (m > 0.0) {
        for (double& v : t.s)
            v *= peak / m;
    }
}

// Removes any DC offset (a kick's asymmetric decay leaves a little).
void CentreOnZero(Track& t) {
    double sum = 0.0;
    for (double v : t.s)
        sum += v;
    const double mean = t.s.empty() ? 0.0 : sum / static_cast<double>(t.s.size());
    for (double& v : t.s)
        v -= mean;
}

// Gentle saturation: rounds off the drum peaks so the music can sit louder
// without clipping.
void Saturate(Track& t, double drive) {
    Normalize(t, 1.0);
    for (double& v : t.s)
        v = std::tanh(drive * v) / std::tanh(drive);
}

// Short fades at both ends of a one-shot so it never starts or stops with a click.
void Fade(Track& t) {
    const std::size_t in = kRate / 1000;
    const std::size_t out = kRate / 200;
    for (std::size_t i = 0; i < in && i < t.s.size(); ++i)
        t.s[i] *= static_cast<double>(i) / in;
    for (std::size_t i = 0; i < out && i < t.s.size(); ++i)
        t.s[t.s.size() - 1 - i] *= static_cast<double>(i) / out;
}

bool WriteWav(const std::filesystem::path& path, const Track& t) {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(t.s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (double v : t.s) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return static_cast<bool>(out);
}

// ---- Sound effects -------------------------------------------------------

// A bell-like partial stack: fundamental, octave and a little of the twelfth.
double Bell(double hz, double t) {
    return std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * 2.0 * hz * t) * Exp(t, 0.08) +
           0.15 * std::sin(kTwoPi * 3.0 * hz * t) * Exp(t, 0.05);
}

Track Gold() {  // coin pickup: a quick B5 then a ringing E6
    Track t(0.45);
    t.Render(0.0, 0.45,
             [](double x) { return 0.6 * Bell(MidiHz(83), x) * Exp(x, 0.05) * std::min(1.0, x / 0.002); });
    t.Render(0.06, 0.39,
             [](double x) { return Bell(MidiHz(88), x) * Exp(x, 0.14) * std::min(1.0, x / 0.002); });
    return t;
}

Track Slide() {  // whoosh: noise through a band-pass that sweeps up and back down
    Track t(0.32);
    Noise n(11);
    Svf f;
    t.Render(0.0, 0.32, [&](double x) {
        const double p = x / 0.32;
        f.Step(n.Next(), 500.0 + 2200.0 * std::sin(kPi * p), 2.5);
        return f.Band() * std::sin(kPi * std::pow(p, 0.7));
    });
    return t;
}

Track Hit() {  // thud: a falling sine kick plus a muffled noise burst
    Track t(0.42);
    Noise n(23);
    Svf f;
    double phase = 0.0;
    t.Render(0.0, 0.42, [&](double x) {
        const double hz = 45.0 + 100.0 * Exp(x, 0.04);
        phase += hz / kRate;
        const double body = std::sin(kTwoPi * phase) * Exp(x, 0.12);
        f.Step(n.Next(), 900.0, 0.8);
        const double crunch = f.Low() * Exp(x, 0.03);
        return std::tanh(1.6 * body + 1.2 * crunch);
    });
    return t;
}

Track Item() {  // power-up: a bright rising arpeggio C6 E6 G6 C7
    Track t(0.75);
    const int notes[] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        const double hz = MidiHz(notes[i]);
        Osc tri(Osc::Wave::Triangle);
        t.Render(0.065 * i, 0.75 - 0.065 * i, [&, hz](double x) {
            const double vib = 1.0 + 0.004 * std::sin(kTwoPi * 7.0 * x);
            return (0.7 * tri.Next(hz * vib) + 0.3 * std::sin(kTwoPi * 2.0 * hz * x)) *
                   Adsr(x, 0.05, 0.004, 0.1, 0.5, 0.4) * (0.8 + 0.06 * i);
        });
    }
    return t;
}

Track ClickButton() {  // short tick: a 1.8 kHz blip with a click of noise
    Track t(0.06);
    Noise n(5);
    t.Render(0.0, 0.06, [&](double x) {
        return std::sin(kTwoPi * 1800.0 * x) * Exp(x, 0.008) + 0.5 * n.Next() * Exp(x, 0.0015);
    });
    return t;
}

// A brassy voice: saw through a low-pass that opens with the attack.
void Brass(Track& t, double start, double length, int note, double gain) {
    Osc a(Osc::Wave::Saw);
    Osc b(Osc::Wave::Saw);
    Svf f;
    const double hz = MidiHz(note);
    t.Render(start, length + 0.25, [=](double x) mutable {
        const double env = Adsr(x, length, 0.02, 0.1, 0.75, 0.2);
        const double v = 0.5 * a.Next(hz) + 0.5 * b.Next(hz * 1.004);
        f.Step(v, 600.0 + 3000.0 * env, 0.9);
        return gain * f.Low() * env;
    });
}

Track BuildingLevelUp() {  // fanfare: G4 C5 E5 G5, then a held C major chord
    Track t(1.5);
    const int run[] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i)
        Brass(t, 0.12 * i, 0.1, run[i], 0.8);
    for (int note : {72, 76, 79, 84})
        Brass(t, 0.5, 0.7, note, 0.45);
    Noise n(77);
    Svf f;
    t.Render(0.5, 0.9, [&](double x) {  // a soft cymbal under the chord
        f.Step(n.Next(), 6000.0, 0.7);
        return 0.15 * (n.Next() - f.Low()) * Exp(x, 0.25);
    });
    return t;
}

Track ResultMusicEffect() {  // jingle: a bouncy phrase landing on a long C
    Track t(2.3);
    struct N {
        double at;
        double len;
        int note;
    };
    const N lead[] = {{0.0, 0.12, 72},  {0.15, 0.12, 76}, {0.3, 0.12, 79}, {0.45, 0.25, 84},
                      {0.75, 0.12, 83}, {0.9, 0.12, 79},  {1.05, 0.9, 84}};
    for (const N& m : lead) {
        Osc sq(Osc::Wave::Square);
        Svf f;
        const double hz = MidiHz(m.note);
        t.Render(m.at, m.len + 0.3, [=](double x) mutable {
            f.Step(sq.Next(hz), 3500.0, 0.7);
            return 0.45 * f.Low() * Adsr(x, m.len, 0.005, 0.08, 0.6, 0.25);
        });
    }
    const N bass[] = {{0.0, 0.4, 48}, {0.45, 0.25, 55}, {0.75, 0.25, 52}, {1.05, 0.9, 48}};
    for (const N& m : bass) {
        Osc tri(Osc::Wave::Triangle);
        const double hz = MidiHz(m.note);
        t.Render(m.at, m.len + 0.3, [=](double x) mutable {
            return 0.5 * tri.Next(hz) * Adsr(x, m.len, 0.005, 0.1, 0.7, 0.25);
        });
    }
    Noise n(31);
    t.Render(1.05, 1.2, [&](double x) { return 0.12 * n.Next() * Exp(x, 0.3); });
    return t;
}

Track Back() {  // a falling two-note blip, E5 then A4
    Track t(0.2);
    const int notes[] = {76, 69};
    for (int i = 0; i < 2; ++i) {
        Osc sq(Osc::Wave::Square);
        Svf f;
        const double hz = MidiHz(notes[i]);
        t.Render(0.07 * i, 0.2 - 0.07 * i, [=](double x) mutable {
            f.Step(sq.Next(hz), 2500.0, 0.7);
            return f.Low() * Exp(x, 0.035);
        });
    }
    return t;
}

Track Sprint() {  // whoosh up: a rising noise band over a rising saw
    Track t(0.7);
    Noise n(41);
    Svf f;
    Osc saw(Osc::Wave::Saw);
    Svf g;
    t.Render(0.0, 0.7, [&](double x) {
        const double p = x / 0.7;
        f.Step(n.Next(), 300.0 * std::pow(14.0, p), 3.0);
        g.Step(saw.Next(180.0 * std::pow(4.5, p)), 2500.0, 0.7);
        const double env = std::min(1.0, p / 0.75) * std::min(1.0, (1.0 - p) / 0.12);
        return (f.Band() + 0.25 * g.Low()) * env;
    });
    return t;
}

// A square voice with a fifth above, gliding exponentially from `fromHz` to `toHz`.
Track Glide(double seconds, double fromHz, double toHz, double tremoloHz) {
    Track t(seconds);
    Osc a(Osc::Wave::Square);
    Osc b(Osc::Wave::Square);
    Svf f;
    t.Render(0.0, seconds, [&](double x) {
        const double p = x / seconds;
        const double hz = fromHz * std::pow(toHz / fromHz, p);
        f.Step(0.6 * a.Next(hz) + 0.4 * b.Next(hz * 1.5), 3000.0, 0.7);
        const double trem = 0.75 + 0.25 * std::sin(kTwoPi * tremoloHz * x);
        return f.Low() * trem * std::min(1.0, x / 0.01) * std::min(1.0, (seconds - x) / 0.08);
    });
    return t;
}

Track SpeedUp() {
    return Glide(0.5, 300.0, 1200.0, 14.0);
}
Track SpeedDown() {
    return Glide(0.55, 900.0, 200.0, 6.0);
}

Track EnergyBean() {  // pop: a fast upward chirp and a little ping above it
    Track t(0.16);
    double phase = 0.0;
    t.Render(0.0, 0.16, [&](double x) {
        const double hz = 400.0 + 700.0 * std::min(1.0, x / 0.035);
        phase += hz / kRate;
        return std::sin(kTwoPi * phase) * Exp(x, 0.04) * std::min(1.0, x / 0.002);
    });
    t.Render(0.03, 0.13, [](double x) { return 0.35 * std::sin(kTwoPi * 2200.0 * x) * Exp(x, 0.03); });
    return t;
}

Track Whistle() {  // referee's whistle: a warbling 2.9 kHz tone with breath
    Track t(0.7);
    Noise n(59);
    Svf f;
    double phase = 0.0;
    t.Render(0.0, 0.7, [&](double x) {
        // The pea inside rattles the pitch and the loudness about 35 times a second.
        const double warble = std::sin(kTwoPi * 35.0 * x);
        phase += (2900.0 + 120.0 * warble) / kRate;
        f.Step(n.Next(), 3000.0, 2.0);
        const double env = Adsr(x, 0.58, 0.02, 0.05, 0.9, 0.1);
        return (std::sin(kTwoPi * phase) * (0.7 + 0.3 * warble) + 0.25 * f.Band()) * env;
    });
    return t;
}

// ---- Background music ----------------------------------------------------

// 120 beats a minute, 12 bars of 4/4: 24 s. Bars 1-8 play a four-chord loop
// (C G Am F) twice under the tune; bars 9-12 are a bridge (F G Em G) that leads back
// to the first bar, so the file loops.
Track Music() {
    constexpr double kBeat = 0.5;
    constexpr int kBars = 12;
    Track t(kBars * 4 * kBeat, true);

    struct Note {
        double beat;
        double beats;
        int note;
    };
    // The tune, in beats from the start.
    std::vector<Note> tune = {
        {0, 1, 76},  {1, .5, 79},   {1.5, .5, 76},  {2, 1, 72},   {3, .5, 74},    {3.5, .5, 76}, {4, 1, 74},
        {5, .5, 71}, {5.5, .5, 74}, {6, 2, 79},     {8, 1, 72},   {9, .5, 76},    {9.5, .5, 81}, {10, 1, 79},
        {11, 1, 76}, {12, .5, 77},  {12.5, .5, 76}, {13, .5, 74}, {13.5, .5, 72}, {14, 2, 74},
    };
    // Bars 5-8: the same phrase, ending higher to lead into the bridge.
    for (std::size_t i = 0; i < 15; ++i)
        tune.push_back({tune[i].beat + 16, tune[i].beats, tune[i].note});
    for (const Note& n :
         std::vector<Note>{{28, .5, 81}, {28.5, .5, 79}, {29, .5, 77}, {29.5, .5, 76}, {30, 2, 72}}) {
        tune.push_back(n);
    }
    for (const Note& n : std::vector<Note>{{32, 1, 81},
                                           {33, 1, 84},
                                           {34, 1, 81},
                                           {35, 1, 77},
                                           {36, 1, 79},
                                           {37, 1, 83},
                                           {38, 2, 86},
                                           {40, .5, 76},
                                           {40.5, .5, 79},
                                           {41, 1, 83},
                                           {42, 1, 79},
                                           {43, 1, 76},
                                           {44, .5, 74},
                                           {44.5, .5, 76},
                                           {45, .5, 77},
                                           {45.5, .5, 79},
                                           {46, 1, 71},
                                           {47, 1, 74}}) {
        tune.push_back(n);
    }
    for (const Note& n : tune) {
        Osc sq(Osc::Wave::Square);
        Osc tri(Osc::Wave::Triangle);
        Svf f;
        const double hz = MidiHz(n.note);
        const double len = n.beats * kBeat * 0.85;
        t.Render(n.beat * kBeat, len + 0.2, [=](double x) mutable {
            const double vib = 1.0 + 0.003 * std::sin(kTwoPi * 5.5 * x) * std::min(1.0, x / 0.3);
            f.Step(0.5 * sq.Next(hz * vib) + 0.5 * tri.Next(hz * vib), 2800.0, 0.7);
            return 0.24 * f.Low() * Adsr(x, len, 0.01, 0.12, 0.65, 0.15);
        });
    }

    // Chords by bar: the bass root and the three notes of the off-beat stabs.
    struct Chord {
        int root;
        int stab[3];
    };
    const Chord C{48, {64, 67, 72}}, G{43, {62, 67, 71}}, Am{45, {64, 69, 72}}, F{41, {65, 69, 72}},
        Em{40, {64, 67, 71}};
    const Chord bars[kBars] = {C, G, Am, F, C, G, Am, F, F, G, Em, G};
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = bars[bar];
        const double b0 = bar * 4.0;
        // Bass: a bouncing eighth-note line of root, octave and fifth.
        const int steps[8] = {0, 0, 12, 0, 7, 0, 12, 7};
        for (int e = 0; e < 8; ++e) {
            Osc tri(Osc::Wave::Triangle);
            Osc saw(Osc::Wave::Saw);
            Svf f;
            const double hz = MidiHz(c.root + steps[e]);
            t.Render((b0 + e * 0.5) * kBeat, 0.5 * kBeat, [=](double x) mutable {
                f.Step(0.7 * tri.Next(hz) + 0.3 * saw.Next(hz), 700.0, 0.8);
                return 0.3 * f.Low() * Adsr(x, 0.17, 0.004, 0.08, 0.6, 0.05);
            });
        }
        // Off-beat chord stabs: the "pah" of an oom-pah.
        for (int beat = 0; beat < 4; ++beat) {
            for (int note : c.stab) {
                Osc tri(Osc::Wave::Triangle);
                const double hz = MidiHz(note);
                t.Render((b0 + beat + 0.5) * kBeat, 0.3, [=](double x) mutable {
                    return 0.05 * tri.Next(hz) * Adsr(x, 0.08, 0.003, 0.05, 0.5, 0.12);
                });
            }
        }
    }

    // Drums: kick on 1 and 3, snare on 2 and 4, closed hi-hat on every eighth, and
    // a snare roll in the last beat to turn the loop around.
    Noise noise(97);
    auto kick = [&](double beat) {
        double phase = 0.0;
        t.Render(beat * kBeat, 0.3, [=](double x) mutable {
            phase += (50.0 + 90.0 * Exp(x, 0.03)) / kRate;
            return 0.55 * std::sin(kTwoPi * phase) * Exp(x, 0.09);
        });
    };
    auto snare = [&](double beat, double gain) {
        Svf f;
        t.Render(beat * kBeat, 0.22, [&, gain](double x) mutable {
            f.Step(noise.Next(), 3500.0, 0.6);
            return gain * (f.Low() * Exp(x, 0.06) + 0.4 * std::sin(kTwoPi * 190.0 * x) * Exp(x, 0.04));
        });
    };
    auto hat = [&](double beat, double gain) {
        Svf f;
        t.Render(beat * kBeat, 0.06, [&, gain](double x) mutable {
            const double v = noise.Next();
            f.Step(v, 7000.0, 0.7);
            return gain * (v - f.Low()) * Exp(x, 0.015);
        });
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        kick(b0);
        kick(b0 + 2);
        snare(b0 + 1, 0.3);
        if (bar == kBars - 1) {
            for (int s = 0; s < 4; ++s)
                snare(b0 + 3 + 0.25 * s, 0.16 + 0.04 * s);
        } else {
            snare(b0 + 3, 0.3);
        }
        for (int e = 0; e < 8; ++e)
            hat(b0 + 0.5 * e, e % 2 ? 0.07 : 0.1);
    }
    return t;
}

// The park's music: 100 beats a minute, 16 bars of 4/4 (38.4 s), F major, a
// music-box bell over soft pads and brushed drums: a stroll, not a race. Every
// chord's tune is made of its own tones in a fixed rhythm, so it never clashes.
Track ParkMusic() {
    constexpr double kBeat = 0.6;
    constexpr int kBars = 16;
    Track t(kBars * 4 * kBeat, true);
    struct Chord {
        int root;
        int tones[4];  // the tune's notes, low to high
    };
    const Chord F{41, {72, 77, 81, 84}}, Dm{38, {74, 77, 81, 86}}, Bb{46, {74, 77, 82, 86}},
        C{36, {72, 76, 79, 84}}, Am{45, {72, 76, 81, 84}}, Gm{43, {74, 79, 82, 86}};
    const Chord bars[kBars] = {F, Dm, Bb, C, F, Am, Bb, C, Dm, Am, Bb, F, Gm, C, F, C};
    // (beat in bar, length in beats, index into the chord's tones)
    struct Step {
        double beat, beats;
        int tone;
    };
    const std::vector<Step> phrases[2] = {
        {{0, 1, 1}, {1, .5, 2}, {1.5, .5, 3}, {2, 1.5, 2}, {3.5, .5, 1}},
        {{0, .5, 3}, {.5, .5, 2}, {1, 1, 1}, {2, .5, 0}, {2.5, .5, 1}, {3, 1, 2}},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = bars[bar];
        const double b0 = bar * 4.0;
        const bool lastOfPhrase = bar % 4 == 3;
        const auto& phrase = phrases[(bar / 2) % 2];
        for (const Step& st : phrase) {
            if (lastOfPhrase && st.beat >= 2) break;  // each fourth bar breathes
            const double hz = MidiHz(c.tones[st.tone]);
            const double len = st.beats * kBeat;
            t.Render((b0 + st.beat) * kBeat, len + 0.8, [=](double x) {
                // A bell: a sine with a faint octave and a ringing decay.
                const double v =
                    std::sin(kTwoPi * hz * x) + 0.25 * std::sin(kTwoPi * 2.0 * hz * x) * Exp(x, 0.15);
                return 0.22 * v * Exp(x, 0.55) * std::min(1.0, x / 0.004);
            });
        }
        if (lastOfPhrase) {
            const double hz = MidiHz(c.tones[0]);
            t.Render((b0 + 2) * kBeat, 2 * kBeat + 0.8, [=](double x) {
                return 0.2 * std::sin(kTwoPi * hz * x) * Exp(x, 0.8) * std::min(1.0, x / 0.004);
            });
        }
        // Pad: the chord's lower tones, swelling in and out over the bar.
        for (int k = 0; k < 3; ++k) {
            Osc tri(Osc::Wave::Triangle);
            const double hz = MidiHz(c.tones[k] - 12);
            t.Render(b0 * kBeat, 4 * kBeat + 0.3, [=](double x) mutable {
                return 0.045 * tri.Next(hz) * Adsr(x, 4 * kBeat, 0.4, 0.5, 0.8, 0.3);
            });
        }
        // Bass on beats 1 and 3, the fifth on 3.
        for (int beat : {0, 2}) {
            Osc sine(Osc::Wave::Sine);
            const double hz = MidiHz(c.root + (beat == 2 ? 7 : 0));
            t.Render((b0 + beat) * kBeat, 2 * kBeat, [=](double x) mutable {
                return 0.32 * sine.Next(hz) * Adsr(x, 1.6 * kBeat, 0.01, 0.2, 0.6, 0.1);
            });
        }
    }
    // Brushed drums: a soft kick on 1, a brush swish on 2 and 4.
    Noise noise(311);
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        double phase = 0.0;
        t.Render(b0 * kBeat, 0.3, [=](double x) mutable {
            phase += (45.0 + 60.0 * Exp(x, 0.03)) / kRate;
            return 0.3 * std::sin(kTwoPi * phase) * Exp(x, 0.1);
        });
        for (int beat : {1, 3}) {
            Svf f;
            t.Render((b0 + beat) * kBeat, 0.25, [&](double x) mutable {
                f.Step(noise.Next(), 5000.0, 0.5);
                return 0.09 * f.Band() * Adsr(x, 0.12, 0.03, 0.05, 0.6, 0.1);
            });
        }
    }
    return t;
}

// The race's music: 150 beats a minute, 16 bars of 4/4 (25.6 s), A minor, a bright
// saw lead over a driving eighth-note bass and four-on-the-floor drums.
Track RaceMusic() {
    constexpr double kBeat = 0.4;
    constexpr int kBars = 16;
    Track t(kBars * 4 * kBeat, true);
    struct Chord {
        int root;
        int tones[4];
    };
    const Chord Am{45, {69, 72, 76, 81}}, F{41, {69, 72, 77, 81}}, C{48, {67, 72, 76, 79}},
        G{43, {67, 71, 74, 79}}, E{40, {68, 71, 76, 80}}, Dm{38, {69, 74, 77, 81}};
    const Chord bars[kBars] = {Am, F, C, G, Am, F, C, E, F, G, Am, Am, Dm, F, G, E};
    struct Step {
        double beat, beats;
        int tone;
    };
    // A running figure, then a call with a held note.
    const std::vector<Step> phrases[2] = {
        {{0, .5, 2}, {.5, .5, 3}, {1, .5, 2}, {1.5, .5, 1}, {2, 1, 2}, {3, .5, 0}, {3.5, .5, 1}},
        {{0, 1.5, 3}, {1.5, .5, 2}, {2, .5, 1}, {2.5, .5, 2}, {3, 1, 0}},
    };
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = bars[bar];
        const double b0 = bar * 4.0;
        for (const Step& st : phrases[bar % 2]) {
            Osc saw(Osc::Wave::Saw);
            Osc sq(Osc::Wave::Square);
            Svf f;
            const double hz = MidiHz(c.tones[st.tone]);
            const double len = st.beats * kBeat * 0.8;
            t.Render((b0 + st.beat) * kBeat, len + 0.1, [=](double x) mutable {
                f.Step(0.6 * saw.Next(hz) + 0.4 * sq.Next(hz * 1.003), 2200.0 + 1800.0 * Exp(x, 0.06), 0.9);
                return 0.17 * f.Low() * Adsr(x, len, 0.005, 0.08, 0.7, 0.06);
            });
        }
        // Bass: eighths on the root with an octave jump on the off-beats.
        for (int e = 0; e < 8; ++e) {
            Osc saw(Osc::Wave::Saw);
            Svf f;
            const double hz = MidiHz(c.root + (e % 2 ? 12 : 0));
            t.Render((b0 + e * 0.5) * kBeat, 0.5 * kBeat, [=](double x) mutable {
                f.Step(saw.Next(hz), 900.0, 0.9);
                return 0.26 * f.Low() * Adsr(x, 0.14, 0.003, 0.06, 0.6, 0.04);
            });
        }
    }
    Noise noise(733);
    for (int bar = 0; bar < kBars; ++bar) {
        const double b0 = bar * 4.0;
        for (int beat = 0; beat < 4; ++beat) {
            double phase = 0.0;
            t.Render((b0 + beat) * kBeat, 0.25, [=](double x) mutable {
                phase += (48.0 + 110.0 * Exp(x, 0.025)) / kRate;
                return 0.5 * std::sin(kTwoPi * phase) * Exp(x, 0.08);
            });
        }
        for (int beat : {1, 3}) {
            Svf f;
            t.Render((b0 + beat) * kBeat, 0.2, [&](double x) mutable {
                f.Step(noise.Next(), 3800.0, 0.6);
                return 0.28 * (f.Low() * Exp(x, 0.05) + 0.3 * std::sin(kTwoPi * 200.0 * x) * Exp(x, 0.03));
            });
        }
        for (int e = 0; e < 8; ++e) {
            Svf f;
            t.Render((b0 + 0.5 * e + 0.25) * kBeat, 0.05, [&](double x) mutable {
                const double v = noise.Next();
                f.Step(v, 8000.0, 0.7);
                return 0.08 * (v - f.Low()) * Exp(x, 0.012);
            });
        }
    }
    return t;
}

struct Sound {
    const char* name;
    Track (*make)();
};

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = argc > 1 ? argv[1] : "assets/Audio";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Sound sounds[] = {
        {"Gold", Gold},
        {"Slide", Slide},
        {"Hit", Hit},
        {"Item", Item},
        {"ClickButton", ClickButton},
        {"BuildingLevelUp", BuildingLevelUp},
        {"ResultMusicEffect", ResultMusicEffect},
        {"Back", Back},
        {"Sprint", Sprint},
        {"SpeedUp", SpeedUp},
        {"SpeedDown", SpeedDown},
        {"EnergyBean", EnergyBean},
        {"Whistle", Whistle},
    };
    int failures = 0;
    for (const Sound& s : sounds) {
        Track t = s.make();
        CentreOnZero(t);
        Normalize(t, 0.89);  // -1 dBFS
        Fade(t);
        const auto path = dir / (std::string(s.name) + ".wav");
        if (!WriteWav(path, t)) {
            std::fprintf(stderr, "gen-sounds: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    // Music per scene: the run's (the first one written, kept at its name), the
    // park's and the race's, each a seamless loop under the effects.
    const Sound music[] = {
        {"BackgroundMusic", Music}, {"Music/Playground", ParkMusic}, {"Music/Race", RaceMusic}};
    std::filesystem::create_directories(dir / "Music", ec);
    for (const Sound& m : music) {
        Track t = m.make();
        CentreOnZero(t);
        Saturate(t, 1.8);
        Normalize(t, 0.79);  // -2 dBFS: music sits under the effects
        const auto path = dir / (std::string(m.name) + ".wav");
        if (!WriteWav(path, t)) {
            std::fprintf(stderr, "gen-sounds: cannot write %s\n", path.string().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
