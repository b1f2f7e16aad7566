#include "support/in_process_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "app/plux_main.h"
#include "console/console.h"
#include "console/console_output.h"
#include "platform/dos_names.h"
#include "platform/terminal.h"
#include "support/string_sink.h"
#include "support/test_dir.h"
#include "support/typed_keys.h"

namespace plux::testing {
namespace {

// Descriptor 1 is `path`, or a file of a scratch directory, while it lives.
class CaughtStandardOutput {
 public:
  explicit CaughtStandardOutput(const std::filesystem::path& path)
      : path_(path.empty() ? dir_ / "stdout" : path) {
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (saved_ < 0 || fd < 0 || dup2(fd, STDOUT_FILENO) < 0) {
      throw std::runtime_error("cannot catch standard output");
    }
    close(fd);
  }
  ~CaughtStandardOutput() { Release(); }

  // Puts descriptor 1 back; returns what was written to it.
  std::string Release() {
    // Setting saved_ to -1 makes the destructor's second call leave the descriptors alone; the
    // destructor is what restores them if the run throws.
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      saved_ = -1;
    }
    return ReadFile(path_);
  }

 private:
  // Declared before path_, which is initialised from it.
  TestDir dir_;
  std::filesystem::path path_;
  int saved_ = -1;
};

}  // namespace

InProcessResult RunInProcess(const std::filesystem::path& dir, Io& io, const Options& options,
                             const std::filesystem::path& standard_output_path) {
  Terminal terminal(-1, -1);
  StringSink console_bytes;
  ConsoleOutput console_output(console_bytes, console_bytes, ScreenStyle{false, false, 25}, false);
  TypedKeys keys;
  Console console(terminal, console_output, keys, ScreenStyle{false, false, 25});
  CaughtStandardOutput standard_output(standard_output_path);
  const int status = RunPlux(options, console, console_output, DosFileSystem(dir.string(), {}, io));
  return {status, console_bytes.bytes(), standard_output.Release()};
}

}  // namespace plux::testing
