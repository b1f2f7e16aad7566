// The one output that receives the report: the screen, the printer or a file,
// chosen once from the target name. It also owns the section break, whose
// pause happens only when the target name is exactly "SCRN:".
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/stream_output.h"
#include "console/text_output.h"
#include "platform/dos_names.h"
#include "platform/fd_sink.h"

namespace plux {

// The report output with its kind, its column and the section break.
class ReportTarget {
 public:
  // Opens the target `target_name` names: "SCRN:..." (any case) the screen;
  // PRN, LPT1 to LPT3 (colon optional, any case) the printer; NUL the null
  // device; "-", /dev/stdout, /dev/fd/1 and CON descriptor 1 as it is; AUX
  // and COM1 to COM4 "Device unavailable"; anything else a file, created with
  // mode 0600 or replaced.
  static std::unique_ptr<ReportTarget> Open(std::string_view target_name, Console& console,
                                            const DosFileSystem& files);

  // A target on an open descriptor: drawn like the screen when it is a
  // terminal, else a byte stream like a file.
  static std::unique_ptr<ReportTarget> ForDescriptor(std::string_view target_name,
                                                     std::unique_ptr<FdSink> sink,
                                                     Console& console);

  // A target that streams into `sink` like a file (for in-memory runs).
  static std::unique_ptr<ReportTarget> ForSink(std::string_view target_name,
                                               std::unique_ptr<ByteSink> sink);

  void Write(std::string_view text) {
    // Files and the printer take the direct, inlined path.
    if (stream_ != nullptr) {
      stream_->Write(text);
    } else {
      out_->Write(text);
    }
  }
  void EndLine() { out_->EndLine(); }
  // The byte stream that files and the printer are written through, for
  // writers that fill it directly; null for the screen.
  StreamOutput* stream() { return stream_; }
  void TabTo(int column) { out_->TabTo(column); }

  // A line of 74 "-" characters, then PausePrompt when paging.
  void SectionBreak() {
    WriteSeparator();
    Pause();
  }
  void WriteSeparator();
  void Pause();

  // Everything written is on the target afterwards; failures are fatal.
  void Close();
  // Everything written so far is handed on; failures are ignored.
  void CloseQuietly();

 private:
  ReportTarget(std::string target_name, Console* console, std::unique_ptr<ByteSink> sink,
               std::unique_ptr<TextOutput> owned, TextOutput* out);

  std::string target_name_;
  Console* console_;                   // for the pause; set for the screen
  std::unique_ptr<ByteSink> sink_;     // files and the printer
  std::unique_ptr<TextOutput> owned_;  // the output written through, if not the console's
  TextOutput* out_;
  StreamOutput* stream_ = nullptr;  // out_, when it is a byte stream
  bool closed_ = false;
};

}  // namespace plux
