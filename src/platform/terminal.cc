#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/signals.h"

namespace plux {
namespace {

Terminal* g_job_control_terminal = nullptr;

constexpr char kColourReset[] = "\x1b[0m";

extern "C" void OnStopRequest(int) {
  const int saved_errno = errno;
  if (g_job_control_terminal != nullptr) g_job_control_terminal->BeforeStop();
  // The stop itself is the kernel's: SIGTSTP again, with its default action.
  // Where no job-control shell is above plux (an orphaned process group, as
  // under `script -c` or `ssh -t host plux`) the kernel discards it, since
  // nothing would ever continue the job, and the run simply goes on.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction handler {};
  sigaction(SIGTSTP, &default_action, &handler);
  sigset_t stop, saved_mask;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  raise(SIGTSTP);                                // pending: blocked while this handler runs
  sigprocmask(SIG_UNBLOCK, &stop, &saved_mask);  // taken here: stopped, or discarded
  sigprocmask(SIG_SETMASK, &saved_mask, nullptr);
  sigaction(SIGTSTP, &handler, nullptr);
  // Continued, or never stopped; SIGCONT's handler has usually done the
  // rest already.
  if (g_job_control_terminal != nullptr) g_job_control_terminal->AfterContinue();
  errno = saved_errno;
}

extern "C" void OnContinue(int) {
  const int saved_errno = errno;
  if (g_job_control_terminal != nullptr) g_job_control_terminal->AfterContinue();
  errno = saved_errno;
}

// Writes all of `size` bytes, or gives up on an error; safe in a handler.
void WriteRaw(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    data += written;
    size -= static_cast<size_t>(written);
  }
}

}  // namespace

Terminal::Terminal(int input_fd, int output_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      input_is_terminal_(isatty(input_fd) == 1),
      output_is_terminal_(isatty(output_fd) == 1) {
  if (input_is_terminal_) saved_ = tcgetattr(input_fd_, &original_) == 0;
  keys_ = original_;
  keys_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys_.c_lflag |= ISIG;
  keys_.c_cc[VMIN] = 1;
  keys_.c_cc[VTIME] = 0;
}

Terminal::~Terminal() {
  Restore();
  if (g_job_control_terminal == this) {
    if (handles_stop_) signal(SIGTSTP, SIG_DFL);
    signal(SIGCONT, SIG_DFL);
    g_job_control_terminal = nullptr;
  }
}

bool Terminal::InForeground() const {
  if (!input_is_terminal_) return true;
  return tcgetpgrp(input_fd_) == getpgrp();
}

void Terminal::SetAttributes(const struct termios& mode) {
  // A change made from the background would stop the job (SIGTTOU); callers
  // check the foreground first, and Restore must get through regardless.
  sigset_t ttou, saved;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &saved);
  tcsetattr(input_fd_, TCSANOW, &mode);
  sigprocmask(SIG_SETMASK, &saved, nullptr);
}

void Terminal::EnterKeyMode() {
  if (!saved_) return;
  wants_key_mode_ = 1;
  if (in_key_mode_ || !InForeground()) return;
  SetAttributes(keys_);
  in_key_mode_ = 1;
}

void Terminal::Restore() {
  wants_key_mode_ = 0;
  if (!saved_ || !in_key_mode_) return;
  SetAttributes(original_);
  in_key_mode_ = 0;
}

void Terminal::DiscardTypeAhead() {
  if (input_is_terminal_ && InForeground()) tcflush(input_fd_, TCIFLUSH);
}

int Terminal::Rows() const {
  struct winsize size {};
  if (output_is_terminal_ && ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
    return size.ws_row;
  }
  return 25;
}

void Terminal::NoteColour(std::string_view escape_sequence) {
  colour_length_ = 0;
  const size_t length = std::min(escape_sequence.size(), sizeof colour_);
  std::memcpy(colour_, escape_sequence.data(), length);
  colour_length_ = static_cast<sig_atomic_t>(length);
}

void Terminal::HandleJobControl() {
  g_job_control_terminal = this;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnStopRequest;
  // A parent that left Ctrl-Z ignored keeps it so.
  handles_stop_ = !IsIgnored(SIGTSTP);
  if (handles_stop_) sigaction(SIGTSTP, &action, nullptr);
  action.sa_handler = OnContinue;
  sigaction(SIGCONT, &action, nullptr);
}

void Terminal::BeforeStop() {
  stopped_ = 1;
  if (in_key_mode_) {
    tcsetattr(input_fd_, TCSANOW, &original_);
    in_key_mode_ = 0;
  }
  if (output_is_terminal_ && colour_length_ > 0) {
    WriteRaw(output_fd_, kColourReset, sizeof kColourReset - 1);
  }
}

void Terminal::AfterContinue() {
  if (!InForeground()) return;  // still in the background: wait for fg
  // Also after a stop by the system (a key read from the background).
  if (wants_key_mode_ && saved_ && !in_key_mode_) {
    tcsetattr(input_fd_, TCSANOW, &keys_);
    in_key_mode_ = 1;
  }
  if (!stopped_) return;
  stopped_ = 0;
  if (output_is_terminal_ && colour_length_ > 0) {
    WriteRaw(output_fd_, colour_, static_cast<size_t>(colour_length_));
  }
}

}  // namespace plux
