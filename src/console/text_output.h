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
  // The address as FormatAddress shows it, then one blank, but only when
  // its text is at most `room` characters long; returns the text's length
  // either way, so that a list can wrap before an address that does not
  // fit. On the screen address and blank are separate writes, so that its
  // fit test acts on each.
  virtual size_t WriteAddressWithin(const NodeAddress& address, size_t room) = 0;
  virtual void EndLine() = 0;
  // Moves to column n (counted from 1), first ending the line when the
  // current column is already past it.
  virtual void TabTo(int column) = 0;
  // Hands everything written so far on towards its destination.
  virtual void Flush() = 0;
};

}  // namespace plux
