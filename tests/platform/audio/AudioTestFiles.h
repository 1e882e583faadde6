#pragma once
// WAV files for the audio tests: bytes built chunk by chunk (so a case can bend
// any part), and short tones written to a temporary folder.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace engine {

// Builds WAV bytes chunk by chunk, so a case can leave out or bend any part.
class WavBytes {
  public:
    WavBytes& Riff(const char* form = "WAVE") {
        bytes_ += "RIFF";
        U32(0);  // patched by Take()
        bytes_ += form;
        return *this;
    }
    WavBytes& Format(int format, int channels, int rate, int bits, int extraBytes = 0, int subformat = 0) {
        bytes_ += "fmt ";
        U32(static_cast<std::uint32_t>(16 + extraBytes));
        U16(static_cast<std::uint16_t>(format));
        U16(static_cast<std::uint16_t>(channels));
        U32(static_cast<std::uint32_t>(rate));
        U32(static_cast<std::uint32_t>(rate * channels * bits / 8));
        U16(static_cast<std::uint16_t>(channels * bits / 8));
        U16(static_cast<std::uint16_t>(bits));
        if (extraBytes >= 10) {  // WAVE_FORMAT_EXTENSIBLE: cbSize, valid bits, mask, GUID
            U16(static_cast<std::uint16_t>(extraBytes - 2));
            U16(static_cast<std::uint16_t>(bits));
            U32(0);
            U16(static_cast<std::uint16_t>(subformat));
            bytes_.append(static_cast<std::size_t>(extraBytes - 10), '\0');
        } else {
            bytes_.append(static_cast<std::size_t>(extraBytes), '\0');
        }
        return *this;
    }
    WavBytes& Chunk(const char* id, std::uint32_t declared, std::size_t actual) {
        bytes_ += id;
        U32(declared);
        bytes_.append(actual, '\x01');
        return *this;
    }
    WavBytes& Samples(const std::string& samples) {
        bytes_ += "data";
        U32(static_cast<std::uint32_t>(samples.size()));
        bytes_ += samples;
        return *this;
    }
    std::string Take() {
        std::string b = bytes_;
        const auto size = static_cast<std::uint32_t>(b.size() - 8);
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<char>((size >> (8 * i)) & 0xFF);
        return b;
    }

  private:
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_ += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    void U16(std::uint16_t v) {
        bytes_ += static_cast<char>(v & 0xFF);
        bytes_ += static_cast<char>(v >> 8);
    }
    std::string bytes_;
};

// A 16-bit PCM tone of `seconds` at 440 Hz.
inline std::string ToneWav(double seconds, int rate = 22050, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * rate);
    std::string samples;
    for (std::size_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * i / rate));
        for (int c = 0; c < channels; ++c) {
            samples += static_cast<char>(v & 0xFF);
            samples += static_cast<char>((v >> 8) & 0xFF);
        }
    }
    return WavBytes().Riff().Format(1, channels, rate, 16).Samples(samples).Take();
}

// A folder of its own under the temporary folder, removed with the object.
class TempDir {
  public:
    explicit TempDir(const std::string& tag)
        : path_(std::filesystem::temp_directory_path() /
                ("audio_test_" + std::to_string(::getpid()) + "_" + tag)) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string Write(const std::string& name, const std::string& bytes) const {
        const auto p = path_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

  private:
    std::filesystem::path path_;
};

}  // namespace engine
