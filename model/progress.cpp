// The progress line of a console run on standard error.
#include "model/progress.h"

#include <cerrno>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#define ORVEX_ISATTY _isatty
#define ORVEX_WRITE _write
#else
#include <unistd.h>
#define ORVEX_ISATTY isatty
#define ORVEX_WRITE write
#endif

namespace {

// The characters of a UTF-8 text: its bytes but the continuation bytes.
std::size_t Utf8Characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

}  // namespace

void ProgressLine::Show(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ORVEX_ISATTY(fd_)) return;
    Write("\r" + text);
    width_ = Utf8Characters(text);
}

void ProgressLine::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (width_ == 0) return;
    Write("\r" + std::string(width_, ' ') + "\r");
    width_ = 0;
}

void ProgressLine::Write(const std::string& bytes) {
    // What the process wrote on its streams before goes first.
    if (fd_ == 2) {
        std::cout.flush();
        std::cerr.flush();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto written =
            ORVEX_WRITE(fd_, bytes.data() + done, static_cast<unsigned>(bytes.size() - done));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

ProgressLine& ConsoleProgressLine() {
    static ProgressLine line(2);
    return line;
}
