#include "app/options.h"

#include <algorithm>
#include <vector>

#include "app/command_tail.h"
#include "platform/shown_text.h"

#ifndef PLUX_VERSION
#error "PLUX_VERSION must be defined by the build"
#endif

namespace plux {
namespace {

// One option: its letter (0 for none), its long name, and the field it sets.
struct KnownOption {
  char letter;
  std::string_view name;
  bool Options::*field;
};

// Adding an option is a field in Options and a row here.
constexpr KnownOption kOptions[] = {
    {'h', "help", &Options::help},   {'V', "version", &Options::version},
    {'q', "quiet", &Options::quiet}, {0, "utf8", &Options::utf8},
    {0, "check", &Options::check},   {0, "json", &Options::json},
};

bool SetLong(std::string_view name, Options& options) {
  for (const KnownOption& option : kOptions) {
    if (option.name == name) {
      options.*option.field = true;
      return true;
    }
  }
  return false;
}

bool SetShort(char letter, Options& options) {
  for (const KnownOption& option : kOptions) {
    if (option.letter != 0 && option.letter == letter) {
      options.*option.field = true;
      return true;
    }
  }
  return false;
}

// Sets what `argument` (which begins with "-") asks for; false when some
// part of it is no known option, whose spelling is then in `unknown`.
bool SetOption(std::string_view argument, Options& options, std::string& unknown) {
  if (argument.starts_with("--")) {
    if (SetLong(argument.substr(2), options)) return true;
    unknown = argument;
    return false;
  }
  const std::string_view letters = argument.substr(1);
  for (size_t i = 0; i < letters.size(); ++i) {
    if (!SetShort(letters[i], options)) {
      // A letter beyond ASCII is named whole, all the bytes of its UTF-8.
      const size_t length = std::max<size_t>(Utf8SequenceLength(letters.substr(i)), 1);
      unknown.assign(1, '-');
      unknown.append(letters.substr(i, length));
      return false;
    }
  }
  return true;
}

constexpr std::string_view kUsage =
    "Usage: plux [OPTION]... [TARGET]\n"
    "Write a report of the Corvane Pro configuration in the current directory.\n"
    "Without a TARGET, show the help screen and ask for one (P, S or F).\n"
    "\n"
    "Targets (the command line is upper-cased, as on DOS):\n"
    "  FILE                 a file, with CR LF line ends; replaced if it exists\n"
    "  -, /dev/stdout, CON  standard output as it is (plux - >> log appends); the\n"
    "                       notice and any error message then go to standard error\n"
    "  SCRN:                the screen, pausing between sections\n"
    "  PRN, LPT1 to LPT3    the printer, through lp, as UTF-8 text with CR LF\n"
    "  NUL                  nowhere (everything is still read)\n"
    "  AUX, COM1 to COM4    \"Device unavailable\"\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this text and exit\n"
    "  -V, --version        show the version and exit\n"
    "  -q, --quiet          no \"Working...\" notice; errors are still shown\n"
    "      --utf8           the report as UTF-8 text with LF line ends, each byte\n"
    "                       shown as its PC glyph (for less, grep and diff)\n"
    "      --check          check the configuration and change nothing: one line\n"
    "                       per finding on standard output, a count on standard\n"
    "                       error; exit status 0 without errors, 1 with, 2 when\n"
    "                       the check could not be done\n"
    "      --json           the configuration as one JSON document (UTF-8), to\n"
    "                       standard output, or to the file TARGET if one is given\n"
    "  --                   end of options: plux -- -odd.txt writes -ODD.TXT\n"
    "\n"
    "Environment:\n"
    "  PLUX_DRIVE_C ...     the directory that stands for DOS drive C: (and so on)\n"
    "  PLUX_PRINTER_RAW=1   the printer gets the PC's bytes through lp -o raw\n"
    "                       instead of UTF-8 text\n"
    "  NO_COLOR             no colours\n"
    "  TERM=dumb            no escape sequences at all (nor with TERM unset)\n"
    "  PRINTER, LPDEST      the print queue, read by lp\n"
    "\n"
    "Exit status: 0 after a complete report, 1 after an error, 2 for an unknown\n"
    "option.\n";

}  // namespace

Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  std::vector<std::string> tail;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument(argv[i]);
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      tail.emplace_back(argument);
    } else if (argument == "--") {
      options_ended = true;
    } else if (!SetOption(argument, options, options.unknown_option)) {
      return options;
    }
  }
  options.command_tail = CommandTail(tail);
  return options;
}

std::string_view UsageText() { return kUsage; }

std::string_view VersionText() { return "plux " PLUX_VERSION "\n"; }

}  // namespace plux
