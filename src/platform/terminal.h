// The controlling terminal as the program needs it: whether standard input and
// output are terminals, single-key mode (no echo, no Enter, Ctrl-C still
// works), the settings it had at start, and its size. Key mode is set
// only by a process in the terminal's foreground, and a stop of the job
// (Ctrl-Z) hands the terminal back as it was found until the job goes on.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace plux {

// Saves the terminal's settings when created and can always put them back.
class Terminal {
 public:
  Terminal(int input_fd, int output_fd);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool input_is_terminal() const { return input_is_terminal_; }
  bool output_is_terminal() const { return output_is_terminal_; }
  // Whether this process is in the terminal's foreground (true when standard
  // input is no terminal).
  bool InForeground() const;

  // Keys one at a time, not echoed, no Enter needed; signals stay enabled.
  // From the background nothing is changed until the job is continued in
  // the foreground.
  void EnterKeyMode();
  // The settings the terminal had at start; safe to call at any time.
  void Restore();
  // Throws away keys that were typed but not yet read.
  void DiscardTypeAhead();
  // Rows of the output terminal, 25 when unknown.
  int Rows() const;

  // The colour sequence now in force on the output terminal, to be reset when
  // the job is stopped and sent again when it goes on; empty for none.
  void NoteColour(std::string_view escape_sequence);

  // Handles SIGTSTP (unless the parent left it ignored) and SIGCONT for this
  // terminal: on a stop the terminal's settings and colours go back to the
  // shell's, on continuing key mode (if it was on) and the colour come back.
  // One terminal per process.
  void HandleJobControl();

  // Used by the signal handlers.
  void BeforeStop();
  void AfterContinue();

 private:
  void SetAttributes(const struct termios& mode);

  int input_fd_;
  int output_fd_;
  bool input_is_terminal_;
  bool output_is_terminal_;
  bool saved_ = false;
  bool handles_stop_ = false;  // SIGTSTP's handler is this terminal's
  // Signal handlers read and change these.
  volatile sig_atomic_t wants_key_mode_ = 0;
  volatile sig_atomic_t in_key_mode_ = 0;
  volatile sig_atomic_t stopped_ = 0;
  volatile sig_atomic_t colour_length_ = 0;
  char colour_[32] = {};
  struct termios original_ {};
  struct termios keys_ {};
};

}  // namespace plux
