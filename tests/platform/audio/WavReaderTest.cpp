/*
 * Checks what the WAV header reader accepts and the facts it returns. Byte strings assembled chunk
 * by chunk are read through a stream, and a missing file goes through the overload that takes a
 * path. A successful read fills in channels, rate and frame count; a failed one must leave an
 * error message.
 */
#include "platform/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "tests/platform/audio/AudioTestFiles.h"

namespace engine {
namespace {

TEST(WavReader, Headers) {
    struct Case {
        const char* name;
        // Chunk takes the size to declare and then the number of bytes to write, so a header can
        // be made to disagree with its content.
        std::string bytes;
        bool ok;
        int channels;
        int rate;
        std::uint64_t frames;
    };
    // Frames are the data bytes divided by channels times bytes per sample: 44100 / (1 * 2) =
    // 22050, and for 32-bit float 4800 / 4 = 1200. Where the declared size exceeds the content,
    // the 100 bytes present give 50 frames. The LIST chunk declares 3 bytes but occupies 4, and a
    // reader that missed the padding would look for the data chunk one byte early.
    const Case cases[] = {
        {"mono 16-bit", WavBytes().Riff().Format(1, 1, 22050, 16).Chunk("data", 44100, 44100).Take(), true, 1,
         22050, 22050},
        {"stereo 8-bit", WavBytes().Riff().Format(1, 2, 8000, 8).Chunk("data", 16000, 16000).Take(), true, 2,
         8000, 8000},
        {"float", WavBytes().Riff().Format(3, 1, 48000, 32).Chunk("data", 4800, 4800).Take(), true, 1, 48000,
         1200},
        {"extensible PCM",
         WavBytes().Riff().Format(0xFFFE, 2, 44100, 16, 24, 1).Chunk("data", 400, 400).Take(), true, 2, 44100,
         100},
        // An odd-sized chunk before the samples is padded to an even size.
        {"odd chunk first",
         WavBytes().Riff().Format(1, 1, 22050, 16).Chunk("LIST", 3, 4).Chunk("data", 8, 8).Take(), true, 1,
         22050, 4},
        // A streaming writer's unset size: the samples are what the file holds.
        {"data size too large",
         WavBytes().Riff().Format(1, 1, 22050, 16).Chunk("data", 0xFFFFFFFF, 100).Take(), true, 1, 22050, 50},
        {"not WAVE", WavBytes().Riff("AVI ").Format(1, 1, 22050, 16).Chunk("data", 2, 2).Take(), false, 0, 0,
         0},
        {"empty", std::string(), false, 0, 0, 0},
        {"no format", WavBytes().Riff().Chunk("data", 2, 2).Take(), false, 0, 0, 0},
        {"no data", WavBytes().Riff().Format(1, 1, 22050, 16).Take(), false, 0, 0, 0},
        {"ADPCM", WavBytes().Riff().Format(2, 1, 22050, 4).Chunk("data", 2, 2).Take(), false, 0, 0, 0},
        {"zero channels", WavBytes().Riff().Format(1, 0, 22050, 16).Chunk("data", 2, 2).Take(), false, 0, 0,
         0},
        {"cut in format", WavBytes().Riff().Format(1, 1, 22050, 16).Take().substr(0, 28), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        // Made anew for each case, so no result can be left over from the previous one.
        WavInfo info;
        std::string error;
        // Prints the reader's own message when a case that should pass does not.
        ASSERT_EQ(WavReader::ReadInfo(in, info, error), c.ok) << error;
        // Rejected input has no facts to compare; the zeros in those rows are fillers.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(info.channels, c.channels);
        EXPECT_EQ(info.sampleRate, c.rate);
        EXPECT_EQ(info.frames, c.frames);
    }
}

TEST(WavReader, MissingFile) {
    WavInfo info;
    std::string error;
    EXPECT_FALSE(WavReader::ReadInfo("/nonexistent/x.wav", info, error));
    // The message has to name the path, so that a log line alone shows which file failed.
    EXPECT_NE(error.find("/nonexistent/x.wav"), std::string::npos);
}

}  // namespace
}  // namespace engine
