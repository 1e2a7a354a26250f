// Text data-file runs on several threads: the thread count, the cutting of the source into
// blocks of lines, the worker threads and the hand-over of their blocks in order.
#include "processing/data_file_parallel.h"

#include <sched.h>

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "model/names.h"
#include "processing/pointfiles.h"

namespace {

// The characters of a line that a block keeps: one more than the readers keep, so that they
// still see that the line is too long.
constexpr std::size_t KeptLineLength = MaxPointLineLength + 1;

// Cuts a source into blocks of whole lines, by the line rule of every reader (`ReadSourceLine`):
// each line is stored with a line feed as its line end, so a CR LF or a lone CR that the source
// holds, wherever it falls in the reading, ends one line, and a line is counted when the readers
// count it.
class LineCutter {
  public:
    LineCutter(std::istream& in, std::size_t blockBytes)
        : in_(in),
          blockBytes_(std::max<std::size_t>(blockBytes, 1)),
          line_(std::make_unique<char[]>(KeptLineLength)) {}

    // Fills `block->text` and `block->points` with the next lines; false when the source has
    // none left.
    bool Next(LineBlock* block) {
        block->text.clear();
        block->points = 0;
        while (block->text.size() < blockBytes_) {
            std::size_t length = 0;
            const int kind = ReadSourceLine(in_, line_.get(), KeptLineLength, &length);
            if (kind == READ_END_OF_FILE) break;
            if (kind == READ_OK) ++block->points;
            block->text.append(line_.get(), length);
            block->text.push_back('\n');
        }
        return !block->text.empty();
    }

  private:
    std::istream& in_;
    std::size_t blockBytes_;
    std::unique_ptr<char[]> line_;  // the line being cut, KeptLineLength characters
};

// The blocks in flight and the worker threads that process them. Blocks are numbered in the
// order of the source; block n lives in slot n modulo the slot count until it is handed on.
class BlockPipeline {
  public:
    BlockPipeline(int threads, const std::function<std::unique_ptr<BlockWorker>()>& makeWorker,
                  std::size_t blockBytes)
        : maxWorkers_(static_cast<std::size_t>(std::clamp(threads, 1, MaxThreadCount))),
          makeWorker_(makeWorker),
          slots_(maxWorkers_ * BlocksPerWorker),
          blockCapacity_(blockBytes + KeptLineLength + 1) {
        // Room for every worker and thread at once: a thread that has started is always kept.
        workers_.reserve(maxWorkers_);
        threads_.reserve(maxWorkers_);
    }

    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // Every worker thread is stopped and joined, whatever state the run ended in.
    ~BlockPipeline() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (std::thread& thread : threads_) thread.join();
    }

    void Run(LineCutter& cutter, const std::function<void(const LineBlock&)>& write) {
        unsigned long counted = 0;
        bool sourceEnded = false;
        for (;;) {
            while (!sourceEnded && filled_ - handed_ < slots_.size()) {
                LineBlock& block = slots_[filled_ % slots_.size()].block;
                if (block.text.capacity() < blockCapacity_) block.text.reserve(blockCapacity_);
                block.firstCount = counted;
                if (!cutter.Next(&block)) {
                    sourceEnded = true;
                    break;
                }
                counted += block.points;
                Queue();
            }
            if (handed_ == filled_) return;
            Slot& slot = slots_[handed_ % slots_.size()];
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // No worker thread could be started: the calling thread does their work.
                if (threads_.empty() && callingThreadWorker_ != nullptr) {
                    while (!slot.done && taken_ < filled_) {
                        ProcessNext(*callingThreadWorker_, lock);
                    }
                }
                finished_.wait(lock, [&slot] { return slot.done; });
            }
            write(slot.block);
            if (slot.block.error) std::rethrow_exception(slot.block.error);
            ++handed_;
        }
    }

  private:
    struct Slot {
        LineBlock block;
        bool done = false;  // the worker is through with it (guarded by the mutex)
    };

    // Offers block `filled_` to the workers, starting one more when none is free for it.
    void Queue() {
        Slot& slot = slots_[filled_ % slots_.size()];
        bool startWorker = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            slot.done = false;
            ++filled_;
            const std::size_t free = threads_.size() - busy_;
            startWorker = growing_ && filled_ - taken_ > free && threads_.size() < maxWorkers_;
        }
        if (startWorker) StartWorker();
        work_.notify_one();
    }

    // Makes one more worker and starts its thread. Once a worker cannot be made (no memory for
    // its operation and buffers) or its thread cannot be started, no more are tried: the
    // workers already there go on alone, and without any thread the calling thread works with
    // the worker that was made. Throws std::bad_alloc only when there is no worker at all.
    void StartWorker() {
        std::unique_ptr<BlockWorker> made;
        try {
            made = makeWorker_();
        } catch (const std::bad_alloc&) {
            growing_ = false;
            if (workers_.empty()) throw;
            return;
        }
        BlockWorker* worker = made.get();
        workers_.push_back(std::move(made));  // reserved: does not throw
        try {
            std::thread thread([this, worker] { Work(*worker); });
            std::lock_guard<std::mutex> lock(mutex_);
            threads_.push_back(std::move(thread));  // reserved: does not throw
        } catch (const std::exception&) {
            // std::system_error: no thread to be had (or std::bad_alloc for its state).
            growing_ = false;
            if (threads_.empty() && callingThreadWorker_ == nullptr) {
                callingThreadWorker_ = worker;
            }
        }
    }

    void Work(BlockWorker& worker) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return stopping_ || taken_ < filled_; });
            if (stopping_) return;
            ProcessNext(worker, lock);
        }
    }

    // Takes the next block and processes it with `worker`; called with the lock held, which is
    // released while the block is processed and held again on return.
    void ProcessNext(BlockWorker& worker, std::unique_lock<std::mutex>& lock) {
        const std::size_t number = taken_++;
        ++busy_;
        Slot& slot = slots_[number % slots_.size()];
        const bool skip = number > firstFailed_;  // never handed on
        lock.unlock();
        LineBlock& block = slot.block;
        block.error = nullptr;
        block.counted = 0;
        block.written = 0;
        if (!skip) {
            try {
                worker.Process(&block);
            } catch (...) {
                block.error = std::current_exception();
            }
        }
        lock.lock();
        if (block.error && number < firstFailed_) firstFailed_ = number;
        slot.done = true;
        --busy_;
        finished_.notify_all();
    }

    const std::size_t maxWorkers_;
    const std::function<std::unique_ptr<BlockWorker>()>& makeWorker_;
    std::vector<Slot> slots_;
    const std::size_t blockCapacity_;  // the characters a block can hold
    // The workers made, each used by one thread (or by the calling thread); they outlive the
    // threads, which are joined first.
    std::vector<std::unique_ptr<BlockWorker>> workers_;
    BlockWorker* callingThreadWorker_ = nullptr;  // set when no thread could be started
    bool growing_ = true;               // more workers may be started (the calling thread's own)
    std::vector<std::thread> threads_;  // changed under the mutex, by the calling thread only
    std::mutex mutex_;
    std::condition_variable work_;      // a block was queued, or the run stops
    std::condition_variable finished_;  // a worker is through with a block
    // Block counts: cut and queued, taken by a worker, handed on by the calling thread.
    std::size_t filled_ = 0;
    std::size_t taken_ = 0;
    std::size_t handed_ = 0;  // the calling thread's own
    std::size_t busy_ = 0;    // workers with a block
    std::size_t firstFailed_ = SIZE_MAX;
    bool stopping_ = false;
};

}  // namespace

int DataFileThreadCount() {
    if (const char* text = std::getenv(ThreadCountVariable.c_str())) {
        const std::string value(text);
        int count = 0;
        bool whole = !value.empty() && value.size() <= 4;
        for (const char c : value) {
            if (c < '0' || c > '9') whole = false;
            if (whole) count = count * 10 + (c - '0');
        }
        if (!whole || count < 1 || count > MaxThreadCount) {
            throw ThreadCountVariable + ThreadCountRefusal + ": " + value;
        }
        return count;
    }
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    int count = 0;
    if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0) count = CPU_COUNT(&cpus);
    if (count < 1) count = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(count, 1, MaxThreadCount);
}

void ProcessInBlocks(std::istream& in, int threads,
                     const std::function<std::unique_ptr<BlockWorker>()>& makeWorker,
                     const std::function<void(const LineBlock&)>& write, std::size_t blockBytes) {
    LineCutter cutter(in, blockBytes);
    BlockPipeline pipeline(threads, makeWorker, blockBytes);
    pipeline.Run(cutter, write);
}

void TextSink::Reset(std::string* text) {
    text_ = text;
    outOfMemory_ = false;
    text_->resize(text_->capacity());
    setp(text_->data(), text_->data() + text_->size());
}

void TextSink::Finish() {
    if (text_ != nullptr) text_->resize(static_cast<std::size_t>(pptr() - pbase()));
}

bool TextSink::Reserve(std::size_t more) {
    if (static_cast<std::size_t>(epptr() - pptr()) >= more) return true;
    std::size_t used = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t limit = text_->max_size();
    if (more > limit - used) {
        outOfMemory_ = true;
        return false;
    }
    std::size_t size = std::max<std::size_t>(text_->size() * 2, 4096);
    while (size - used < more) size = size > limit / 2 ? limit : size * 2;
    try {
        text_->resize(size);
    } catch (const std::bad_alloc&) {
        outOfMemory_ = true;
        return false;
    }
    setp(text_->data(), text_->data() + size);
    while (used > 0) {
        const int step = static_cast<int>(std::min<std::size_t>(used, INT_MAX));
        pbump(step);
        used -= static_cast<std::size_t>(step);
    }
    return true;
}

TextSink::int_type TextSink::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (!Reserve(1)) return traits_type::eof();
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TextSink::xsputn(const char* s, std::streamsize count) {
    if (count <= 0) return 0;
    const std::size_t size = static_cast<std::size_t>(count);
    if (!Reserve(size)) return 0;
    std::memcpy(pptr(), s, size);
    std::size_t left = size;
    while (left > 0) {
        const int step = static_cast<int>(std::min<std::size_t>(left, INT_MAX));
        pbump(step);
        left -= static_cast<std::size_t>(step);
    }
    return count;
}
