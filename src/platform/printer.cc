#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/fatal_error.h"
#include "platform/posix_io.h"
#include "platform/signals.h"

extern char** environ;

namespace plux {
namespace {

// The first executable `name` in the directories of PATH.
std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  std::string_view dirs(path);
  while (true) {
    const size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (dir.empty()) dir.assign(1, '.');  // an empty entry is the current directory
    const std::string candidate = dir + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

// The write end of a pipe into a running `lp`.
class PrinterSink : public ByteSink {
 public:
  PrinterSink(Io& io, int fd, pid_t pid) : pipe_(io, fd, true), pid_(pid) {}
  ~PrinterSink() override { CloseQuietly(); }

  void Write(std::string_view bytes) override {
    if (pid_ > 0) pipe_.Write(bytes);
  }

  void Close() override { Finish(false); }
  void CloseQuietly() override { Finish(true); }

 private:
  void Finish(bool quietly) {
    if (pid_ <= 0) return;
    if (PendingStopSignal() != 0) {
      EndSpooler();
      // The job is not printed: the run ends with the signal.
      if (!quietly) ThrowIfStopRequested();
      return;
    }
    try {
      if (quietly) {
        pipe_.CloseQuietly();
      } else {
        pipe_.Close();
      }
    } catch (...) {
      if (pid_ > 0) EndSpooler();
      throw;
    }
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(pid_, &status, 0);
      if (waited < 0 && errno == EINTR && PendingStopSignal() != 0) {
        // Stopped while the spooler finishes: it is not to print the part.
        EndSpooler();
        ThrowIfStopRequested();
      }
    } while (waited < 0 && errno == EINTR);
    pid_ = 0;
    // A signal that came after the look above but before the wait began did
    // not cut the wait short; it ends the run all the same.
    if (!quietly) ThrowIfStopRequested();
    const bool printed = waited > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!printed && !quietly) RaiseFatal(ErrorCode::kDeviceIoError);
  }

  // After a stop signal: the pipe closed unwritten, the spooler ended (asked
  // first, then forced) and reaped.
  void EndSpooler() {
    pipe_.CloseQuietly();
    const pid_t pid = pid_;
    pid_ = 0;
    kill(pid, SIGTERM);
    for (int waited_ms = 0; waited_ms < 500; waited_ms += 10) {
      if (waitpid(pid, nullptr, WNOHANG) != 0) return;
      struct timespec pause {
        0, 10 * 1000000L
      };
      nanosleep(&pause, nullptr);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }

  FdSink pipe_;
  pid_t pid_;
};

}  // namespace

std::unique_ptr<ByteSink> OpenPrinter(Io& io, PrinterQueue queue) {
  const auto lp = FindOnPath("lp");
  if (!lp) {
    RaiseFatalWithAdvice(ErrorCode::kDeviceUnavailable,
                         "lp not found; install the cups-client package");
  }

  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) RaiseFatal(OpenErrorCode(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
  // plux ignores SIGPIPE and SIGXFSZ for itself; the spooler gets the
  // defaults back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t default_signals;
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  sigaddset(&default_signals, SIGXFSZ);
  posix_spawnattr_setsigdefault(&attributes, &default_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  // -s: no "request id" chatter on the console. A text job asks for code
  // page 437, the PC printers' own character set: the Generic Text-Only
  // driver's default, ASCII, would print nothing at all of a text with an
  // accented letter, and queues whose drivers have no such option (raw, PDF,
  // PostScript) ignore it.
  char* text_argv[] = {const_cast<char*>("lp"), const_cast<char*>("-s"), const_cast<char*>("-o"),
                       const_cast<char*>("PrinterEncoding=CP437"), nullptr};
  char* raw_argv[] = {const_cast<char*>("lp"), const_cast<char*>("-s"), const_cast<char*>("-o"),
                      const_cast<char*>("raw"), nullptr};
  char** argv = queue == PrinterQueue::kRaw ? raw_argv : text_argv;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, lp->c_str(), &actions, &attributes, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(ends[0]);
  if (spawned != 0) {
    close(ends[1]);
    RaiseFatal(ErrorCode::kDeviceUnavailable);
  }
  return std::make_unique<PrinterSink>(io, ends[1], pid);
}

}  // namespace plux
