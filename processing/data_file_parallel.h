// Text data-file runs on several threads: the calling thread cuts the source into blocks of whole
// lines, worker threads turn each block into its target text, and the calling thread hands the
// finished blocks on in the order of the source. What a run writes does not depend on the number
// of threads; data_file.cpp builds the workers and writes what they made.
//
// Lines: a block holds whole lines, cut as the point readers cut them (`ReadSourceLine`: a line
// ends at LF, CR or CR LF): at most `MaxPointLineLength` + 1 characters of a line are kept
// (enough for the readers to see that the line is longer than they keep), the rest of it is
// dropped, and each line is followed by one line feed. The readers never read past a line end,
// so a block read by them gives the statuses that the whole source gives for the same lines. A
// line is counted, as the run counts points, unless `ReadSourceLine` tells a comment (empty or
// beginning with '*').
//
// Memory stays flat: at most `BlocksPerWorker` blocks per worker are in flight, each of about
// `BlockBytes` bytes of source, and their buffers are reused from block to block.
#ifndef ORVEX_PROCESSING_DATA_FILE_PARALLEL_H
#define ORVEX_PROCESSING_DATA_FILE_PARALLEL_H

#include <cstddef>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>

// The most threads a run uses.
constexpr int MaxThreadCount = 256;
// The source bytes a block is cut after (at the end of the line that reaches them).
constexpr std::size_t BlockBytes = std::size_t{1} << 16;
// The blocks in flight per worker.
constexpr int BlocksPerWorker = 2;

// The number of threads of a text data-file run: the value of the environment variable
// ORVEX_THREADS (`ThreadCountVariable`) when it is set, a whole number (digits only) from 1 to
// `MaxThreadCount`, else the number of CPUs the process may run on (at most `MaxThreadCount`).
// Throws ThreadCountVariable + ThreadCountRefusal + ": " + the value for any other value.
int DataFileThreadCount();

// One block of whole lines of a source, then what a worker made of it.
struct LineBlock {
    std::string text;              // the lines, as described above
    unsigned long firstCount = 0;  // the points counted before the block
    unsigned long points = 0;      // the lines of the block that are counted
    // Filled by the worker:
    std::string target;         // the text of the target for these lines
    std::string followUp;       // the lines of the follow-up file
    unsigned long counted = 0;  // counted lines handled, the failing one included
    unsigned long written = 0;  // points written
    std::exception_ptr error;   // what the worker threw; its texts stop at the failing line
};

// What a worker thread does with one block; one object per worker thread, used by that thread
// only (its operation and buffers are its own).
class BlockWorker {
  public:
    virtual ~BlockWorker() = default;
    // Fills `target`, `followUp`, `counted` and `written` of the block from its lines; may
    // throw, after it has set `counted` to the failing line's place in the block.
    virtual void Process(LineBlock* block) = 0;
};

// Cuts `in` into blocks, has up to `threads` workers process them, and hands each processed
// block to `write`, in the order of the source, on the calling thread. The workers are made by
// `makeWorker` on the calling thread, one more each time a block waits and every worker is busy
// (a small source uses one). A block whose worker threw is handed to `write` too; then what the
// worker threw is thrown again, and no later block is handed on. What `write` or the reading
// throws ends the run the same way. Every worker thread has ended when this returns or throws.
// The stream is read to its end; its state then tells whether the reading failed.
// `blockBytes` replaces `BlockBytes`.
void ProcessInBlocks(std::istream& in, int threads,
                     const std::function<std::unique_ptr<BlockWorker>()>& makeWorker,
                     const std::function<void(const LineBlock&)>& write,
                     std::size_t blockBytes = BlockBytes);

// An input stream buffer over a range of characters held elsewhere (a block's lines).
class TextSource : public std::streambuf {
  public:
    void Reset(const std::string& text) {
        char* begin = const_cast<char*>(text.data());
        setg(begin, begin, begin + text.size());
    }
};

// An output stream buffer that writes into a string, whose capacity is kept from one use to the
// next. A text that cannot grow (no memory) fails the stream and is told by `OutOfMemory`, so
// that it is not taken for a file that cannot be written.
class TextSink : public std::streambuf {
  public:
    // Writing starts at the beginning of `text`.
    void Reset(std::string* text);
    // Cuts the text to what was written; call it before the text is read.
    void Finish();
    // True when a write failed since the last `Reset` because the text could not grow.
    bool OutOfMemory() const { return outOfMemory_; }

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize count) override;

  private:
    bool Reserve(std::size_t more);
    std::string* text_ = nullptr;
    bool outOfMemory_ = false;
};

#endif  // ORVEX_PROCESSING_DATA_FILE_PARALLEL_H
