// Where the console's bytes go: standard output, or standard error once the
// report itself has been sent to standard output, so that the data stream
// holds the report alone. The move happens once and is never undone.
#pragma once

#include <string_view>

#include "console/screen.h"
#include "platform/fd_sink.h"

namespace plux {

// The console's byte stream, on one of two sinks.
class ConsoleOutput final : public ByteSink {
 public:
  // `error_style` is how the screen is drawn on the error sink, and
  // `error_is_terminal` whether that sink is a terminal (whose style may
  // still have no escape sequences).
  ConsoleOutput(ByteSink& standard, ByteSink& error, ScreenStyle error_style,
                bool error_is_terminal)
      : standard_(standard),
        error_(error),
        error_style_(error_style),
        error_is_terminal_(error_is_terminal) {}

  void Write(std::string_view bytes) override { current_->Write(bytes); }
  void Close() override { current_->Close(); }
  void CloseQuietly() override { current_->CloseQuietly(); }
  void IgnoreErrors() override {
    standard_.IgnoreErrors();
    error_.IgnoreErrors();
  }

  // From now on the bytes go to the error sink. The caller flushes first.
  void MoveToError() { current_ = &error_; }
  bool on_error() const { return current_ == &error_; }
  // Standard error itself, for lines that go there wherever the console is,
  // and standard output itself.
  ByteSink& error() { return error_; }
  ByteSink& standard() { return standard_; }
  const ScreenStyle& error_style() const { return error_style_; }
  bool error_is_terminal() const { return error_is_terminal_; }

 private:
  ByteSink& standard_;
  ByteSink& error_;
  ScreenStyle error_style_;
  bool error_is_terminal_;
  ByteSink* current_ = &standard_;
};

}  // namespace plux
