// The progress line of a console run on standard error: each text is a carriage return followed
// by the text, with no line end, so that the next text writes over it; the line is blanked (a
// carriage return, blanks as wide as the last text, a carriage return) when the progress ends,
// and before any notice, result or error is written. Nothing is written when the stream is not
// a terminal: a file or a pipe gets no progress at all. A front end with a `MessageBearer` gets
// its texts through it instead.
#ifndef ORVEX_MODEL_PROGRESS_H
#define ORVEX_MODEL_PROGRESS_H

#include <cstddef>
#include <mutex>
#include <string>

class ProgressLine {
  public:
    // The line on the file descriptor `fd`.
    explicit ProgressLine(int fd) : fd_(fd) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Writes "\r" + text, when the descriptor is a terminal.
    void Show(const std::string& text);
    // Blanks the line when a text is shown; nothing otherwise.
    void Clear();

  private:
    void Write(const std::string& bytes);

    int fd_;
    std::size_t width_ = 0;  // characters of the text shown, 0 when none
    std::mutex mutex_;
};

// The progress line of the process, on standard error.
ProgressLine& ConsoleProgressLine();

#endif  // ORVEX_MODEL_PROGRESS_H
