// The controlling terminal as the program needs it: whether standard input and
// output are terminals, single-key mode (no echo, no Enter, Ctrl-C still
// works), the settings it had at start, and its size.
#pragma once

#include <termios.h>

namespace plux {

// Saves the terminal's settings when created and can always put them back.
class Terminal {
 public:
  Terminal(int input_fd, int output_fd);
  ~Terminal() { Restore(); }
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool input_is_terminal() const { return input_is_terminal_; }
  bool output_is_terminal() const { return output_is_terminal_; }

  // Keys one at a time, not echoed, no Enter needed; signals stay enabled.
  void EnterKeyMode();
  // The settings the terminal had at start; safe to call at any time.
  void Restore();
  // Throws away keys that were typed but not yet read.
  void DiscardTypeAhead();
  // Rows of the output terminal, 25 when unknown.
  int Rows() const;

 private:
  int input_fd_;
  int output_fd_;
  bool input_is_terminal_;
  bool output_is_terminal_;
  bool saved_ = false;
  bool in_key_mode_ = false;
  struct termios original_ {};
};

}  // namespace plux
