#pragma once
// WavReader: reads the header of a RIFF/WAVE file (what a clip is: channels, rate,
// length) and, for 16-bit PCM, its samples. The backends take clip facts from here
// because SDL_mixer converts samples to the device's format and forgets them.
// Stateless.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

struct WavInfo {
    static constexpr int kPcm = 1;
    static constexpr int kFloat = 3;

    int format = 0;  // kPcm or kFloat (an extensible header is reported as its subformat)
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0;  // bytes per frame
    std::uint64_t frames = 0;
    std::uint64_t dataOffset = 0;  // byte offset of the samples in the file
    std::uint64_t dataBytes = 0;

    double Seconds() const { return sampleRate > 0 ? static_cast<double>(frames) / sampleRate : 0.0; }
};

class WavReader {
  public:
    // False with a reason in `error` when the file is missing, not a WAVE file, or
    // its format is not PCM (8, 16, 24, 32 bit) or 32-bit float.
    static bool ReadInfo(const std::string& path, WavInfo& info, std::string& error);
    static bool ReadInfo(std::istream& in, WavInfo& info, std::string& error);
    // Interleaved samples of a 16-bit PCM file.
    static bool ReadSamples16(const std::string& path, WavInfo& info, std::vector<std::int16_t>& samples,
                              std::string& error);
};

}  // namespace engine
