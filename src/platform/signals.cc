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

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    sigaction(signal_number, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // An ignored SIGCHLD survives exec; it would make the kernel reap the
  // spooler itself, and its exit status would be lost.
  std::signal(SIGCHLD, SIG_DFL);
}

void DieOfSignal(int signal_number) {
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
  std::_Exit(128 + signal_number);
}

}  // namespace plux
