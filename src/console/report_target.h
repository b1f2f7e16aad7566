// The report channel: the one output that receives the report, the screen or
// a byte stream to the printer or a file, chosen once from the target. Every
// report line goes through it, and it owns the section break, whose pause
// happens only when the target says so (its name is exactly "SCRN:").
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/output_file.h"
#include "console/stream_output.h"
#include "console/target_name.h"
#include "console/text_output.h"
#include "platform/dos_names.h"
#include "platform/posix_io.h"

namespace plux {

// How the report is encoded on the byte streams it may go to.
// Both are always given: a run chooses each.
struct OutputStyles {
  // Files and standard output: StreamStyle::PcFile(), the PC's bytes with CR
  // LF, unless chosen else.
  StreamStyle file;
  // The printer: the PC's bytes through a raw queue (lp -o raw) when true;
  // else UTF-8 text with CR LF in code page 437's own characters, which a
  // print queue's text filter renders.
  bool printer_raw;
};

// The report output with its column and the section break.
class ReportTarget {
 public:
  // Opens `target`: the console's screen, the printer, the null device,
  // standard output, or a file (see OutputFile); byte streams are written as
  // `styles` say. An existing file is not emptied here but by Claim.
  static std::unique_ptr<ReportTarget> Open(const Target& target, Console& console,
                                            const DosFileSystem& files, OutputStyles styles,
                                            CallSite where = CallSite::Here());

  // A target that streams into `output` like a file (for in-memory runs).
  static std::unique_ptr<ReportTarget> ForOutput(std::unique_ptr<OutputFile> output,
                                                 StreamStyle style = StreamStyle::PcFile());

  // A target drawn on `screen`, without pauses (for in-memory runs).
  static std::unique_ptr<ReportTarget> ForScreen(Screen& screen);

  // Called once, before the first write: see OutputFile::Claim.
  void Claim(const std::vector<InputFile>& inputs, CallSite where = CallSite::Here()) {
    if (output_) output_->Claim(inputs, "the report", where);
  }

  void Write(std::string_view text) { out_->Write(text); }
  // See TextOutput::WriteLine and WriteList.
  void WriteLine(std::string_view label, std::string_view value) { out_->WriteLine(label, value); }
  void WriteList(std::string_view label, const TextOutput::WordList& list) {
    out_->WriteList(label, list);
  }
  void EndLine() { out_->EndLine(); }

  // A line of 74 "-" characters, then the pause prompt when paging.
  void SectionBreak();

  // Everything written is on the target afterwards; failures are fatal.
  void Close();
  // Everything written so far is handed on; failures are ignored.
  void CloseQuietly();

 private:
  ReportTarget(Console* pauses, std::unique_ptr<OutputFile> output,
               std::unique_ptr<TextOutput> owned, TextOutput* out)
      : pauses_(pauses), output_(std::move(output)), owned_(std::move(owned)), out_(out) {}

  // A target on an output with a descriptor: drawn like the screen when it
  // is a terminal, else a byte stream like a file, in `style`.
  static std::unique_ptr<ReportTarget> ForDescriptor(std::unique_ptr<OutputFile> output,
                                                     Console& console, StreamStyle style);

  Console* pauses_;                     // where section breaks pause; null: no pauses
  std::unique_ptr<OutputFile> output_;  // files, standard output and the printer
  std::unique_ptr<TextOutput> owned_;   // the output, unless it is the console's screen
  TextOutput* out_;
  bool closed_ = false;
};

}  // namespace plux
