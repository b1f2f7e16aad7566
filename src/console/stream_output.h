// Report text as a byte stream, for files and the printer: no line width, and
// lines end in CR LF (or LF). Texts go out as the PC's bytes unchanged, or as
// UTF-8 text in which every byte is its code page 437 glyph, so that no
// configuration byte reaches a Linux reader as a control character; UTF-8
// text has no line that ends in a blank.
#pragma once

#include <cstring>
#include <string_view>

#include "console/text_output.h"
#include "platform/fd_sink.h"
#include "platform/signals.h"

namespace plux {

// How a byte stream encodes the report.
struct StreamStyle {
  // kPrinterUtf8 is kUtf8 with '?' for the PC's symbols of the control codes
  // (1 to 31 and 127): a text printer's character set, code page 437 itself,
  // has no place for them, and CUPS's text filter prints nothing of a job
  // that holds a character it cannot convert.
  enum class Text { kPcBytes, kUtf8, kPrinterUtf8 };
  Text text = Text::kPcBytes;
  bool crlf = true;  // CR LF line ends; LF alone when false

  static constexpr StreamStyle PcFile() { return {Text::kPcBytes, true}; }
};

// Buffered, unwrapped text. The column counts the characters since the last
// line end (bytes of code 32 and above, or glyphs in UTF-8), for tabs.
class StreamOutput final : public TextOutput {
 public:
  StreamOutput(BufferedWriter& out, StreamStyle style) : out_(out), style_(style) {}

  // The report writes millions of short items, so a write of plain bytes is
  // a copy; the column is worked out only when a tab needs it.
  void Write(std::string_view text) override {
    if (style_.text != StreamStyle::Text::kPcBytes) {
      WriteUtf8(text);
      return;
    }
    if (text.size() > out_.free_size()) {
      WriteLarge(text);
      return;
    }
    if (text.size() == 1) {
      *out_.free_space() = text[0];
    } else if (!text.empty()) {  // an empty view may have no data to copy from
      std::memcpy(out_.free_space(), text.data(), text.size());
    }
    out_.Commit(text.size());
  }
  // The word is made in the buffer's free space and stays there: one copied
  // in from elsewhere would be read back just after its bytes were stored,
  // which stalls.
  size_t WriteWord(WordMaker make, const void* what, size_t room, int column) override {
    if (counted_ != out_.size()) Column();  // the label before a list
    // Blanks held back (text styles) go before the word, but only if it stays
    // on this line: the word is made after room for them.
    if (held_blanks_ > static_cast<int>(kWordSpace)) {
      return WriteWordAfterBlanks(make, what, room, column);
    }
    const size_t held = static_cast<size_t>(held_blanks_);
    char* at = Reserve(held + kWordSpace + 1) + held;
    const size_t length = make(what, at);
    if (length == 0) return 0;
    if (length > room) return WrapWord(at, length, column);
    if (style_.text != StreamStyle::Text::kPcBytes) return HoldBlankAfter(held, length);
    at[length] = ' ';
    out_.Commit(length + 1);
    // A word is plain ASCII: the column moves on by its length.
    counted_ = out_.size();
    counted_column_ += static_cast<int>(length) + 1;
    return length;
  }
  // The PC's bytes take the whole line in one piece, its line end too.
  void WriteLine(std::string_view label, std::string_view value) override {
    const size_t size = label.size() + value.size();
    if (style_.text != StreamStyle::Text::kPcBytes || size + 2 > out_.free_size()) {
      TextOutput::WriteLine(label, value);
      return;
    }
    char* at = out_.free_space();
    PutShort(at, label);
    PutShort(at + label.size(), value);
    at += size;
    at[0] = style_.crlf ? '\r' : '\n';
    at[1] = '\n';
    out_.Commit(size + (style_.crlf ? 2 : 1));
    held_blanks_ = 0;
    counted_ = out_.size();
    counted_column_ = 0;
    ThrowIfStopRequested();  // as at every line end
  }
  void WriteList(std::string_view label, const WordList& list) override;
  void EndLine() override {
    // The line end is the stream's own, never a configuration byte: it is
    // not encoded as a glyph.
    held_blanks_ = 0;  // text lines do not end in blanks
    char* end = Reserve(2);
    end[0] = style_.crlf ? '\r' : '\n';
    end[1] = '\n';
    out_.Commit(style_.crlf ? 2 : 1);
    counted_ = out_.size();
    counted_column_ = 0;
    // A long report to a file writes without ever waiting; look for Ctrl-C
    // here.
    ThrowIfStopRequested();
  }
  void TabTo(int column) override;
  void Flush() override;

 private:
  // The column, counting what was written since it was last counted.
  int Column() { return counted_ == out_.size() ? counted_column_ : CountColumn(); }
  int CountColumn();
  static int CharactersOf(std::string_view bytes);
  // Copies `text` to `at`: a label or a field's value, mostly 8 to 32 bytes,
  // as two overlapping stores of a fixed size rather than a call.
  static void PutShort(char* at, std::string_view text) {
    const char* from = text.data();
    const size_t size = text.size();
    if (size >= 16 && size <= 32) {
      std::memcpy(at, from, 16);
      std::memcpy(at + size - 16, from + size - 16, 16);
    } else if (size >= 8 && size < 16) {
      std::memcpy(at, from, 8);
      std::memcpy(at + size - 8, from + size - 8, 8);
    } else if (size != 0) {
      std::memcpy(at, from, size);
    }
  }
  char* Reserve(size_t size) {
    if (size > out_.free_size()) Flush();
    return out_.free_space();
  }
  void WriteLarge(std::string_view text);
  size_t WrapWord(const char* word, size_t length, int column);
  size_t WriteWordAfterBlanks(WordMaker make, const void* what, size_t room, int column);
  void WriteUtf8(std::string_view text);
  // Text styles hold blanks back until something else follows on the line.
  // Commits `held` blanks and the word after them, and holds its blank back.
  size_t HoldBlankAfter(size_t held, size_t word_length);
  void WriteHeldBlanks();

  BufferedWriter& out_;
  StreamStyle style_;
  // The column is known up to this point of the buffer.
  size_t counted_ = 0;
  int counted_column_ = 0;
  // Text styles: blanks written (and counted in the column) but not yet
  // handed on.
  int held_blanks_ = 0;
};

}  // namespace plux
