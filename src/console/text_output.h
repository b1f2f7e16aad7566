// The report channel's output: text written at the current column, the words
// of a list, line ends and tabs. The screen and the byte stream of files and
// the printer each keep the one column their tabs are measured from.
#pragma once

#include <cstddef>
#include <string_view>

namespace plux {

// A line-oriented output that tracks its current column.
class TextOutput {
 public:
  virtual ~TextOutput() = default;
  virtual void Write(std::string_view text) = 0;

  // A word of printable ASCII (at most kWordSpace bytes), made by
  // `make(what, out)`, which writes it at `out` and returns its length, and
  // the one blank after it: on this line when it is at most `room`
  // characters long, else after a tab to `column`, where a wrapped list goes
  // on. The word is made where the output keeps it, once either way. Returns
  // its length. A word `make` makes empty is not written, nor its blank.
  // On the screen word and blank are separate writes, so that its fit test
  // acts on each.
  static constexpr size_t kWordSpace = 64;
  using WordMaker = size_t (*)(const void* what, char* out);
  virtual size_t WriteWord(WordMaker make, const void* what, size_t room, int column) = 0;

  // A whole line: `label`, `value` and the line end. On the screen label and
  // value are separate writes, so that its fit test acts on each.
  virtual void WriteLine(std::string_view label, std::string_view value) {
    Write(label);
    Write(value);
    EndLine();
  }

  // A labelled list of words, wrapped, as one or more complete lines: the
  // label, then each item's word and a blank, as WriteWord writes them; a
  // word that would take the words of its line past `width` characters goes
  // on after a tab to `column`, and opens the count of its line afresh.
  // Items are `stride` bytes apart; one whose word `make` makes empty is
  // left out, blank and all.
  struct WordList {
    WordMaker make;
    const void* items;
    size_t stride;
    size_t count;
    size_t width;
    int column;
  };
  virtual void WriteList(std::string_view label, const WordList& list) {
    Write(label);
    size_t used = 0;  // of the words since the line began
    const char* item = static_cast<const char*>(list.items);
    for (size_t i = 0; i < list.count; ++i, item += list.stride) {
      const size_t room = list.width - used;
      const size_t length = WriteWord(list.make, item, room, list.column);
      used = length <= room ? used + length : 0;
    }
    EndLine();
  }
  virtual void EndLine() = 0;
  // Moves to column n (counted from 1), first ending the line when the
  // current column is already past it.
  virtual void TabTo(int column) = 0;
  // Hands everything written so far on towards its destination.
  virtual void Flush() = 0;
};

}  // namespace plux
