/*
 * Walks the chunks of a RIFF/WAVE stream to fill a WavInfo, and loads the samples of 16-bit PCM
 * files. Both calls that take a path open the file and hand it to the stream version of ReadInfo,
 * which stops at the data chunk and checks the format fields before it derives the frame count.
 * ReadSamples16 then seeks back to the sample offset found there. A failure returns false with a
 * reason in the error string, and info may by then be partly filled.
 */
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <istream>

namespace engine {

namespace {

// Builds the value byte by byte from little-endian order, so it needs neither an aligned pointer
// nor a little-endian machine: bytes 44 AC 00 00 give 44100.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool ReadBytes(std::istream& in, std::uint8_t* out, std::size_t n) {
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<std::size_t>(in.gcount()) == n;
}

constexpr int kExtensible = 0xFFFE;

}  // namespace

bool WavReader::ReadInfo(std::istream& in, WavInfo& info, std::string& error) {
    info = {};
    in.seekg(0, std::ios::end);
    // tellg gives -1 when it fails; the clamp turns that into size 0 instead of a huge unsigned
    // number.
    const auto fileSize = static_cast<std::uint64_t>(std::max<std::streamoff>(0, in.tellg()));
    in.seekg(0, std::ios::beg);

    std::array<std::uint8_t, 12> riff{};
    if (!ReadBytes(in, riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
        std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    std::uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        std::array<std::uint8_t, 8> header{};
        in.seekg(static_cast<std::streamoff>(pos));
        if (!ReadBytes(in, header.data(), header.size())) break;
        const std::uint64_t size = U32(header.data() + 4);
        const std::uint64_t body = pos + 8;
        if (std::memcmp(header.data(), "fmt ", 4) == 0) {
            if (size < 16) {
                error = "format chunk too short";
                return false;
            }
            std::array<std::uint8_t, 40> fmt{};
            // Takes at most the 40 bytes of an extensible format chunk. Anything longer is
            // skipped, because the next seek is worked out from pos and size, not from where this
            // read ended.
            const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, fmt.size()));
            if (!ReadBytes(in, fmt.data(), n)) {
                error = "format chunk cut short";
                return false;
            }
            info.format = U16(fmt.data());
            info.channels = U16(fmt.data() + 2);
            info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
            info.blockAlign = U16(fmt.data() + 12);
            info.bitsPerSample = U16(fmt.data() + 14);
            // The extensible header names the real format in the first two bytes
            // of its subformat GUID.
            if (info.format == kExtensible) info.format = n >= 26 ? U16(fmt.data() + 24) : 0;
            haveFormat = true;
        } else if (std::memcmp(header.data(), "data", 4) == 0) {
            if (!haveFormat) {
                error = "samples before the format chunk";
                return false;
            }
            // At least 44 here: 12 bytes of RIFF header, 24 or more of format chunk and this
            // chunk's own 8-byte header. So 0 can stand for "no data chunk" below.
            info.dataOffset = body;
            // Streaming writers leave the size unset or too large: trust the file.
            info.dataBytes = std::min(size, fileSize - body);
            break;
        }
        // A 5-byte body in the chunk at 12 starts at 20 and puts the next header at 26. The sum is
        // 64-bit, so a 32-bit chunk size cannot wrap it.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFormat) {
        error = "no format chunk";
        return false;
    }
    if (info.dataOffset == 0) {
        error = "no data chunk";
        return false;
    }
    const bool pcm = info.format == WavInfo::kPcm && (info.bitsPerSample == 8 || info.bitsPerSample == 16 ||
                                                      info.bitsPerSample == 24 || info.bitsPerSample == 32);
    const bool flt = info.format == WavInfo::kFloat && info.bitsPerSample == 32;
    if (!pcm && !flt) {
        error = "unsupported sample format " + std::to_string(info.format) + "/" +
                std::to_string(info.bitsPerSample) + " bit";
        return false;
    }
    // For 16-bit stereo a frame must be 2 * 16 / 8 = 4 bytes. This also keeps blockAlign above
    // zero for the division below.
    if (info.channels < 1 || info.channels > 8 || info.sampleRate < 1 || info.sampleRate > 384000 ||
        info.blockAlign != info.channels * info.bitsPerSample / 8) {
        error = "inconsistent format chunk";
        return false;
    }
    // Integer division drops a partial last frame: 10 bytes at 4 per frame count as 2 frames.
    info.frames = info.dataBytes / static_cast<std::uint64_t>(info.blockAlign);
    return true;
}

bool WavReader::ReadInfo(const std::string& path, WavInfo& info, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    return ReadInfo(in, info, error);
}

bool WavReader::ReadSamples16(const std::string& path, WavInfo& info, std::vector<std::int16_t>& samples,
                              std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    if (!ReadInfo(in, info, error)) return false;
    if (info.format != WavInfo::kPcm || info.bitsPerSample != 16) {
        error = "not 16-bit PCM";
        return false;
    }
    // Counts single samples, not frames: 100 stereo frames give 200 samples and 400 bytes.
    const std::uint64_t count = info.frames * static_cast<std::uint64_t>(info.channels);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count * 2));
    in.clear();
    in.seekg(static_cast<std::streamoff>(info.dataOffset));
    if (!ReadBytes(in, bytes.data(), bytes.size())) {
        error = "samples cut short";
        return false;
    }
    // Touched only after a full read, so a failure leaves the caller's vector as it was.
    samples.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(U16(&bytes[i * 2]));
    }
    return true;
}

}  // namespace engine
