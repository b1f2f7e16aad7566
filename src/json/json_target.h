// Where the JSON document goes, chosen once from the target name: standard
// output as it is, nowhere, or a file opened exactly as the report's file
// target is (mode 0600, the same name mapping, never a configuration file).
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "console/target_file.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/fd_sink.h"

namespace plux {

// The document's output: a sink and the buffer in front of it.
class JsonTarget {
 public:
  // No name, "-", /dev/stdout, /dev/fd/1 and CON are standard output.
  static bool OnStandardOutput(std::string_view target_name);

  // Opens the output `target_name` names: standard output (not reopened, not
  // truncated), NUL (nowhere), or a file. The screen, the printer and the
  // devices this system lacks cannot take the document: "Device unavailable".
  static std::unique_ptr<JsonTarget> Open(std::string_view target_name, const DosFileSystem& files,
                                          CallSite where = CallSite::Here());

  // An output into `sink`; `file` is what Claim checks, if anything.
  explicit JsonTarget(std::unique_ptr<ByteSink> sink, std::optional<TargetFile> file = {})
      : sink_(std::move(sink)), file_(std::move(file)), writer_(*sink_) {}

  // Called once, before the first write: ends the run when the output is one
  // of `inputs`, and empties a file named as the output (see TargetFile).
  void Claim(const std::vector<InputFile>& inputs, CallSite where = CallSite::Here());

  BufferedWriter& writer() { return writer_; }

  // Everything written is on the output afterwards; failures are fatal.
  void Close();
  // Everything written so far is handed on; failures are ignored.
  void CloseQuietly();

 private:
  std::unique_ptr<ByteSink> sink_;
  std::optional<TargetFile> file_;
  BufferedWriter writer_;
  bool closed_ = false;
};

}  // namespace plux
