// The command line as a Linux user writes it: options that begin with "-",
// "--" to end them, and everything else the command tail of a DOS program.
// Parsing reads nothing and changes nothing; it only describes the run.
#pragma once

#include <string>
#include <string_view>

namespace plux {

// What the command line (and the one environment setting that shapes the
// output) asks for.
struct Options {
  bool help = false;     // -h, --help: the usage text
  bool version = false;  // -V, --version: the program's version
  bool quiet = false;    // -q, --quiet: no "Working..." notice
  bool utf8 = false;     // --utf8: files as UTF-8 text with LF line ends
  bool check = false;    // --check: the configuration checked, not reported
  bool json = false;     // --json: the configuration as a JSON document
  // The arguments that are not options, joined with single blanks.
  std::string command_tail;
  // The first argument that is no known option, as given (raw bytes, to be
  // shown as Linux text); empty when all were. In a group of short options,
  // the first unknown letter alone, as "-x".
  std::string unknown_option;
  // PLUX_PRINTER_RAW=1 in the environment (set by the caller, not parsed):
  // the printer gets the PC's bytes on a raw queue.
  bool printer_raw = false;
};

// Reads the arguments after the program name. An argument that begins with
// "-" and is not "-" alone is an option; "--" makes every argument after it
// part of the command tail. Short options may be grouped ("-qV").
Options ParseOptions(int argc, const char* const* argv);

// The text of --help: synopsis, targets, options, environment, exit status.
std::string_view UsageText();

// "plux 1.0.0", from the build's project version.
std::string_view VersionText();

}  // namespace plux
