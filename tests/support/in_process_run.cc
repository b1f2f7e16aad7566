#include "support/in_process_run.h"

#include "app/plux_main.h"
#include "console/console.h"
#include "console/console_output.h"
#include "platform/dos_names.h"
#include "platform/terminal.h"
#include "support/string_sink.h"
#include "support/typed_keys.h"

namespace plux::testing {

InProcessResult RunInProcess(const std::filesystem::path& dir, Io& io,
                             const std::string& command_tail) {
  Terminal terminal(-1, -1);
  StringSink console_bytes;
  ConsoleOutput console_output(console_bytes, console_bytes, ScreenStyle{false, false, 25}, false);
  TypedKeys keys;
  Console console(terminal, console_output, keys, ScreenStyle{false, false, 25});
  const int status =
      RunPlux(Options{.command_tail = command_tail, .unknown_option = "", .printer_raw = false},
              console, console_output, DosFileSystem(dir.string(), {}, io));
  return {status, console_bytes.bytes()};
}

}  // namespace plux::testing
