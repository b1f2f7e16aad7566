// The three things the report does to a line of output: write text at the
// current column, end the line, and tab to a column. The screen and the byte
// stream of files and the printer each keep their own column.
#pragma once

#include <string_view>

namespace plux {

// A line-oriented output that tracks its current column.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void EndLine() = 0;
  // Moves to column n (counted from 1), first ending the line when the
  // current column is already past it.
  virtual void TabTo(int column) = 0;
  // Hands everything written so far on towards its destination.
  virtual void Flush() = 0;
};

}  // namespace plux
