#include "console/stream_output.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_scan.h"
#include "platform/cp437.h"

namespace plux {

// The PC's bytes that take a column: those of code 32 and above. (UTF-8 text
// counts its glyphs as it writes them and never needs this.)
int StreamOutput::CharactersOf(std::string_view bytes) {
  int characters = static_cast<int>(bytes.size());
  if (HasControlBytes(bytes)) {
    for (const char c : bytes) characters -= static_cast<unsigned char>(c) < 32;
  }
  return characters;
}

int StreamOutput::CountColumn() {
  counted_column_ += CharactersOf(std::string_view(out_.data() + counted_, out_.size() - counted_));
  counted_ = out_.size();
  return counted_column_;
}

void StreamOutput::Flush() {
  Column();
  counted_ = 0;
  out_.Flush();
}

void StreamOutput::WriteLarge(std::string_view text) {
  Flush();
  if (text.size() > out_.free_size()) {
    counted_column_ += CharactersOf(text);
    out_.Append(text);  // larger than the buffer: written straight through
  } else {
    Write(text);
  }
}

size_t StreamOutput::WrapWord(const char* word, size_t length, int column) {
  // The tab's blanks go where the word was made: it is kept aside meanwhile,
  // its whole space copied (a copy of known size, made in place).
  char kept[kWordSpace];
  std::memcpy(kept, word, kWordSpace);
  TabTo(column);
  if (held_blanks_ != 0) WriteHeldBlanks();
  char* at = Reserve(kWordSpace + 1);
  std::memcpy(at, kept, kWordSpace);
  if (style_.text != StreamStyle::Text::kPcBytes) return HoldBlankAfter(0, length);
  at[length] = ' ';
  out_.Commit(length + 1);
  counted_ = out_.size();
  counted_column_ += static_cast<int>(length) + 1;
  return length;
}

size_t StreamOutput::WriteWordAfterBlanks(WordMaker make, const void* what, size_t room,
                                          int column) {
  // Rare: more blanks held back than a word's space. The word is made aside
  // first, since the blanks go out only before a word.
  char word[kWordSpace];
  const size_t length = make(what, word);
  if (length == 0) return 0;
  WriteHeldBlanks();
  char* at = Reserve(kWordSpace + 1);
  std::memcpy(at, word, kWordSpace);
  if (length > room) return WrapWord(at, length, column);
  return HoldBlankAfter(0, length);
}

void StreamOutput::WriteList(std::string_view label, const WordList& list) {
  const int target = std::max(list.column, 1) - 1;
  // The PC's bytes: the words are made in the buffer one after the other,
  // the cursor and the column kept here. A wrap sets the line end and the
  // blanks of the tab where the word was made and moves the word after them.
  // Text styles, and tabs past what a wrap can set in place, go word by word.
  constexpr int kMaxTab = 64;
  if (style_.text != StreamStyle::Text::kPcBytes || target > kMaxTab) {
    TextOutput::WriteList(label, list);
    return;
  }
  Write(label);
  // The column is that of `line` plus the bytes written since; it is worked
  // out only where a wrap needs it and at the end.
  int line_column = Column();
  // Room for a word, its blank, and a wrap's line end and blanks before it.
  constexpr size_t kRoom = kWordSpace + 1 + 2 + kMaxTab;
  const size_t line_end = style_.crlf ? 2 : 1;
  const char* item = static_cast<const char*>(list.items);
  const char* const items_end = item + list.count * list.stride;
  size_t budget = list.width;  // what the words of this line may still take
  char* at = out_.free_space();
  char* line = at;
  char* limit = at + out_.free_size();
  for (; item != items_end; item += list.stride) {
    if (static_cast<size_t>(limit - at) < kRoom) {
      line_column += static_cast<int>(at - line);
      out_.Commit(static_cast<size_t>(at - out_.free_space()));
      Flush();
      at = line = out_.free_space();
      limit = at + out_.free_size();
    }
    const size_t length = list.make(item, at);
    if (length == 0) continue;
    if (length > budget) {
      char kept[kWordSpace];
      std::memcpy(kept, at, kWordSpace);
      int column = line_column + static_cast<int>(at - line);
      if (column > target) {
        at[0] = style_.crlf ? '\r' : '\n';
        at[1] = '\n';
        at += line_end;
        column = 0;
        ThrowIfStopRequested();  // as at every line end
      }
      std::memset(at, ' ', kMaxTab);
      at += target - column;
      std::memcpy(at, kept, kWordSpace);
      line = at;
      line_column = target;
      budget = list.width;  // the word that wraps opens the count afresh
    } else {
      budget -= length;
    }
    at[length] = ' ';
    at += length + 1;
  }
  out_.Commit(static_cast<size_t>(at - out_.free_space()));
  counted_ = out_.size();
  counted_column_ = line_column + static_cast<int>(at - line);
  EndLine();
}

size_t StreamOutput::HoldBlankAfter(size_t held, size_t word_length) {
  if (held != 0) std::memset(out_.free_space(), ' ', held);
  out_.Commit(held + word_length);
  counted_ = out_.size();
  counted_column_ += static_cast<int>(word_length) + 1;
  held_blanks_ = 1;
  return word_length;
}

void StreamOutput::WriteHeldBlanks() {
  constexpr size_t kPiece = 64;
  for (size_t left = static_cast<size_t>(held_blanks_); left > 0;) {
    const size_t size = std::min(left, kPiece);
    std::memset(Reserve(kPiece), ' ', kPiece);
    out_.Commit(size);
    left -= size;
  }
  held_blanks_ = 0;
  counted_ = out_.size();
}

// A byte that shows as a blank: the blank itself and NUL.
constexpr bool ShowsAsBlank(char c) { return c == ' ' || c == '\0'; }

void StreamOutput::WriteUtf8(std::string_view text) {
  // Appending may hand the buffer on, and what was counted with it: the
  // column is brought up to date first, and moves on by one glyph a byte.
  Column();
  counted_column_ += static_cast<int>(text.size());
  // The blanks at its end are held back, with those before it.
  size_t shown = text.size();
  while (shown > 0 && ShowsAsBlank(text[shown - 1])) --shown;
  if (shown == 0) {
    held_blanks_ += static_cast<int>(text.size());
    return;
  }
  if (held_blanks_ != 0) WriteHeldBlanks();
  held_blanks_ = static_cast<int>(text.size() - shown);
  text = text.substr(0, shown);
  if (IsPlainAscii(text)) {
    out_.Append(text);
  } else {
    for (const char c : text) {
      const unsigned char byte = static_cast<unsigned char>(c);
      if (byte >= 32 && byte < 127) {
        out_.Append(c);
      } else if (style_.text == StreamStyle::Text::kPrinterUtf8 && byte != 0 && byte < 128) {
        out_.Append('?');
      } else {
        out_.Append(Cp437Glyph(byte));
      }
    }
  }
  counted_ = out_.size();
}

void StreamOutput::TabTo(int column) {
  const int target = std::max(column, 1) - 1;
  int current = Column();
  if (current > target) {
    EndLine();
    current = 0;
  }
  if (style_.text != StreamStyle::Text::kPcBytes) {
    held_blanks_ += std::max(target - current, 0);
    counted_column_ = target;
    return;
  }
  // Blanks are set in place a whole piece at a time (a store of known size),
  // and as many of them kept as are needed.
  constexpr size_t kPiece = 64;
  for (size_t left = static_cast<size_t>(std::max(target - current, 0)); left > 0;) {
    const size_t size = std::min(left, kPiece);
    std::memset(Reserve(kPiece), ' ', kPiece);
    out_.Commit(size);
    left -= size;
  }
  counted_ = out_.size();
  counted_column_ = target;
}

}  // namespace plux
