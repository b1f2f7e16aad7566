// The command line as a Linux user writes it: options that begin with "-",
// "--" to end them, and one operand, the report's target as the command tail
// of a DOS program. Parsing reads nothing and changes nothing; it only
// describes the run, or says why the line is no valid one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_format.h"

namespace plux {

// What the command line (and the one environment setting that shapes the
// output) asks for.
struct Options {
  bool help = false;     // -h, --help: the usage text
  bool version = false;  // -V, --version: the program's version
  bool quiet = false;    // -q, --quiet: no notice, no key to wait for
  bool utf8 = false;     // --utf8: UTF-8 text with LF line ends
  bool cp437 = false;    // --cp437: the PC's bytes with CR LF line ends
  bool check = false;    // --check: the configuration checked, not reported
  bool json = false;     // --json: the configuration (or the check) as JSON
  bool strict = false;   // --strict: with --check, warnings fail too
  bool redact = false;   // --redact: every password shown as asterisks
  // --export=FORMAT: the configuration in another program's format.
  std::optional<ExportFormat> export_format;
  // -C DIR, --directory=DIR: the directory to run in; empty for the current.
  std::string directory;
  // --ignore=CHECK[,CHECK...]: the names of the checks set aside.
  std::vector<std::string> ignored_checks;
  // The operand, as given (at most one); empty when there is none.
  std::string command_tail;
  // Whether there was an operand, even an empty one ("$OUT" with OUT unset).
  bool operand_given = false;
  // Why the line is no valid one ("unknown option '-x'", raw bytes, to be
  // shown as Linux text); empty when it is.
  std::string usage_error;
  // Set by the caller, not parsed: PLUX_PRINTER_RAW=1 in the environment
  // (the printer gets the PC's bytes on a raw queue), and standard output
  // closed when the program started.
  bool printer_raw = false;
  bool standard_output_closed = false;
};

// Reads the arguments after the program name. An argument that begins with
// "-" and is not "-" alone is an option; "--" makes every argument after it
// an operand. Short options may be grouped ("-qV"); an option's value follows
// "=" (long options only: "-C=DIR" is the directory "=DIR") or is the next
// argument ("-C DIR", "-CDIR"). Options that mean nothing together, an option
// given twice with two values (but --ignore, whose values add up), an unknown
// check name, a second operand and an empty one where a file is named are
// usage errors.
Options ParseOptions(int argc, const char* const* argv);

// The text of --help: synopsis, targets, options, environment, exit status.
std::string_view UsageText();

// "plux 1.0.0", from the build's project version.
std::string_view VersionText();

}  // namespace plux
