#pragma once
// The store's other programs (tests/tools/prefs_writer) as child processes: started with their
// output on a pipe, and their input on another, so a test can let several go at one moment.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <string>
#include <vector>

#ifndef PREFS_WRITER_PATH
#error "PREFS_WRITER_PATH must name the prefs_writer program"
#endif

namespace engine::prefs::testing {

// A writer's stdout, read as "saved N" lines (and, for a lock holder, one "holding").
class WriterOutput {
 public:
  explicit WriterOutput(int fd) : fd_(fd) {}
  ~WriterOutput() { ::close(fd_); }
  WriterOutput(const WriterOutput&) = delete;
  WriterOutput& operator=(const WriterOutput&) = delete;

  // Reads what is there (blocking for some); false at end of output.
  bool ReadSome() {
    char chunk[4096];
    ssize_t n;
    do {
      n = ::read(fd_, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n <= 0) return false;
    pending_.append(chunk, static_cast<size_t>(n));
    size_t end;
    while ((end = pending_.find('\n')) != std::string::npos) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (line.rfind("saved ", 0) == 0) {
        last_saved_ = std::stoi(line.substr(6));
        ++saves_;
      } else if (line == "holding") {
        holding_ = true;
      } else {
        ADD_FAILURE() << "unexpected writer output: " << line;
      }
    }
    return true;
  }
  void ReadAll() {
    while (ReadSome()) {
    }
  }
  int saves() const { return saves_; }
  int last_saved() const { return last_saved_; }
  bool holding() const { return holding_; }

 private:
  int fd_;
  std::string pending_;
  int saves_ = 0;
  int last_saved_ = 0;
  bool holding_ = false;
};

struct Writer {
  pid_t pid = -1;
  int out = -1;  // the child's stdout
  int in = -1;   // the child's stdin
};

inline Writer StartWriter(std::initializer_list<std::string> args) {
  int out[2], in[2];
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2 failed";
  std::vector<std::string> owned(args);
  std::vector<char*> argv{const_cast<char*>("prefs_writer")};
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(in[0], STDIN_FILENO);
    ::execv(PREFS_WRITER_PATH, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(in[0]);
  return {pid, out[0], in[1]};
}

// Waits for the child; its exit status as waitpid gives it.
inline int WaitFor(const Writer& writer) {
  int status = 0;
  ::waitpid(writer.pid, &status, 0);
  return status;
}

// A program holding the store's write lock ("immediate") or every lock ("exclusive", which in
// the rollback journal keeps readers out too) for `millis` ms, or until Release().
class LockHolder {
 public:
  LockHolder(const std::string& db, const char* how, int millis)
      : writer_(StartWriter({db, "hold", how, std::to_string(millis)})), out_(writer_.out) {
    while (!out_.holding() && out_.ReadSome()) {
    }
    EXPECT_TRUE(out_.holding()) << "the lock holder did not take the lock - see its stderr";
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Lets go (at once, for a holder without a time) and waits for the program to end.
  void Release() {
    if (writer_.pid < 0) return;
    ::close(writer_.in);
    out_.ReadAll();
    EXPECT_EQ(WaitFor(writer_), 0);
    writer_.pid = -1;
  }

 private:
  Writer writer_;
  WriterOutput out_;
};

}  // namespace engine::prefs::testing
