/*
 * Queues pictures for one worker thread, which flips, encodes and writes them in the order
 * submitted. Submit and Run share the queue, flags and counters under mutex_; wake_ tells the
 * worker of a job or of stopping, and idle_ tells WaitIdle that nothing is left. WriteNow skips
 * the queue but shares WritePng and the counters.
 */
#include "platform/render/ScreenshotWriter.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

// The one place stb_image_write's implementation is compiled.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

ScreenshotWriter::~ScreenshotWriter() {
    {
        // Set under the lock so that the worker cannot miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ScreenshotWriter::Submit(std::string path, int width, int height, std::vector<uint8_t> rgbaBottomUp) {
    {
        std::lock_guard lock(mutex_);
        // A thread started here blocks on mutex_ until the job below is queued, so its first look
        // finds work.
        if (!thread_.joinable()) thread_ = std::thread(&ScreenshotWriter::Run, this);
        jobs_.push_back(Job{std::move(path), width, height, std::move(rgbaBottomUp)});
    }
    wake_.notify_one();
}

bool ScreenshotWriter::WriteNow(const std::string& path, int width, int height,
                                std::vector<uint8_t> rgbaBottomUp) {
    const bool ok = WritePng(path, width, height, rgbaBottomUp);
    {
        std::lock_guard lock(mutex_);
        ++(ok ? written_ : failed_);
    }
#ifdef __EMSCRIPTEN__
    // The file is in the page's memory (or its stored data folder): the page
    // makes it something a player or a test can take away.
    if (ok) EM_ASM({ if (Module.runnerScreenshotWritten) Module.runnerScreenshotWritten(UTF8ToString($0)); },
                   path.c_str());
#endif
    return ok;
}

void ScreenshotWriter::WaitIdle() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the job being written has already left it, and busy_ stands
    // for that one.
    idle_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

int ScreenshotWriter::Written() const {
    std::lock_guard lock(mutex_);
    return written_;
}

int ScreenshotWriter::Failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void ScreenshotWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Encoding runs unlocked, so Submit does not wait for the disk.
        lock.unlock();
        const bool ok = WritePng(job.path, job.width, job.height, job.pixels);
        lock.lock();
        busy_ = false;
        // Counted before waiters are woken, so Written and Failed are up to date when WaitIdle
        // returns.
        ++(ok ? written_ : failed_);
        if (jobs_.empty()) idle_.notify_all();
    }
}

bool ScreenshotWriter::WritePng(const std::string& path, int width, int height,
                                std::vector<uint8_t>& pixels) {
    const size_t stride = static_cast<size_t>(width) * 4;
    if (width <= 0 || height <= 0 || pixels.size() < stride * static_cast<size_t>(height)) {
        Log::Error("Screenshot {}: no pixels", path);
        return false;
    }
    // Swaps rows in place, changing the caller's buffer. With 5 rows, 0 trades with 4 and 1 with
    // 3, while the middle row stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(stride * y),
                         pixels.begin() + static_cast<std::ptrdiff_t>(stride * (y + 1)),
                         pixels.begin() + static_cast<std::ptrdiff_t>(stride * (height - 1 - y)));
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    const std::filesystem::path file(path);
    if (file.has_parent_path()) {
        // The error code keeps a failure here from throwing; a folder that is still missing shows
        // up as a failed write below.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), static_cast<int>(stride))) {
        Log::Error("Screenshot {}: could not write the file", path);
        return false;
    }
    Log::Info("Screenshot written: {} ({}x{})", path, width, height);
    return true;
}

}  // namespace engine
