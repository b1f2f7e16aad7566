// The report channel: the one output that receives the report, the screen or
// a byte stream to the printer or a file, chosen once from the target name.
// Every report line goes through it, and it owns the section break, whose
// pause happens only when the target name is exactly "SCRN:".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/node_address.h"
#include "console/console.h"
#include "console/stream_output.h"
#include "console/target_file.h"
#include "console/text_output.h"
#include "platform/dos_names.h"
#include "platform/fd_sink.h"
#include "platform/posix_io.h"

namespace plux {

// How the report is encoded on the byte streams it may go to.
struct OutputStyles {
  // Files and standard output: the PC's bytes with CR LF unless chosen else.
  StreamStyle file = StreamStyle::PcFile();
  // The printer: the PC's bytes through a raw queue (lp -o raw) when true;
  // else UTF-8 text with CR LF in code page 437's own characters, which a
  // print queue's text filter renders.
  bool printer_raw = false;
};

// The report output with its column and the section break.
class ReportTarget {
 public:
  // Opens the target `target_name` names (see KindOfTarget): the console's
  // screen, the printer, the null device, standard output, or a file,
  // created with mode 0600 if missing; byte streams are written as `styles`
  // say. An existing file is not emptied here but by Claim, once it is known
  // not to be one of the files the report is made from.
  static std::unique_ptr<ReportTarget> Open(std::string_view target_name, Console& console,
                                            const DosFileSystem& files, OutputStyles styles = {},
                                            CallSite where = CallSite::Here());

  // Called once, before the first write. A file target or standard output
  // that is one of `inputs` (the same file, whatever name or link reaches it)
  // ends the run with "Path/File access error" and is left untouched; any
  // other regular file named as the target is emptied for the report.
  void Claim(const std::vector<InputFile>& inputs, CallSite where = CallSite::Here());

  // A target on an open descriptor: drawn like the screen when it is a
  // terminal, else a byte stream like a file, in `style`.
  static std::unique_ptr<ReportTarget> ForDescriptor(std::unique_ptr<FdSink> sink, Console& console,
                                                     StreamStyle style);

  // A target that streams into `sink` like a file (for in-memory runs).
  static std::unique_ptr<ReportTarget> ForSink(std::unique_ptr<ByteSink> sink,
                                               StreamStyle style = StreamStyle::PcFile());

  // A target drawn on `screen`, without pauses (for in-memory runs).
  static std::unique_ptr<ReportTarget> ForScreen(Screen& screen);

  void Write(std::string_view text) { out_->Write(text); }
  // The address and one blank if its text is at most `room` long; returns
  // the text's length either way.
  size_t WriteAddressWithin(const NodeAddress& address, size_t room) {
    return out_->WriteAddressWithin(address, room);
  }
  void EndLine() { out_->EndLine(); }
  // Moves to column n (from 1), first ending the line when already past it.
  void TabTo(int column) { out_->TabTo(column); }

  // A line of 74 "-" characters, then the pause prompt when paging.
  void SectionBreak();

  // Everything written is on the target afterwards; failures are fatal.
  void Close();
  // Everything written so far is handed on; failures are ignored.
  void CloseQuietly();

 private:
  ReportTarget(Console* pauses, std::unique_ptr<ByteSink> sink, std::unique_ptr<TextOutput> owned,
               TextOutput* out)
      : pauses_(pauses), sink_(std::move(sink)), owned_(std::move(owned)), out_(out) {}

  Console* pauses_;                    // where section breaks pause; null: no pauses
  std::unique_ptr<ByteSink> sink_;     // files and the printer
  std::unique_ptr<TextOutput> owned_;  // the output, unless it is the console's screen
  TextOutput* out_;
  bool closed_ = false;
  // For a file target or standard output: the file Claim checks (its
  // descriptor is the sink's).
  std::optional<TargetFile> file_;
};

}  // namespace plux
