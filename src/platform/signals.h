// Stop signals (SIGINT, SIGTERM, SIGHUP, SIGQUIT) end the run in order: the
// handler only notes the signal, blocking calls return, and the I/O layer turns
// the note into an Interrupted exception that the entry point answers by
// tidying up and then dying of the same signal. SIGPIPE is ignored so that a
// lost reader is an error, and SIGXFSZ so that a file size limit is "Disk full".
#pragma once

#include <csignal>

namespace plux {

// Thrown when a stop signal has arrived; caught only by the entry point.
struct Interrupted {
  int signal_number;
};

// Installs the handlers (without SA_RESTART, so blocking calls return) for
// the stop signals the parent did not leave ignored, ignores SIGPIPE and
// SIGXFSZ, gives SIGCHLD its default action back, so that the spooler's exit
// status can be waited for, and unblocks every signal.
void InstallSignalHandlers();

// Whether the signal's action is to be ignored (as a parent may leave it).
bool IsIgnored(int signal_number);

namespace signal_state {
// Set by the handler; read through the two functions below.
extern volatile std::sig_atomic_t stop_signal;
}  // namespace signal_state

// The stop signal that has arrived, or 0.
inline int PendingStopSignal() { return signal_state::stop_signal; }

// Throws Interrupted when a stop signal has arrived. Inline: the byte stream
// asks at every line end.
inline void ThrowIfStopRequested() {
  if (const int signal_number = signal_state::stop_signal; signal_number != 0) {
    throw Interrupted{signal_number};
  }
}

// Restores the default action of the signal and raises it again.
[[noreturn]] void DieOfSignal(int signal_number);

}  // namespace plux
