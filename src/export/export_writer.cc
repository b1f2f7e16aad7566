#include "export/export_writer.h"

#include "export/export_text.h"
#include "platform/byte_scan.h"
#include "platform/decimal.h"
#include "platform/shown_text.h"

namespace plux {
namespace {

constexpr bool IsControl(unsigned char code) { return code < 0x20 || code == 0x7f; }

// Eight bytes at a time: every line and note of an export is asked.
bool HasControlByte(std::string_view bytes) {
  return byte_scan::Any(
      bytes,
      [](uint64_t word) { return byte_scan::Below(word, 0x20) | byte_scan::Equal(word, 0x7f); },
      IsControl);
}

constexpr std::string_view kEllipsis = "...";

}  // namespace

void ExportWriter::PutAddress(const NodeAddress& address) {
  char text[kAddressBufferSize];
  line_.append(text, FormatAddressTo(address, text));
}

void ExportWriter::PutQuoted(std::string_view utf8) {
  line_ += '"';
  for (const char byte : utf8) {
    switch (byte) {
      case '"':
      case '\\':
        if (limits_.quoting != Quoting::kNone) line_ += '\\';
        break;
      case '%':
        if (limits_.quoting == Quoting::kBackslashPercent) line_ += '%';
        break;
      default:
        break;
    }
    line_ += byte;
  }
  line_ += '"';
}

void ExportWriter::PutQuotedPcText(std::string_view bytes) { PutQuoted(ShownAsPcText(bytes)); }

bool ExportWriter::EndLine(std::string_view file, uint64_t record) {
  if (kind_ != LineKind::kValues) {
    WriteComment();
    return true;
  }
  const bool control = HasControlByte(line_);
  const bool too_long = limits_.line_bytes != kNoLineLimit && line_.size() > limits_.line_bytes;
  if (!control && !too_long) {
    out_.Append(line_);
    out_.Append('\n');
    line_.clear();
    return true;
  }
  // The line's keyword names it in the note.
  std::string text = "a ";
  text += Utf8Prefix(line_.substr(0, line_.find(' ')), 40);
  text += " line";
  if (control) {
    text += " would hold a control character, which ";
    text += limits_.reader;
    text += " cannot read";
  } else {
    text += " would be ";
    AppendDecimal(line_.size(), text);
    text += " bytes, longer than the ";
    AppendDecimal(limits_.line_bytes, text);
    text += " that ";
    text += limits_.reader;
    text += " reads whole";
  }
  text += "; not written";
  line_.clear();
  if (file.empty()) {
    BeginComment(LineKind::kNote);
    note_start_ = line_.size();
    line_ += text;
    WriteComment();
  } else {
    Note(file, record, text);
  }
  return false;
}

void ExportWriter::BeginComment(LineKind kind) {
  line_.clear();
  kind_ = kind;
  line_ += limits_.comment;
  line_ += ' ';
}

void ExportWriter::WriteComment() {
  // Comments hold text already shown (no control byte); one that slipped in
  // would end the comment, so it becomes a "?".
  if (HasControlByte(line_)) {
    for (char& byte : line_) {
      if (IsControl(static_cast<unsigned char>(byte))) byte = '?';
    }
  }
  std::string_view text = line_;
  const size_t limit = limits_.line_bytes;
  const bool cut = limit != kNoLineLimit && text.size() > limit;
  if (cut) text = Utf8Prefix(text, limit - kEllipsis.size());
  if (kind_ == LineKind::kNote) {
    if (notes_++ == 0) first_note_.assign(line_.substr(note_start_));
  }
  out_.Append(text);
  if (cut) out_.Append(kEllipsis);
  out_.Append('\n');
  line_.clear();
  kind_ = LineKind::kValues;
}

void ExportWriter::Comment(std::string_view text) {
  BeginComment(LineKind::kComment);
  line_ += text;
  WriteComment();
}

void ExportWriter::Note(std::string_view file, uint64_t record, std::string_view text) {
  BeginNote(file, record);
  line_ += text;
  WriteComment();
}

void ExportWriter::BeginNote(std::string_view file, uint64_t record) {
  BeginComment(LineKind::kNote);
  note_start_ = line_.size();
  line_ += file;
  if (record != 0) {
    line_ += ':';
    AppendDecimal(record, line_);
  }
  line_ += ": ";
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
  std::string text = "Written by ";
  text += source.version;
  text += " from the Corvane Pro configuration in ";
  if (source.directory.empty()) {
    text += "a directory that could not be named";
  } else {
    text += ShownAsLinuxText(source.directory);
  }
  text += '.';
  Comment(text);
  Comment("Check it before use: a comment that names a record (\"links.dat:2: ...\")");
  Comment("says what this format cannot hold and what was written instead.");
}

}  // namespace plux
