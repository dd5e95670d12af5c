// One worker thread encodes and writes canvas files in the order they were started. Finished saves
// wait in a list until the main thread collects them, so call-backs never run on the worker.
// A WebAssembly build without threads, where std::thread cannot start, writes them in start().
#include "engine/detail/background_saves.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace eng::saves {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHaveThreads = false;
#else
constexpr bool kHaveThreads = true;
#endif

struct Job {
    std::filesystem::path path;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    Done done;
    bool ok = false;
    std::string
        failure;  // logged on the main thread, where the runners' sinks trace it in frame order
};

class Worker {
  public:
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void start(Job job) {
        {
            std::lock_guard lock(mutex_);
            if (!threaded_) {
                job.ok = writePng(job.path, job.width, job.height, job.pixels.data(), job.failure);
                finished_.push_back(std::move(job));
                return;
            }
            queued_.push_back(std::move(job));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }

    // Swaps the finished saves into `out`; an empty list costs no allocation, since frames ask
    // every tick.
    void takeFinished(std::vector<Job>& out) {
        std::lock_guard lock(mutex_);
        if (!finished_.empty()) out.swap(finished_);
    }

    void waitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return queued_.empty() && !busy_; });
    }

    bool pending() {
        std::lock_guard lock(mutex_);
        return !queued_.empty() || busy_;
    }

    void useThread(bool use) {
        waitIdle();
        std::lock_guard lock(mutex_);
        threaded_ = use && kHaveThreads;
    }

  private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
            if (queued_.empty()) return;
            Job job = std::move(queued_.front());
            queued_.pop_front();
            busy_ = true;
            lock.unlock();
            job.ok = writePng(job.path, job.width, job.height, job.pixels.data(), job.failure);
            lock.lock();
            finished_.push_back(std::move(job));
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> queued_;
    std::vector<Job> finished_;
    bool busy_ = false, stopping_ = false, threaded_ = kHaveThreads;
    std::thread thread_;
};

Worker& worker() {
    static Worker instance;
    return instance;
}

// Pixel buffers of finished saves, kept for the next copies so that a snapshot does not map a new
// full-screen buffer each time. Main thread only.
constexpr std::size_t kSpareBuffers = 2;
std::vector<std::vector<std::uint32_t>>& spares() {
    static std::vector<std::vector<std::uint32_t>> buffers;
    return buffers;
}

}  // namespace

void start(std::filesystem::path path, int width, int height, std::vector<std::uint32_t> pixels,
           Done done) {
    worker().start({std::move(path), width, height, std::move(pixels), std::move(done), false, {}});
}

void deliverFinished() {
    std::vector<Job> finished;
    worker().takeFinished(finished);
    for (Job& job : finished) {
        if (job.ok) {
            if (const auto& saved = Director::get().observer().fileSaved) saved(job.path);
        } else {
            logLine("canvas", "cannot save " + job.path.string() + ": " + job.failure);
        }
        if (job.done) job.done(job.ok, job.path, job.pixels);
        if (spares().size() < kSpareBuffers && !job.pixels.empty())
            spares().push_back(std::move(job.pixels));
    }
}

std::vector<std::uint32_t> spareBuffer() {
    if (spares().empty()) return {};
    std::vector<std::uint32_t> buffer = std::move(spares().back());
    spares().pop_back();
    return buffer;
}

void finishAll() {
    worker().waitIdle();
    deliverFinished();
}

bool pending() { return worker().pending(); }

void useWorkerThread(bool use) { worker().useThread(use); }

}  // namespace eng::saves
