// The report channel's output: text written at the current column, node
// addresses, line ends and tabs. The screen and the byte stream of files and
// the printer each keep the one column their tabs are measured from.
#pragma once

#include <string_view>

#include "config/node_address.h"

namespace plux {

// A line-oriented output that tracks its current column.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;
  // The address as FormatAddress shows it, then one blank. On the screen the
  // two are separate writes, so that its fit test acts on each.
  virtual void WriteAddress(const NodeAddress& address) = 0;
  virtual void EndLine() = 0;
  // Moves to column n (counted from 1), first ending the line when the
  // current column is already past it.
  virtual void TabTo(int column) = 0;
  // Hands everything written so far on towards its destination.
  virtual void Flush() = 0;
};

}  // namespace plux
