// The machinery of data-file runs on several threads: the thread count from ORVEX_THREADS and
// the CPUs, the cutting of a source into blocks of whole lines, the hand-over of the blocks in
// source order, the earliest failure ending the run, and the bounds on workers and blocks in
// flight. Expected blocks are computed here from the source text itself.
#include "processing/data_file_parallel.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "model/names.h"
#include "processing/pointfiles.h"

namespace {

// Sets (or, with no value, removes) an environment variable for the life of the object.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string ThreadCountError() {
    try {
        return std::to_string(DataFileThreadCount());
    } catch (const std::string& text) {
        return text;
    }
}

TEST(DataFileThreadCount, TakesAWholeNumberFromOneTo256) {
    struct CountCase {
        std::string value;
        std::string expected;  // the count, or the refusal
    };
    const std::string refusal = "ORVEX_THREADS must be a whole number from 1 to 256: ";
    const std::vector<CountCase> cases = {
        {"1", "1"},
        {"8", "8"},
        {"256", "256"},
        {"016", "16"},
        {"0", refusal + "0"},
        {"257", refusal + "257"},
        {"99999999999", refusal + "99999999999"},
        {"", refusal},
        {"-4", refusal + "-4"},
        {"+4", refusal + "+4"},
        {" 4", refusal + " 4"},
        {"4 ", refusal + "4 "},
        {"2.5", refusal + "2.5"},
        {"four", refusal + "four"},
        {"0x10", refusal + "0x10"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE("ORVEX_THREADS=" + c.value);
        const ScopedEnvironment variable("ORVEX_THREADS", c.value);
        EXPECT_EQ(ThreadCountError(), c.expected);
    }
}

TEST(DataFileThreadCount, WithoutTheVariableCountsTheCpusTheProcessMayUse) {
    const ScopedEnvironment variable("ORVEX_THREADS", std::nullopt);
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
    // Two of the allowed CPUs (one on a machine that has only one).
    cpu_set_t two;
    CPU_ZERO(&two);
    int chosen = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && chosen < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &two);
            ++chosen;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof(two), &two), 0);
    const std::string counted = ThreadCountError();
    ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
    EXPECT_EQ(counted, std::to_string(chosen));
}

// The lines of `source` as a block keeps them: cut at LF, CR or CR LF (one line end), each cut to
// MaxPointLineLength + 1 characters and followed by one line feed.
std::vector<std::string> KeptLines(const std::string& source) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < source.size()) {
        const std::size_t end = source.find_first_of("\r\n", at);
        const std::size_t stop = end == std::string::npos ? source.size() : end;
        lines.push_back(source.substr(at, std::min(stop - at, MaxPointLineLength + 1)) + "\n");
        if (end == std::string::npos) break;
        at = end + (source.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

bool Counted(const std::string& line) { return line[0] != '\n' && line[0] != '*'; }

// What a test worker saw of the run, shared by its workers.
struct Observed {
    std::atomic<int> workers{0};
    std::atomic<int> busy{0};
    std::atomic<int> mostBusy{0};
    std::atomic<long> taken{0};    // blocks a worker began
    std::atomic<long> written{0};  // blocks handed on
    std::atomic<long> mostInFlight{0};
};

// Copies each block's lines to its target; a line that begins with "FAIL" throws its text, one
// that begins with "SLOW" first waits a little (so that later blocks are done before it).
class CopyingWorker : public BlockWorker {
  public:
    explicit CopyingWorker(Observed* observed) : observed_(observed) { ++observed_->workers; }

    void Process(LineBlock* block) override {
        const long inFlight = ++observed_->taken - observed_->written;
        Raise(observed_->mostInFlight, inFlight);
        Raise(observed_->mostBusy, ++observed_->busy);
        struct Done {
            Observed* observed;
            ~Done() { --observed->busy; }
        } done{observed_};
        block->target.clear();
        for (const std::string& line : KeptLines(block->text)) {
            if (Counted(line)) ++block->counted;
            if (line.rfind("SLOW", 0) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (line.find("FAIL") != std::string::npos) throw line.substr(0, line.size() - 1);
            block->target += line;
        }
    }

  private:
    static void Raise(std::atomic<long>& most, long value) {
        long seen = most;
        while (value > seen && !most.compare_exchange_weak(seen, value)) {
        }
    }
    static void Raise(std::atomic<int>& most, int value) {
        int seen = most;
        while (value > seen && !most.compare_exchange_weak(seen, value)) {
        }
    }
    Observed* observed_;
};

// A run over `source`: the blocks in the order they were handed on, and the error text.
struct BlockRun {
    std::vector<LineBlock> blocks;
    std::string error;
};

// A stream buffer that hands out its text `step` characters at a time, so that a CR and the LF
// after it may come in two reads.
class TricklingSource : public std::streambuf {
  public:
    TricklingSource(const std::string& text, std::size_t step) : text_(text), step_(step) {}

  protected:
    int_type underflow() override {
        if (gptr() != nullptr && gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (next_ >= text_.size()) return traits_type::eof();
        char* begin = const_cast<char*>(text_.data()) + next_;
        const std::size_t size = std::min(step_, text_.size() - next_);
        next_ += size;
        setg(begin, begin, begin + size);
        return traits_type::to_int_type(*gptr());
    }

  private:
    const std::string& text_;
    std::size_t step_;
    std::size_t next_ = 0;
};

// A run over `source`, read at once or, with `readBytes`, that many characters at a time.
BlockRun RunBlocks(const std::string& source, int threads, std::size_t blockBytes,
                   Observed* observed, long failWrite = -1, std::size_t readBytes = 0) {
    std::istringstream whole(source);
    TricklingSource trickle(source, readBytes);
    std::istream trickling(&trickle);
    std::istream& in = readBytes == 0 ? static_cast<std::istream&>(whole) : trickling;
    BlockRun run;
    const auto make = [observed]() -> std::unique_ptr<BlockWorker> {
        return std::make_unique<CopyingWorker>(observed);
    };
    const auto write = [&](const LineBlock& block) {
        run.blocks.push_back(block);
        ++observed->written;
        if (static_cast<long>(run.blocks.size()) == failWrite) throw std::string("write failed");
    };
    try {
        ProcessInBlocks(in, threads, make, write, blockBytes);
    } catch (const std::string& text) {
        run.error = text;
    }
    return run;
}

TEST(ProcessInBlocks, BlocksHoldWholeLinesInSourceOrder) {
    // Lines of every kind a source holds, some longer than a reader keeps, the last one without
    // a line feed.
    std::string source;
    for (int i = 0; i < 300; ++i) source += "P" + std::to_string(i) + " 2.35 48.85 100\n";
    source += "\n* a comment\n\r\n\rcarriage return first\n";
    // Lone CRs end lines, CR LF is one line end, and LF CR is two.
    source += "R1 1 2 3\rR2 4 5 6\r\rR3 7 8 9\r\nR4\n\rR5\r";
    source += std::string(MaxPointLineLength - 1, 'a') + "\r\n";
    source += std::string(MaxPointLineLength, 'b') + "\n";
    source += std::string(MaxPointLineLength + 1, 'c') + "\n";
    source += std::string(MaxPointLineLength + 2, 'd') + "\r\n";
    source += "*" + std::string(200000, 'e') + "\n";
    source += std::string(3 * (std::size_t{1} << 20) + 17, 'f') + "\n";  // beyond a read chunk
    for (int i = 0; i < 50; ++i) source += "Q" + std::to_string(i) + "\n";
    source += "last line without a line feed";

    const std::vector<std::string> lines = KeptLines(source);
    std::string kept;
    unsigned long counted = 0;
    for (const std::string& line : lines) {
        kept += line;
        counted += Counted(line);
    }

    struct ShapeCase {
        int threads;
        std::size_t blockBytes;
        std::size_t readBytes;  // the source comes that many characters at a time; 0: at once
    };
    for (const ShapeCase& c : std::vector<ShapeCase>{
             {1, 1, 0}, {3, 100, 0}, {8, 4096, 0}, {4, BlockBytes, 0}, {2, 1, 1}, {4, 7, 2}}) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, blocks of " +
                     std::to_string(c.blockBytes) + ", reads of " + std::to_string(c.readBytes));
        Observed observed;
        const BlockRun run = RunBlocks(source, c.threads, c.blockBytes, &observed, -1, c.readBytes);
        EXPECT_EQ(run.error, "");
        ASSERT_FALSE(run.blocks.empty());
        std::string joined;
        unsigned long before = 0;
        for (std::size_t i = 0; i < run.blocks.size(); ++i) {
            const LineBlock& block = run.blocks[i];
            EXPECT_EQ(block.firstCount, before);
            EXPECT_EQ(block.counted, block.points);
            EXPECT_EQ(block.target, block.text);
            before += block.points;
            joined += block.text;
            // Whole lines: a block ends at a line feed or at the end of the source, and it is cut
            // once it holds the bytes asked for.
            if (i + 1 < run.blocks.size()) {
                EXPECT_EQ(block.text.back(), '\n');
                const std::size_t lastLine = block.text.size() < 2
                                                 ? std::string::npos
                                                 : block.text.rfind('\n', block.text.size() - 2);
                const std::size_t withoutLast = lastLine == std::string::npos ? 0 : lastLine + 1;
                EXPECT_LT(withoutLast, c.blockBytes);
            }
        }
        EXPECT_EQ(joined, kept);
        EXPECT_EQ(before, counted);
    }
}

TEST(ProcessInBlocks, TheEarliestFailingLineEndsTheRun) {
    // One line per block: the failure of line 3 comes late (its worker waits first), the one of
    // line 6 early; the run ends as a run on one thread would, at line 3.
    const std::string source = "a\nb\nSLOW FAIL 3\nd\ne\nFAIL 6\ng\nh\n";
    for (const int threads : {1, 2, 4, 8}) {
        SCOPED_TRACE(threads);
        Observed observed;
        const BlockRun run = RunBlocks(source, threads, 1, &observed);
        EXPECT_EQ(run.error, "SLOW FAIL 3");
        ASSERT_EQ(run.blocks.size(), 3u);
        EXPECT_EQ(run.blocks[0].target, "a\n");
        EXPECT_EQ(run.blocks[1].target, "b\n");
        EXPECT_TRUE(run.blocks[2].error);
        EXPECT_EQ(run.blocks[2].firstCount, 2u);
        EXPECT_EQ(run.blocks[2].counted, 1u);
    }

    // A failure inside a block: the lines before it are handed on with it.
    Observed observed;
    const BlockRun run = RunBlocks("a\nb\nFAIL c\nd\n", 3, 1000, &observed);
    EXPECT_EQ(run.error, "FAIL c");
    ASSERT_EQ(run.blocks.size(), 1u);
    EXPECT_EQ(run.blocks[0].target, "a\nb\n");
    EXPECT_EQ(run.blocks[0].counted, 3u);
}

TEST(ProcessInBlocks, AFailingWriteEndsTheRun) {
    std::string source;
    for (int i = 0; i < 1000; ++i) source += "line " + std::to_string(i) + "\n";
    Observed observed;
    const BlockRun run = RunBlocks(source, 4, 64, &observed, 3);
    EXPECT_EQ(run.error, "write failed");
    EXPECT_EQ(run.blocks.size(), 3u);
}

TEST(ProcessInBlocks, WorkersAndBlocksInFlightStayBounded) {
    // A source of one block needs one worker whatever the thread count.
    Observed small;
    EXPECT_EQ(RunBlocks("a\nb\n", 16, BlockBytes, &small).blocks.size(), 1u);
    EXPECT_EQ(small.workers, 1);

    std::string source;
    for (int i = 0; i < 20000; ++i) source += "line " + std::to_string(i) + "\n";
    for (const int threads : {1, 3, 6}) {
        SCOPED_TRACE(threads);
        Observed observed;
        const BlockRun run = RunBlocks(source, threads, 256, &observed);
        EXPECT_EQ(run.error, "");
        EXPECT_GT(run.blocks.size(), 100u);
        EXPECT_LE(observed.workers, threads);
        EXPECT_LE(observed.mostBusy, threads);
        EXPECT_LE(observed.mostInFlight, long{threads} * BlocksPerWorker);
    }
}

// Makes copying workers until `made` of them exist, then finds no memory for another.
std::function<std::unique_ptr<BlockWorker>()> WorkersUpTo(int made, Observed* observed) {
    return [made, observed]() -> std::unique_ptr<BlockWorker> {
        if (observed->workers >= made) throw std::bad_alloc();
        return std::make_unique<CopyingWorker>(observed);
    };
}

TEST(ProcessInBlocks, AWorkerWithoutMemoryLeavesTheRunToTheOthers) {
    std::string source;
    for (int i = 0; i < 5000; ++i) source += "line " + std::to_string(i) + "\n";
    for (const int made : {1, 2}) {
        SCOPED_TRACE(made);
        Observed observed;
        std::istringstream in(source);
        std::string joined;
        ProcessInBlocks(
            in, 8, WorkersUpTo(made, &observed),
            [&](const LineBlock& block) { joined += block.target; }, 256);
        EXPECT_EQ(joined, source);
        EXPECT_EQ(observed.workers, made);
    }
    // Without any worker the run cannot be done: the failure reaches the caller.
    Observed none;
    std::istringstream in(source);
    EXPECT_THROW(ProcessInBlocks(
                     in, 8, WorkersUpTo(0, &none), [](const LineBlock&) {}, 256),
                 std::bad_alloc);
}

TEST(ProcessInBlocks, WithoutThreadsTheCallingThreadDoesTheWork) {
    // A default thread stack larger than any memory: no thread can be started.
    pthread_attr_t previous;
    ASSERT_EQ(pthread_getattr_default_np(&previous), 0);
    std::size_t previousSize = 0;
    pthread_attr_getstacksize(&previous, &previousSize);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 44);
    ASSERT_EQ(pthread_setattr_default_np(&huge), 0);
    bool started = true;
    try {
        std::thread([] {}).join();
    } catch (const std::system_error&) {
        started = false;
    }
    std::string source;
    for (int i = 0; i < 5000; ++i) source += "line " + std::to_string(i) + "\n";
    source += "FAIL here\nafter\n";
    Observed observed;
    const BlockRun run = RunBlocks(source, 6, 256, &observed);
    pthread_setattr_default_np(&previous);
    pthread_attr_destroy(&huge);
    pthread_attr_destroy(&previous);
    if (started) GTEST_SKIP() << "threads start whatever their stack size";
    EXPECT_EQ(run.error, "FAIL here");
    std::string joined;
    for (const LineBlock& block : run.blocks) joined += block.target;
    EXPECT_EQ(joined, source.substr(0, source.find("FAIL")));
    EXPECT_EQ(observed.workers, 1);
    EXPECT_EQ(observed.mostBusy, 1);
}

TEST(TextSink, GrowsAndKeepsItsCapacity) {
    std::string text;
    TextSink sink;
    std::ostream out(&sink);
    sink.Reset(&text);
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        out << i << ' ';
        out.put('x');
        out.write("yz\n", 3);
        expected += std::to_string(i) + " xyz\n";
    }
    out << std::string(100000, 'w');
    expected += std::string(100000, 'w');
    sink.Finish();
    EXPECT_EQ(text, expected);

    const std::size_t capacity = text.capacity();
    sink.Reset(&text);
    out << "short";
    sink.Finish();
    EXPECT_EQ(text, "short");
    EXPECT_EQ(text.capacity(), capacity);
}

TEST(TextSink, ATextThatCannotGrowFailsItsStreamAsNoMemory) {
    std::string text;
    TextSink sink;
    std::ostream out(&sink);
    sink.Reset(&text);
    out << "kept ";
    EXPECT_FALSE(sink.OutOfMemory());
    // More characters than any string holds: the text cannot grow (nothing is read from the
    // characters given).
    const char* nothing = "";
    out.write(nothing, std::numeric_limits<std::streamsize>::max());
    EXPECT_TRUE(out.bad());
    EXPECT_TRUE(sink.OutOfMemory());
    sink.Finish();
    EXPECT_EQ(text, "kept ");
    // The next use starts afresh.
    out.clear();
    sink.Reset(&text);
    out << "next";
    sink.Finish();
    EXPECT_FALSE(sink.OutOfMemory());
    EXPECT_EQ(text, "next");
}

}  // namespace
