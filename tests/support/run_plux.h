// Runs the built plux binary as a user would: in a given directory, with given
// arguments, environment additions and standard input, either on pipes or on
// a pseudo-terminal driven key by key.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace plux::testing {

using Environment = std::map<std::string, std::string>;

// How a run on pipes ended and what it printed on standard output.
struct RunResult {
  int exit_code = -1;     // -1 when it died of a signal
  int signal_number = 0;  // the signal that ended it, or 0
  std::string output;     // standard output, and standard error unless split
  std::string error;      // standard error, when split_error_output
};

// How to run plux on pipes.
struct RunOptions {
  std::string input;                // standard input, closed after it
  Environment environment;          // additions to this process's environment
  int max_open_files = 0;           // a lower limit of open files, when not 0
  size_t max_file_size = 0;         // a limit of the size of written files, when not 0
  size_t max_address_space = 0;     // a limit of the memory mapped, in bytes, when not 0
  size_t read_output_until = 0;     // when not 0, stop reading stdout after this many bytes
  uid_t user = 0;                   // when not 0 and running as root, run as this user
  bool split_error_output = false;  // standard error on a pipe of its own
  bool close_error_output = false;  // standard error closed
  bool close_output = false;        // standard output closed
  bool error_on_terminal = false;   // standard error a terminal of its own, read into `error`
  // Signals plux is started with ignored, or blocked, as a parent may leave them.
  std::vector<int> ignored_signals;
  std::vector<int> blocked_signals;
  // When not empty, standard output (or standard error) is this file in the
  // run's directory, opened for appending (created if missing) instead of a
  // pipe.
  std::string append_output_to;
  std::string append_error_to;
};

RunResult RunPlux(const std::filesystem::path& dir, const std::vector<std::string>& args,
                  const RunOptions& options);

inline RunResult RunPlux(const std::filesystem::path& dir, const std::vector<std::string>& args,
                         const std::string& input = "", const Environment& environment = {}) {
  RunOptions options;
  options.input = input;
  options.environment = environment;
  return RunPlux(dir, args, options);
}

// How plux is put on the pseudo-terminal.
struct PtyOptions {
  // Started as a job-control shell starts a command: in a process group of
  // its own, in the terminal's foreground, below a parent that waits for it
  // (so that Ctrl-Z can stop it). Otherwise plux leads the terminal's session
  // itself, with nothing above it, as under `script -c` or `ssh -t`.
  bool job_control = false;
  // When not empty, standard output or standard error is this new file in
  // the run's directory instead of the terminal.
  std::string output_to_file;
  std::string error_to_file;
};

// plux on a pseudo-terminal of 80 columns and 25 rows, with TERM=xterm unless
// `environment` sets TERM (to an empty value to unset it).
class PtyRun {
 public:
  PtyRun(const std::filesystem::path& dir, const std::vector<std::string>& args,
         const Environment& environment = {}, const PtyOptions& options = {});
  ~PtyRun();
  PtyRun(const PtyRun&) = delete;
  PtyRun& operator=(const PtyRun&) = delete;

  // Reads output until `text` has appeared after the previous match; false
  // when it does not appear in time.
  bool WaitFor(const std::string& text,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  void Send(const std::string& keys);
  // Waits for the program to end and returns its exit status, reading the
  // rest of the output meanwhile. When `keep_sending` is not empty it is
  // typed each time plux waits for a key, once plux has read the previous
  // one: never while plux is busy, where the terminal, given back to its
  // own settings at the end, would echo it into the output.
  int WaitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10),
                  const std::string& keep_sending = "");
  // Sends the signal to plux itself.
  void SendSignal(int signal_number);
  // plux's process id.
  pid_t pid() const { return plux_pid_; }
  // Whether the program is still running after `wait` (reading its output).
  bool StillRunningAfter(std::chrono::milliseconds wait);
  // The system call plux is blocked in (SYS_read, SYS_clock_nanosleep ...)
  // and its first argument, or {-1, 0} while it runs or once it has ended.
  struct BlockedCall {
    long number = -1;
    unsigned long first_argument = 0;
  };
  BlockedCall Blocked() const;
  // Whether plux waits for a key: asleep in a read of its standard input.
  bool WaitsForAKey() const;

  // Everything the program wrote to the terminal so far.
  const std::string& output() const { return output_; }
  // The terminal's current settings.
  struct termios Mode() const;

 private:
  void ReadAvailable(int timeout_ms);
  // The bytes plux has read so far, from any file; 0 once it has ended.
  unsigned long long BytesRead() const;

  pid_t pid_ = -1;       // the process waited for: plux, or the shell above it
  pid_t plux_pid_ = -1;  // plux
  int master_ = -1;
  std::string output_;
  size_t matched_ = 0;
  int status_ = -1;
};

// The state letter of a process in /proc (R, S, T ...), or 0 without one.
char ProcessState(pid_t pid);

// The exit code in a wait status, or -1 after a signal.
int ExitCode(int status);
// The ending signal in a wait status, or 0.
int TermSignal(int status);

}  // namespace plux::testing
