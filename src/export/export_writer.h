// The lines of an export, into the output's buffer: every line ends in LF,
// and a comment begins with the format's own comment marker. A note is the
// comment for something the format cannot hold, naming the record it came
// from in the style of the check's findings ("echos.dat:12: ...").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/node_address.h"
#include "config/walk.h"
#include "platform/fd_sink.h"

namespace plux {

// Where an export comes from, for the comments it begins with.
struct ExportSource {
  std::string_view version;    // "plux 1.0.0"
  std::string_view directory;  // the directory the configuration was read in
};

class ExportWriter {
 public:
  // `marker` begins each comment line ("#" or ";").
  ExportWriter(BufferedWriter& out, std::string_view marker) : out_(out), marker_(marker) {}

  // `text` and a line end.
  void Line(std::string_view text);
  // Lines already ended, as they are.
  void Lines(std::string_view lines) { out_.Append(lines); }
  // The marker, a blank and `text`: one comment line.
  void Comment(std::string_view text);
  // A comment "file:record: text"; the record is left out when it is 0.
  void Note(std::string_view file, uint64_t record, std::string_view text);

  // A line in pieces, straight into the output's buffer: a note's start
  // ("; file:record: "), text, an address, and the line end.
  void BeginNote(std::string_view file, uint64_t record);
  void Put(std::string_view text) { out_.Append(text); }
  void Put(char c) { out_.Append(c); }
  void PutAddress(const NodeAddress& address);
  void EndLine() { out_.Append('\n'); }

  // A note on what the walk found in a file beyond its records (a partial
  // record at its end, which is never read).
  void Problem(const FileProblem& problem);

  // The opening comments: `title` (what the file is, a sentence), that plux
  // wrote it from the configuration in the source's directory, and that it
  // is to be checked before use, the notes being what the format cannot hold.
  void Header(std::string_view title, const ExportSource& source);

 private:
  BufferedWriter& out_;
  std::string_view marker_;
  std::string scratch_;
};

}  // namespace plux
