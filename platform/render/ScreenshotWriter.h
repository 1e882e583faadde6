#pragma once
// ScreenshotWriter: turns read-back frames into PNG files on a worker thread, so
// the game loop only pays for the pixel copy. Rows arrive bottom-up (as GL reads
// them) and are flipped here; alpha is forced opaque. Owned by the GL renderer;
// the thread starts with the first job and is joined, after the queue drains,
// when the writer is destroyed. In the browser (no threads) pictures are written
// at once and handed to the page.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ScreenshotWriter {
  public:
    ScreenshotWriter() = default;
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
    ~ScreenshotWriter();

    void Submit(std::string path, int width, int height, std::vector<uint8_t> rgbaBottomUp);
    // Writes on the calling thread instead (where there are no threads: the
    // browser, whose page is then told the file's path); counted as Submit's are.
    bool WriteNow(const std::string& path, int width, int height, std::vector<uint8_t> rgbaBottomUp);
    // Waits until every submitted picture is written (or failed).
    void WaitIdle();
    int Written() const;
    int Failed() const;

    // Flips, makes the folder and encodes; used by the worker, callable directly.
    static bool WritePng(const std::string& path, int width, int height, std::vector<uint8_t>& rgbaBottomUp);

  private:
    struct Job {
        std::string path;
        int width;
        int height;
        std::vector<uint8_t> pixels;
    };
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::thread thread_;
    bool busy_ = false;
    bool stop_ = false;
    int written_ = 0;
    int failed_ = 0;
};

}  // namespace engine
