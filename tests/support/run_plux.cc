#include "support/run_plux.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/test_dir.h"

extern char** environ;

namespace plux::testing {
namespace {

// The environment of this process with `additions` set (an empty value
// removes the variable).
std::vector<std::string> MergedEnvironment(const Environment& additions) {
  std::map<std::string, std::string> merged;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    // The split is at the first '=', so a value may contain more of them; an entry without one is
    // dropped.
    const size_t equals = text.find('=');
    if (equals != std::string::npos) merged[text.substr(0, equals)] = text.substr(equals + 1);
  }
  for (const auto& [name, value] : additions) {
    if (value.empty()) {
      merged.erase(name);
    } else {
      merged[name] = value;
    }
  }
  std::vector<std::string> result;
  for (const auto& [name, value] : merged) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into `texts`, which must stay alive and unchanged until execve; the null
// pointer ends the array as execve requires.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// In the child: the signals as a login shell leaves them, whatever this
// test itself was started with (nohup, a mask), so that each run starts
// alike.
void DefaultSignals() {
  for (const int signal_number :
       {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGPIPE, SIGXFSZ}) {
    signal(signal_number, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In the child: enter `dir` and become plux; never returns.
[[noreturn]] void ExecPlux(const std::string& binary, const std::filesystem::path& dir,
                           const std::vector<std::string>& args, const Environment& environment) {
  std::vector<std::string> argv_texts{binary};
  argv_texts.insert(argv_texts.end(), args.begin(), args.end());
  std::vector<std::string> env_texts = MergedEnvironment(environment);
  auto argv = Pointers(argv_texts);
  auto envp = Pointers(env_texts);
  // _exit skips the exit handlers and stdio buffers copied from the test. Code 126 means the
  // directory could not be entered, 127 that plux could not be started. A relative binary path
  // would be looked up from `dir`.
  if (chdir(dir.c_str()) != 0) _exit(126);
  close_range(3, ~0U, 0);  // nothing of the test's own leaks into plux
  execve(binary.c_str(), argv.data(), envp.data());
  _exit(127);
}

// Returns the raw status, to be read with ExitCode and TermSignal; a wait interrupted by a signal
// is repeated.
int WaitStatus(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) throw std::runtime_error("waitpid failed");
  }
  return status;
}

}  // namespace

char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const size_t end_of_name = stat.rfind(')');
  return end_of_name == std::string::npos || end_of_name + 2 >= stat.size() ? 0
                                                                            : stat[end_of_name + 2];
}

// A process ended by a signal has no exit code and gives -1; in turn TermSignal gives 0 for one
// that exited.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
int TermSignal(int status) { return WIFSIGNALED(status) ? WTERMSIG(status) : 0; }

RunResult RunPlux(const std::filesystem::path& dir, const std::vector<std::string>& args,
                  const RunOptions& options) {
  const std::string& input = options.input;
  // Another user may not reach the build tree (a clone below root's home
  // directory): that run starts a copy in a directory open to all.
  const bool as_other_user = options.user != 0 && geteuid() == 0;
  // Held until the function returns, so the copied binary exists for the whole run.
  std::optional<TestDir> binary_dir;
  std::string binary = PLUX_BINARY;
  if (as_other_user) {
    binary_dir.emplace();
    std::filesystem::permissions(binary_dir->path(), std::filesystem::perms(0755));
    binary = (*binary_dir / "plux").string();
    std::filesystem::copy_file(PLUX_BINARY, binary);
  }
  int to_child[2];
  int from_child[2];
  int errors_from_child[2] = {-1, -1};
  if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("pipe failed");
  // Standard error on a pipe of its own, or on a pseudo-terminal read as one.
  const bool split_error_output = options.split_error_output || options.error_on_terminal;
  // With a pseudo-terminal, element 0 is the side the test reads and element 1 the side plux
  // writes, the same order as in a pipe.
  if (options.error_on_terminal) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&errors_from_child[0], &errors_from_child[1], nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("openpty failed");
    }
  } else if (split_error_output && pipe(errors_from_child) != 0) {
    throw std::runtime_error("pipe failed");
  }
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    DefaultSignals();
    dup2(to_child[0], STDIN_FILENO);
    if (options.close_output) {
      close(STDOUT_FILENO);
    } else if (options.append_output_to.empty()) {
      dup2(from_child[1], STDOUT_FILENO);
    } else {
      const int out =
          open((dir / options.append_output_to).c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
      if (out < 0) _exit(124);
      dup2(out, STDOUT_FILENO);
      close(out);
    }
    if (options.close_error_output) {
      close(STDERR_FILENO);
    } else if (!options.append_error_to.empty()) {
      const int err =
          open((dir / options.append_error_to).c_str(), O_WRONLY | O_APPEND | O_CREAT, 0644);
      if (err < 0) _exit(124);
      dup2(err, STDERR_FILENO);
      close(err);
    } else {
      // Without a split both streams share one pipe, which keeps their writes in the order they
      // were made.
      dup2(split_error_output ? errors_from_child[1] : from_child[1], STDERR_FILENO);
    }
    // A child that kept to_child[1] open would never see the end of its own input.
    close(to_child[0]);
    close(to_child[1]);
    close(from_child[0]);
    close(from_child[1]);
    if (split_error_output) {
      close(errors_from_child[0]);
      close(errors_from_child[1]);
    }
    // Soft and hard limits are set together, so an unprivileged plux cannot raise them again. This
    // comes before the change of user, while a privileged test may still set any value.
    if (options.max_open_files > 0) {
      const struct rlimit limit {
        static_cast<rlim_t>(options.max_open_files), static_cast<rlim_t>(options.max_open_files)
      };
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    // A write past this limit raises SIGXFSZ, which ends plux unless the test lists it in
    // ignored_signals; then the write fails with EFBIG.
    if (options.max_file_size > 0) {
      const struct rlimit limit {
        static_cast<rlim_t>(options.max_file_size), static_cast<rlim_t>(options.max_file_size)
      };
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.max_address_space > 0) {
      const struct rlimit limit {
        static_cast<rlim_t>(options.max_address_space),
            static_cast<rlim_t>(options.max_address_space)
      };
      setrlimit(RLIMIT_AS, &limit);
    }
    if (as_other_user) {
      // The group goes first: once the user is no longer root, setgid would be refused.
      if (setgid(options.user) != 0 || setuid(options.user) != 0) _exit(125);
    }
    // An ignored signal stays ignored across exec, and the mask is kept.
    for (const int signal_number : options.ignored_signals) signal(signal_number, SIG_IGN);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal_number : options.blocked_signals) sigaddset(&blocked, signal_number);
    sigprocmask(SIG_BLOCK, &blocked, nullptr);
    ExecPlux(binary, dir, args, options.environment);
  }
  // The parent gives up the child's ends. If it kept from_child[1], the read loop below would wait
  // for ever for an end of file.
  close(to_child[0]);
  close(from_child[1]);
  if (split_error_output) close(errors_from_child[1]);
  // The input is small; a full pipe buffer cannot hold the writer up long.
  std::thread writer([fd = to_child[1], input] {
    // This holds for the whole test process, not just this thread. If plux ends without reading
    // its input, write then fails and the loop stops.
    signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < input.size()) {
      const ssize_t n = write(fd, input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // Closing tells plux that its input is over, also when the input is empty.
    close(fd);
  });
  RunResult result;
  // Standard error is read as it comes, so that a full pipe cannot stop plux.
  std::thread error_reader;
  if (split_error_output) {
    // This thread touches only result.error and the main thread only result.output until the join,
    // so no lock is needed.
    error_reader = std::thread([fd = errors_from_child[0], &result] {
      char buffer[4096];
      for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n > 0) {
          result.error.append(buffer, static_cast<size_t>(n));
        } else if (errno != EINTR) {
          // Once the child's side of a pseudo-terminal is closed, Linux reports EIO rather than an
          // end of file, so an error also ends the loop.
          break;
        }
      }
      close(fd);
    });
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n > 0) {
      result.output.append(buffer, static_cast<size_t>(n));
      // Checked after a whole chunk, so the output may exceed the wanted size by up to 4095 bytes.
      if (options.read_output_until > 0 && result.output.size() >= options.read_output_until) break;
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  // Closed before the joins and the wait: after an early stop plux could otherwise block on a full
  // pipe and never end. Now its next write fails or raises SIGPIPE.
  close(from_child[0]);
  if (error_reader.joinable()) error_reader.join();
  writer.join();
  const int status = WaitStatus(pid);
  result.exit_code = ExitCode(status);
  result.signal_number = TermSignal(status);
  return result;
}

namespace {

// In the child: standard output and error as `options` say.
void RedirectStreams(const std::filesystem::path& dir, const PtyOptions& options) {
  const std::pair<const std::string*, int> streams[] = {{&options.output_to_file, STDOUT_FILENO},
                                                        {&options.error_to_file, STDERR_FILENO}};
  for (const auto& [name, fd] : streams) {
    // An empty name leaves that stream on the terminal.
    if (name->empty()) continue;
    const int file = open((dir / *name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || dup2(file, fd) < 0) _exit(123);
    close(file);
  }
}

// In the child that leads the terminal's session: starts plux as a job in
// the foreground, tells its process id on `pid_pipe`, waits for it whether it
// stops or not, and ends as plux ended. Never returns.
[[noreturn]] void RunAsAJob(const std::filesystem::path& dir, const std::vector<std::string>& args,
                            const Environment& environment, const PtyOptions& options,
                            int pid_pipe) {
  // Holds the job back until it is in the foreground. No byte is ever sent: the job's read returns
  // when the last write end is closed, which is why the job closes its own copy first.
  int go[2];
  if (pipe(go) != 0) _exit(122);
  const pid_t job = fork();
  if (job < 0) _exit(122);
  if (job == 0) {
    setpgid(0, 0);
    close(go[1]);
    char byte;
    while (read(go[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(go[0]);
    RedirectStreams(dir, options);
    ExecPlux(PLUX_BINARY, dir, args, environment);
  }
  // Parent and child both set the group, so it exists before tcsetpgrp whichever of them runs
  // first.
  setpgid(job, job);
  tcsetpgrp(STDIN_FILENO, job);
  close(go[0]);
  close(go[1]);  // plux goes on now, in the foreground
  if (write(pid_pipe, &job, sizeof job) != sizeof job) _exit(122);
  close(pid_pipe);
  int status = 0;
  do {
    // WUNTRACED also reports a stop; the loop then waits again, since only an exit or a fatal
    // signal ends the job.
    if (waitpid(job, &status, WUNTRACED) < 0 && errno != EINTR) _exit(122);
  } while (!WIFEXITED(status) && !WIFSIGNALED(status));
  if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
  const int signal_number = WTERMSIG(status);
  // The leader dies of the same signal, so the test's waitpid on it shows what happened to plux.
  // If the signal does not end it, the code is 128 plus the number, such as 143 for SIGTERM.
  signal(signal_number, SIG_DFL);
  kill(getpid(), signal_number);
  _exit(128 + signal_number);
}

}  // namespace

PtyRun::PtyRun(const std::filesystem::path& dir, const std::vector<std::string>& args,
               const Environment& environment, const PtyOptions& options) {
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  // A terminal with colours, whatever the test itself runs under, unless the
  // test says otherwise.
  Environment with_term = environment;
  // emplace leaves an existing TERM alone. A test that passes it empty gets no TERM at all, as
  // MergedEnvironment removes it.
  with_term.emplace("TERM", "xterm");
  int pid_pipe[2];
  if (pipe(pid_pipe) != 0) throw std::runtime_error("pipe failed");
  // The child leads a new session with the terminal as its standard input, output and error.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    DefaultSignals();
    close(pid_pipe[0]);
    if (options.job_control) RunAsAJob(dir, args, with_term, options, pid_pipe[1]);
    close(pid_pipe[1]);
    RedirectStreams(dir, options);
    ExecPlux(PLUX_BINARY, dir, args, with_term);
  }
  // Without this close, the read below would not return if the leader died before sending the
  // job's process id.
  close(pid_pipe[1]);
  plux_pid_ = pid_;
  if (options.job_control) {
    pid_t job = -1;
    if (read(pid_pipe[0], &job, sizeof job) != sizeof job) job = -1;
    plux_pid_ = job;
  }
  close(pid_pipe[0]);
  if (plux_pid_ < 0) throw std::runtime_error("plux was not started as a job");
}

PtyRun::~PtyRun() {
  // A status other than -1 means the child has been waited for, and its process id may belong to
  // another process by now. A job is killed separately because killing the leader does not kill
  // it.
  if (status_ == -1 && pid_ > 0) {
    if (plux_pid_ != pid_ && plux_pid_ > 0) kill(plux_pid_, SIGKILL);
    kill(pid_, SIGKILL);
    WaitStatus(pid_);
  }
  if (master_ >= 0) close(master_);
}

// Makes at most one read of up to 4096 bytes and reports neither a timeout nor an error; callers
// loop against their own deadline.
void PtyRun::ReadAvailable(int timeout_ms) {
  struct pollfd wanted {
    master_, POLLIN, 0
  };
  if (poll(&wanted, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  const ssize_t n = read(master_, buffer, sizeof buffer);
  if (n > 0) output_.append(buffer, static_cast<size_t>(n));
}

bool PtyRun::WaitFor(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The search starts after the previous match, so waiting twice for the same text needs it to
    // appear twice. Text already read is found even with a timeout of zero.
    const size_t found = output_.find(text, matched_);
    if (found != std::string::npos) {
      matched_ = found + text.size();
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ReadAvailable(50);
  }
}

void PtyRun::Send(const std::string& keys) {
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("cannot type on the pseudo-terminal");
  }
}

int PtyRun::WaitForExit(std::chrono::milliseconds timeout, const std::string& keep_sending) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // What plux had read when the keys were last typed: they are typed again
  // only once it has read more, that is, them.
  std::optional<unsigned long long> read_when_typed;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = status;
      for (int i = 0; i < 20; ++i) ReadAvailable(10);
      return status;
    }
    if (!keep_sending.empty() && WaitsForAKey()) {
      const unsigned long long read = BytesRead();
      if (read_when_typed != read) {
        Send(keep_sending);
        read_when_typed = read;
      }
    }
    ReadAvailable(20);
  }
  throw std::runtime_error("plux did not end in time; output so far:\n" + output_);
}

void PtyRun::SendSignal(int signal_number) { kill(plux_pid_, signal_number); }

// Reading during the wait keeps plux from blocking on a full terminal. A stopped plux counts as
// running, because waitpid is not asked about stops.
bool PtyRun::StillRunningAfter(std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (std::chrono::steady_clock::now() < deadline) ReadAvailable(20);
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  // Stored so that the destructor neither kills nor waits for it again.
  status_ = status;
  return false;
}

PtyRun::BlockedCall PtyRun::Blocked() const {
  // A running process shows "running" instead of a call number.
  std::ifstream in("/proc/" + std::to_string(plux_pid_) + "/syscall");
  BlockedCall call;
  std::string number;
  std::string first_argument;
  if (!(in >> number >> first_argument) || number.empty() ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return {};
  }
  call.number = std::stol(number);
  call.first_argument = std::stoul(first_argument, nullptr, 16);
  return call;
}

bool PtyRun::WaitsForAKey() const {
  // A stopped process shows the call it was stopped in.
  if (ProcessState(plux_pid_) != 'S') return false;
  const BlockedCall call = Blocked();
  return call.number == SYS_read && call.first_argument == STDIN_FILENO;
}

unsigned long long PtyRun::BytesRead() const {
  std::ifstream in("/proc/" + std::to_string(plux_pid_) + "/io");
  for (std::string name; in >> name;) {
    unsigned long long value = 0;
    if (!(in >> value)) break;
    if (name == "rchar:") return value;
  }
  return 0;
}

struct termios PtyRun::Mode() const {
  struct termios mode {};
  // On Linux the master side reports the settings that plux made on its own side.
  tcgetattr(master_, &mode);
  return mode;
}

}  // namespace plux::testing
