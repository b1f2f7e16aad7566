// The lines of an export, into the output's buffer, held to the row of
// reader_limits.h of the format's reader: every line ends in LF and holds no
// control byte, a value is quoted with the row's escaping, no line is longer
// than the reader reads whole (a comment is shortened with "...", a line of
// values that does not fit becomes a note instead), and a comment begins with
// the format's marker. A note is the comment for something the format cannot
// hold, naming the record it came from as the check's findings do
// ("echos.dat:12: ...").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/node_address.h"
#include "config/walk.h"
#include "platform/fd_sink.h"
#include "rules/reader_limits.h"

namespace plux {

// Where an export comes from, for the comments it begins with.
struct ExportSource {
  std::string_view version;    // "plux 1.0.0"
  std::string_view directory;  // the absolute directory the configuration was
                               // read in; empty when it could not be named
};

class ExportWriter {
 public:
  ExportWriter(BufferedWriter& out, const ReaderLimits& limits) : out_(out), limits_(limits) {}

  const ReaderLimits& limits() const { return limits_; }

  // A line in pieces: the format's own words and values already fit for it.
  void Put(std::string_view text) { line_.append(text); }
  void Put(char c) { line_ += c; }
  void PutAddress(const NodeAddress& address);
  // `utf8` between double quotes, escaped as the row says.
  void PutQuoted(std::string_view utf8);
  // Configuration bytes as the PC shows them, quoted as PutQuoted quotes.
  void PutQuotedPcText(std::string_view bytes);

  // Ends the line. A line longer than the reader reads whole is not written:
  // a note takes its place, on `file`'s record `record` when `file` is given,
  // and the result is false. A comment is shortened to fit instead.
  bool EndLine() { return EndLine({}, 0); }
  bool EndLine(std::string_view file, uint64_t record);

  // `text` as one line, as EndLine writes it.
  bool Line(std::string_view text) {
    Put(text);
    return EndLine();
  }
  // The marker, a blank and `text`: one comment line.
  void Comment(std::string_view text);
  // A note "file:record: text"; the record is left out when it is 0.
  void Note(std::string_view file, uint64_t record, std::string_view text);
  // A note in pieces: its start ("; file:record: "), then Put, then EndLine.
  void BeginNote(std::string_view file, uint64_t record);

  // A note on what the walk found in a file beyond its records (a partial
  // record at its end, which is never read).
  void Problem(const FileProblem& problem);

  // The opening comments: `title` (what the file is, a sentence), that plux
  // wrote it from the configuration in the source's directory, and that it
  // is to be checked before use, the notes being what the format cannot hold.
  void Header(std::string_view title, const ExportSource& source);

  // The notes written so far, and the first one's text ("echos.dat:12: ..."),
  // for a line that says the export has them.
  uint64_t notes() const { return notes_; }
  std::string_view first_note() const { return first_note_; }

 private:
  enum class LineKind { kValues, kComment, kNote };
  void BeginComment(LineKind kind);
  // Writes `line_` as a comment, cut to the limit at a character's start.
  void WriteComment();

  BufferedWriter& out_;
  const ReaderLimits& limits_;
  std::string line_;  // the line being built, without its LF
  LineKind kind_ = LineKind::kValues;
  size_t note_start_ = 0;  // where the note's text begins in line_
  uint64_t notes_ = 0;
  std::string first_note_;
};

}  // namespace plux
