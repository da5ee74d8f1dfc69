// A FIFO for the tests of reads that must not wait on one. Should a read wait all the same,
// a watcher thread ends the wait (it opens the FIFO for writing and closes it again, which
// gives a waiting open a writer and a waiting read its end), so that such a test fails on
// what the read returns instead of hanging.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace vantok {

class WatchedFifo {
 public:
  explicit WatchedFifo(std::filesystem::path path) : path_(std::move(path)) {
    std::filesystem::remove(path_);
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
  }
  ~WatchedFifo() { std::filesystem::remove(path_); }
  WatchedFifo(const WatchedFifo&) = delete;
  WatchedFifo& operator=(const WatchedFifo&) = delete;

  bool made() const { return made_; }
  const std::filesystem::path& path() const { return path_; }

  // Runs `call` while the watcher is on.
  template <class Call>
  void Run(Call call) const {
    Watch(path_, call);
  }

  // Runs `call` while a watcher ends any wait on a FIFO at `path`, also one that `call`
  // itself puts there.
  template <class Call>
  static void Watch(const std::filesystem::path& path, Call call) {
    std::atomic<bool> done{false};
    std::thread watcher([&] {
      while (!done) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Opens only while a reader has the FIFO open or waits in its open; a file of any
        // other kind at the path is left alone.
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) continue;
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
      }
    });
    call();
    done = true;
    watcher.join();
  }

 private:
  std::filesystem::path path_;
  bool made_ = false;
};

}  // namespace vantok
