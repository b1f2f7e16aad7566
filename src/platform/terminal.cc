#include "platform/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace plux {

Terminal::Terminal(int input_fd, int output_fd)
    : input_fd_(input_fd),
      output_fd_(output_fd),
      input_is_terminal_(isatty(input_fd) == 1),
      output_is_terminal_(isatty(output_fd) == 1) {
  if (input_is_terminal_) saved_ = tcgetattr(input_fd_, &original_) == 0;
}

void Terminal::EnterKeyMode() {
  if (!saved_ || in_key_mode_) return;
  struct termios keys = original_;
  keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  keys.c_lflag |= ISIG;
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  if (tcsetattr(input_fd_, TCSANOW, &keys) == 0) in_key_mode_ = true;
}

void Terminal::Restore() {
  if (!saved_ || !in_key_mode_) return;
  tcsetattr(input_fd_, TCSANOW, &original_);
  in_key_mode_ = false;
}

void Terminal::DiscardTypeAhead() {
  if (input_is_terminal_) tcflush(input_fd_, TCIFLUSH);
}

int Terminal::Rows() const {
  struct winsize size {};
  if (output_is_terminal_ && ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0) {
    return size.ws_row;
  }
  return 25;
}

}  // namespace plux
