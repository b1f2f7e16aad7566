#include "export/export_writer.h"

#include "export/export_text.h"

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
  scratch_.assign(file);
  if (record != 0) {
    scratch_ += ':';
    AppendNumber(static_cast<int64_t>(record), scratch_);
  }
  scratch_ += ": ";
  scratch_ += text;
  Comment(scratch_);
}

void ExportWriter::Header(std::string_view title, const ExportSource& source) {
  scratch_.assign(title);
  scratch_ += ", written by ";
  scratch_ += source.version;
  scratch_ += " from the Corvane Pro configuration in ";
  AppendCleanUtf8(source.directory, scratch_);
  scratch_ += '.';
  Comment(scratch_);
  Comment("Check it before use: a comment that names a record (\"links.dat:2: ...\") says");
  Comment("what this format cannot hold and what was written instead.");
}

}  // namespace plux
