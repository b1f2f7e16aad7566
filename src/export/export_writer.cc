/*
 * Builds the export's lines in the output's buffer. Comment, Note, Problem and Header all finish
 * through Line, which adds the LF, while BeginNote leaves its line open for Put and PutAddress
 * until EndLine closes it. Text is copied as given, so a line feed inside it would leave the rest
 * on a line without the marker.
 */
#include "export/export_writer.h"

#include "export/export_text.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"

namespace plux {

void ExportWriter::Line(std::string_view text) {
  out_.Append(text);
  out_.Append('\n');
}

void ExportWriter::Comment(std::string_view text) {
  out_.Append(marker_);
  out_.Append(' ');
  Line(text);
}

void ExportWriter::Note(std::string_view file, uint64_t record, std::string_view text) {
  BeginNote(file, record);
  Line(text);
}

void ExportWriter::BeginNote(std::string_view file, uint64_t record) {
  out_.Append(marker_);
  out_.Append(' ');
  out_.Append(file);
  // Record 0 stands for the file as a whole: "links.dat: " rather than "links.dat:2: ".
  if (record != 0) {
    char digits[kMaxDecimalLength];
    out_.Append(':');
    // PutDecimal returns the end of the digits, so the difference is their count.
    out_.Append(std::string_view(digits, PutDecimal(record, digits) - digits));
  }
  out_.Append(": ");
}

void ExportWriter::PutAddress(const NodeAddress& address) {
  // The address is formatted in place, so the buffer needs room for a whole one first; Commit then
  // takes the count of bytes written.
  if (out_.free_size() < kAddressBufferSize) out_.Flush();
  out_.Commit(FormatAddressTo(address, out_.free_space()));
}

void ExportWriter::Problem(const FileProblem& problem) {
  std::string text;
  switch (problem.kind) {
    case FileProblem::Kind::kPartialRecord:
      text = "ends in a partial record of ";
      AppendDecimal(problem.partial_bytes, text);
      text += " bytes (records are ";
      AppendDecimal(problem.record_size, text);
      text += " bytes), which is never read";
      break;
    case FileProblem::Kind::kMissing:
      text = "does not exist";
      break;
    case FileProblem::Kind::kUnreachable:
      text = "cannot be reached: its name cannot be mapped";
      break;
    case FileProblem::Kind::kUnreadable:
      text = "cannot be read from this record on";
      break;
  }
  Note(ShownAsPcText(problem.name), problem.record, text);
}

void ExportWriter::Header(std::string_view title, const ExportSource& source) {
  Comment(title);
  scratch_ = "Written by ";
  scratch_ += source.version;
  scratch_ += " from the Corvane Pro configuration in ";
  scratch_ += ShownAsLinuxText(source.directory);
  scratch_ += '.';
  Comment(scratch_);
  Comment("Check it before use: a comment that names a record (\"links.dat:2: ...\")");
  Comment("says what this format cannot hold and what was written instead.");
}

}  // namespace plux
