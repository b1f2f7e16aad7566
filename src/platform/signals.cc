#include "platform/signals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace plux {
namespace signal_state {
volatile std::sig_atomic_t stop_signal = 0;
}  // namespace signal_state

namespace {

extern "C" void NoteStopSignal(int signal_number) { signal_state::stop_signal = signal_number; }

}  // namespace

bool IsIgnored(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    // Left ignored by the parent (nohup; `cmd &` in a script): kept so.
    if (!IsIgnored(signal_number)) sigaction(signal_number, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // An ignored SIGCHLD survives exec; it would make the kernel reap the
  // spooler itself, and its exit status would be lost.
  std::signal(SIGCHLD, SIG_DFL);
  // A mask the parent left blocked would keep the stop signals out, so
  // that nothing could end a wait: none is blocked, once the handlers are
  // in place for what was pending.
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void DieOfSignal(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
  std::_Exit(128 + signal_number);
}

}  // namespace plux
