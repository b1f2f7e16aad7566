// A streaming JSON writer (RFC 8259) onto a BufferedWriter: values are written
// as they come, indented two blanks a level, so memory stays flat whatever
// the document's size. Texts are code page 437 bytes, written as UTF-8 with
// every control character escaped; no input byte can break the document.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "config/node_address.h"
#include "platform/fd_sink.h"

namespace plux {

// Appends the JSON string of CP437 `text` (quotes included) to `out`: bytes
// below 128 as ASCII, with '"', '\' and the controls 0-31 and 127 escaped,
// bytes from 128 as their code page 437 characters in UTF-8. `text` is
// written whole; cutting it at a NUL is the caller's choice.
void AppendJsonString(BufferedWriter& out, std::string_view text);

// The same for `text` that is UTF-8 already (the program's own messages):
// bytes from 128 are copied as they are, the rest escaped as above.
void AppendJsonUtf8String(BufferedWriter& out, std::string_view text);

// Writes one document: objects, arrays and scalar values, each on a line of
// its own. Members and elements are separated and indented by the writer;
// the caller keeps the nesting balanced.
class JsonWriter {
 public:
  explicit JsonWriter(BufferedWriter& out) : out_(out) {}

  void BeginObject() { Open('{'); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('['); }
  void EndArray() { Close(']'); }

  // The name of the next member of the current object: printable ASCII other
  // than the quote and the backslash, written as it is.
  void Key(std::string_view key) {
    char* at = StartValue(key.size() + 4);
    *at++ = '"';
    std::memcpy(at, key.data(), key.size());
    at += key.size();
    std::memcpy(at, "\": ", 3);
    Finish(at + 3);
    after_key_ = true;
  }

  // A text of the program's own that needs no escape (printable ASCII other
  // than the quote and the backslash), written as it is.
  void PlainString(std::string_view text) {
    char* at = StartValue(text.size() + 2);
    *at++ = '"';
    std::memcpy(at, text.data(), text.size());
    at += text.size();
    *at++ = '"';
    Finish(at);
  }
  void String(std::string_view cp437_text) { Text(cp437_text, true); }
  void Utf8String(std::string_view utf8_text) { Text(utf8_text, false); }
  void Number(int64_t value);
  void Null() {
    char* at = StartValue(4);
    std::memcpy(at, "null", 4);
    Finish(at + 4);
  }
  void Address(const NodeAddress& address);
  // An array of the addresses that are set (not 0:0/0.0), as BeginArray, an
  // Address for each and EndArray write it, in one piece: at most
  // kMaxAddresses of them (an area's node slots).
  static constexpr size_t kMaxAddresses = 100;
  void AddressArray(std::span<const NodeAddress> addresses);
  // An array of one-character strings, one for each of `characters` (at
  // most kMaxCharacters, printable ASCII other than the quote and the
  // backslash), in one piece.
  static constexpr size_t kMaxCharacters = 64;
  void CharacterArray(std::string_view characters);

  // A value the caller writes whole, for values of a fixed shape written by
  // the hundred thousand (the check's findings): BeginValue writes what goes
  // before a value and returns where it goes, with room for `size` bytes
  // (at most kMaxWholeValue); EndValue takes the end of what was written.
  // Between the two the caller puts a complete value, whose lines it indents
  // from depth() as the writer would.
  static constexpr size_t kMaxWholeValue = 64 * 1024;
  char* BeginValue(size_t size) { return StartValue(size); }
  void EndValue(char* end) { Finish(end); }
  int depth() const { return depth_; }
  // Writes the JSON string of `text` at `at`, which has room for
  // kMaxExpansion bytes a text byte and the quotes, as String (`cp437`) or
  // Utf8String write it; returns the end.
  static constexpr size_t kMaxExpansion = 6;
  static char* PutText(char* at, std::string_view text, bool cp437);
  // A line end and the indentation of `depth` at `at` (with room for
  // 1 + 2 * kMaxDepth bytes); returns the end.
  static char* PutNewLine(char* at, int depth) {
    static constexpr char kBlanks[2 * kMaxDepth + 1] = "                ";
    *at++ = '\n';
    std::memcpy(at, kBlanks, 2 * kMaxDepth);
    return at + 2 * depth;
  }

  // A member's key (quoted, with its ": " and whatever follows it in the
  // skeleton) on a line of its own at `depth`; returns the end.
  static char* PutKey(char* at, int depth, std::string_view quoted_key) {
    at = PutNewLine(at, depth);
    std::memcpy(at, quoted_key.data(), quoted_key.size());
    return at + quoted_key.size();
  }
  // The array CharacterArray writes, its elements at `depth`, at `at`, which
  // has CharacterArrayRoom bytes; returns the end.
  static char* PutCharacterArray(char* at, int depth, std::string_view characters);
  // The same for AddressArray.
  static char* PutAddressArray(char* at, int depth, std::span<const NodeAddress> addresses);
  static constexpr size_t AddressArrayRoom(size_t addresses) {
    return 1 + (1 + 1 + 2 * kMaxDepth + 1 + kAddressBufferSize + 1) * addresses + 1 +
           2 * kMaxDepth + 1;
  }
  static constexpr size_t CharacterArrayRoom(size_t characters) {
    return 1 + (1 + 1 + 2 * kMaxDepth + 3) * characters + 1 + 2 * kMaxDepth + 1;
  }

  // Ends the document with its one line end.
  void EndDocument() { out_.Append('\n'); }

  static constexpr int kMaxDepth = 8;

 private:
  // Makes room for a value of up to `size` bytes and writes what goes before
  // it: nothing after its key, else the separator from the value before and
  // a new line indented to the depth. Returns where the value goes.
  char* StartValue(size_t size) {
    if (out_.free_size() < size + 2 + 2 * kMaxDepth) out_.Flush();
    char* at = out_.free_space();
    if (after_key_) {
      after_key_ = false;
      return at;
    }
    if (depth_ == 0) return at;
    if (has_members_[depth_]) *at++ = ',';
    has_members_[depth_] = true;
    return NewLine(at);
  }
  // The value written up to `end` is part of the output.
  void Finish(char* end) { out_.Commit(static_cast<size_t>(end - out_.free_space())); }
  // A line end and the indentation of the current depth at `at`.
  char* NewLine(char* at) const {
    // All the blanks of the deepest level, of which as many as needed count;
    // StartValue made room for them.
    return PutNewLine(at, depth_);
  }
  void Text(std::string_view text, bool cp437);
  void Open(char bracket) {
    char* at = StartValue(1);
    // The exporter's nesting is fixed and shallow; deeper is a program error.
    if (depth_ == kMaxDepth) std::abort();
    *at++ = bracket;
    Finish(at);
    ++depth_;
    has_members_[depth_] = false;
  }
  void Close(char bracket) {
    const bool had_members = has_members_[depth_];
    --depth_;
    if (out_.free_size() < 2 + 2 * kMaxDepth) out_.Flush();
    char* at = out_.free_space();
    if (had_members) at = NewLine(at);
    *at++ = bracket;
    Finish(at);
  }

  BufferedWriter& out_;
  int depth_ = 0;
  bool after_key_ = false;
  std::array<bool, kMaxDepth + 1> has_members_{};  // by depth: something written inside
};

}  // namespace plux
