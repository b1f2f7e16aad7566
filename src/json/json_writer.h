// A streaming JSON writer (RFC 8259) onto a BufferedWriter: values are written
// as they come, indented two blanks a level, so memory stays flat whatever
// the document's size. Texts are code page 437 bytes, written as UTF-8 with
// every control character escaped; no input byte can break the document.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "config/node_address.h"
#include "platform/fd_sink.h"

namespace plux {

// Appends the JSON string of CP437 `text` (quotes included) to `out`: bytes
// below 128 as ASCII, with '"', '\' and the controls 0-31 and 127 escaped,
// bytes from 128 as their code page 437 characters in UTF-8. `text` is
// written whole; cutting it at a NUL is the caller's choice.
void AppendJsonString(BufferedWriter& out, std::string_view text);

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

  // The name of the next member of the current object; `key` is ASCII.
  void Key(std::string_view key);

  void String(std::string_view cp437_text);
  void Number(int64_t value);
  void Null();
  void Address(const NodeAddress& address);

  // Ends the document with its one line end.
  void EndDocument() { out_.Append('\n'); }

  static constexpr int kMaxDepth = 8;

 private:
  // Starts a value: the separator and the indentation it needs, unless it
  // follows its key.
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void NewLine();

  BufferedWriter& out_;
  int depth_ = 0;
  bool after_key_ = false;
  std::array<bool, kMaxDepth + 1> has_members_{};  // by depth: something written inside
};

}  // namespace plux
