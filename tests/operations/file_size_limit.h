// A limit on the size of the files that this process writes, for tests that need a write to fail
// part way as on a full disk (root ignores permissions, not this limit). The signal that the
// limit raises is ignored while it holds, so that the write fails with an error instead.
#ifndef ORVEX_TESTS_FILE_SIZE_LIMIT_H
#define ORVEX_TESTS_FILE_SIZE_LIMIT_H

#include <signal.h>
#include <sys/resource.h>

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

#endif  // ORVEX_TESTS_FILE_SIZE_LIMIT_H
