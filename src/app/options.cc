#include "app/options.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

#include "app/command_tail.h"
#include "check/finding.h"
#include "platform/shown_text.h"

#ifndef PLUX_VERSION
#error "PLUX_VERSION must be defined by the build"
#endif

namespace plux {
namespace {

// One option: its letter (0 for none), its long name, and what it sets: a
// flag, or a value (from "=VALUE", the rest of a short group, or the next
// argument). A value option is given once, or again with the same value,
// unless its values add up.
struct KnownOption {
  char letter;
  std::string_view name;
  bool Options::*flag = nullptr;
  void (*set_value)(Options&, std::string_view) = nullptr;
  bool values_add_up = false;
};

void SetDirectory(Options& options, std::string_view value) { options.directory = value; }

// Splits the value at its commas and adds to the names already there, so --ignore may be repeated.
// "a,b" gives "a" and "b", while "a," gives "a" and an empty name. The names are not looked up
// here but in RuleBroken.
void AddIgnored(Options& options, std::string_view value) {
  for (size_t start = 0;;) {
    const size_t comma = value.find(',', start);
    // At the last name comma is npos, and the huge length that results is cut by substr to the
    // rest of the value.
    options.ignored_checks.emplace_back(value.substr(start, comma - start));
    if (comma == std::string_view::npos) return;
    start = comma + 1;
  }
}

// --export=FORMAT: a name that is no format is a usage error that lists them.
void SetExport(Options& options, std::string_view value) {
  // A later --export replaces the format of an earlier one.
  options.export_format = FindExportFormat(value);
  if (!options.export_format && options.usage_error.empty()) {
    options.usage_error = "--export: unknown format '" + std::string(value) +
                          "'; the formats are " + ExportFormatNames();
  }
}

// Adding an option is a field in Options and a row here.
constexpr KnownOption kOptions[] = {
    {'h', "help", &Options::help},
    {'V', "version", &Options::version},
    {'q', "quiet", &Options::quiet},
    {'C', "directory", nullptr, SetDirectory},
    {0, "utf8", &Options::utf8},
    {0, "cp437", &Options::cp437},
    {0, "check", &Options::check},
    {0, "json", &Options::json},
    {0, "ignore", nullptr, AddIgnored, true},
    {0, "strict", &Options::strict},
    {0, "redact", &Options::redact},
    {0, "export", nullptr, SetExport},
};

// What an export cannot be used with: another output, or a report's bytes.
constexpr bool Options::*kNotWithExport[] = {&Options::json, &Options::check, &Options::utf8,
                                             &Options::cp437};

// Options that mean nothing together.
constexpr std::pair<bool Options::*, bool Options::*> kConflicts[] = {
    {&Options::utf8, &Options::cp437},  {&Options::json, &Options::utf8},
    {&Options::json, &Options::cp437},  {&Options::check, &Options::utf8},
    {&Options::check, &Options::cp437}, {&Options::check, &Options::redact},
};

// Finds the name of a flag for a message by searching the option table, so messages follow a
// renamed option. A flag used in kConflicts or kNotWithExport needs a row in kOptions, or the
// message would lack its name.
std::string NameOf(bool Options::*flag) {
  for (const KnownOption& option : kOptions) {
    if (option.flag == flag) return "--" + std::string(option.name);
  }
  return "";
}

// Only the full name matches; a shortened form such as --dir is unknown.
const KnownOption* FindLong(std::string_view name) {
  for (const KnownOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

const KnownOption* FindShort(char letter) {
  for (const KnownOption& option : kOptions) {
    // Letter 0 marks options that have only a long name, so it must never count as a match.
    if (option.letter != 0 && option.letter == letter) return &option;
  }
  return nullptr;
}

// Reads the options of the command line, from argument `i` on, into
// `options`; a usage error ends the reading.
class OptionReader {
 public:
  OptionReader(int argc, const char* const* argv, Options& options)
      : argc_(argc), argv_(argv), options_(options) {}

  void Read() {
    bool options_ended = false;
    // Reading stops at the first error, so options after it have no effect: in "--bad --help" the
    // help flag stays unset.
    for (i_ = 1; i_ < argc_ && options_.usage_error.empty(); ++i_) {
      const std::string_view argument(argv_[i_]);
      // A single "-" is too short to be an option and becomes the operand that means standard
      // output. After "--" every argument is an operand, even a second "--".
      if (options_ended || argument.size() < 2 || argument[0] != '-') {
        Operand(argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument.starts_with("--")) {
        Long(argument);
      } else {
        Short(argument);
      }
    }
  }

 private:
  void Operand(std::string_view argument) {
    if (operands_++ == 0) {
      options_.command_tail = argument;
      options_.operand_given = true;
    } else {
      Error("extra operand '" + std::string(argument) + "'");
    }
  }

  void Long(std::string_view argument) {
    const size_t equals = argument.find('=');
    // The name lies between the dashes and the equals sign: in "--export=binkd" equals is 8, and
    // the 6 characters from position 2 are "export". Without an equals sign the length is huge and
    // substr takes the rest.
    const KnownOption* option = FindLong(argument.substr(2, equals - 2));
    // A flag takes no value, so "--json=1" is reported as an unknown option, with its whole text.
    if (option == nullptr || (option->flag != nullptr && equals != std::string_view::npos)) {
      Error("unknown option '" + std::string(argument) + "'");
    } else if (option->flag != nullptr) {
      options_.*option->flag = true;
    } else if (equals != std::string_view::npos) {
      Value(*option, argument.substr(equals + 1));
    } else {
      // The next argument is taken whatever it looks like: "--directory --json" runs in a
      // directory named "--json" and does not set the json flag.
      NextArgumentAsValue(*option);
    }
  }

  void Short(std::string_view argument) {
    const std::string_view letters = argument.substr(1);
    // Flags may be grouped, and an option with a value ends the group. "-qCwork" sets quiet and
    // takes "work" as the directory, while "-Cq" takes "q" as the directory and leaves quiet
    // unset.
    for (size_t k = 0; k < letters.size(); ++k) {
      const KnownOption* option = FindShort(letters[k]);
      if (option == nullptr) {
        // A letter beyond ASCII is named whole, all the bytes of its UTF-8.
        const size_t length = std::max<size_t>(Utf8SequenceLength(letters.substr(k)), 1);
        std::string unknown(1, '-');
        unknown.append(letters.substr(k, length));
        Error("unknown option '" + unknown + "'");
        return;
      }
      if (option->flag != nullptr) {
        options_.*option->flag = true;
        continue;
      }
      // The rest of the group is the value ("-CDIR"), else the next argument.
      if (k + 1 < letters.size()) {
        Value(*option, letters.substr(k + 1));
      } else {
        NextArgumentAsValue(*option);
      }
      return;
    }
  }

  void NextArgumentAsValue(const KnownOption& option) {
    if (i_ + 1 >= argc_) {
      Error("option '--" + std::string(option.name) + "' needs a value");
      return;
    }
    // Moving i_ on here makes the loop in Read skip the value. This is why the index is a member
    // and not local to that loop.
    Value(option, argv_[++i_]);
  }

  // An empty value is none: a script's -C "$DIR" with DIR unset must not
  // run in the current directory instead. A second, different value is
  // refused rather than one of the two taken.
  void Value(const KnownOption& option, std::string_view value) {
    if (value.empty()) {
      Error("option '--" + std::string(option.name) + "' needs a value");
      return;
    }
    std::optional<std::string_view>& earlier = values_[static_cast<size_t>(&option - kOptions)];
    if (!option.values_add_up && earlier && *earlier != value) {
      Error("option '--" + std::string(option.name) + "' is given twice, as '" +
            std::string(*earlier) + "' and as '" + std::string(value) + "'");
      return;
    }
    earlier = value;
    option.set_value(options_, value);
  }

  void Error(std::string message) {
    // Later messages are dropped, as the first one names the cause.
    if (options_.usage_error.empty()) options_.usage_error = std::move(message);
  }

  int argc_;
  const char* const* argv_;
  Options& options_;
  int i_ = 1;
  int operands_ = 0;
  // The value each option was given first, by its row in kOptions.
  std::array<std::optional<std::string_view>, std::size(kOptions)> values_{};
};

// The usage errors of options each valid alone, or empty.
std::string RuleBroken(const Options& options) {
  for (const auto& [first, second] : kConflicts) {
    if (options.*first && options.*second) {
      return NameOf(first) + " cannot be used with " + NameOf(second);
    }
  }
  if (options.export_format) {
    for (bool Options::*other : kNotWithExport) {
      if (options.*other) return "--export cannot be used with " + NameOf(other);
    }
  }
  if (options.strict && !options.check && !options.export_format) {
    return "--strict goes with --check or --export";
  }
  if (!options.ignored_checks.empty() && !options.check) return "--ignore goes with --check";
  for (const std::string& name : options.ignored_checks) {
    const bool known = std::any_of(kChecks.begin(), kChecks.end(),
                                   [&](const CheckInfo& check) { return check.name == name; });
    if (!known) return "--ignore: unknown check '" + name + "'";
  }
  if (options.check && !options.json && options.operand_given) return "--check takes no target";
  // A script's "$OUT" with OUT unset names no file; standard output, where
  // the document would go instead, is "-".
  if ((options.json || options.export_format) && options.operand_given &&
      options.command_tail.empty()) {
    return "the target is empty; name a file, or - for standard output";
  }
  // Without a target the report asks for one, with a key.
  const bool asks_for_target = !options.check && !options.json && !options.export_format &&
                               TargetNameFromTail(options.command_tail).empty();
  if (options.quiet && asks_for_target && !options.help && !options.version) {
    return "--quiet needs a target, as it asks for no key";
  }
  return "";
}

constexpr std::string_view kUsage =
    "Usage: plux [OPTION]... [TARGET]\n"
    "Write a report of the Corvane Pro configuration in the current directory.\n"
    "Without a TARGET, show the help screen and ask for one (P, S or F).\n"
    "\n"
    "Targets (a report's file name is upper-cased, as on DOS):\n"
    "  FILE                 a file, the PC's bytes with CR LF line ends; replaced\n"
    "                       if it exists\n"
    "  -, /dev/stdout, CON  standard output as it is (plux - >> log appends), as\n"
    "                       UTF-8 text with LF line ends; the notice and any error\n"
    "                       message then go to standard error\n"
    "  SCRN:                the screen, pausing between sections\n"
    "  PRN, LPT1 to LPT3    the printer, through lp\n"
    "  NUL                  nowhere (everything is still read)\n"
    "  AUX, COM1 to COM4    \"Device unavailable\"\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this text and exit\n"
    "  -V, --version        show the version and exit\n"
    "  -C, --directory=DIR  run in DIR, the processor's directory\n"
    "  -q, --quiet          no notice and no key to wait for; an error is one line\n"
    "                       on standard error\n"
    "      --utf8           the report as UTF-8 text with LF line ends, each byte\n"
    "                       shown as its PC glyph (the default on standard output)\n"
    "      --cp437          the report as the PC's bytes with CR LF line ends (the\n"
    "                       default in a file)\n"
    "      --redact         every password shown as asterisks\n"
    "      --json           the configuration as one JSON document (UTF-8), to\n"
    "                       standard output, or to the file TARGET if one is given\n"
    "      --check          check the configuration and change nothing: one line\n"
    "                       per finding on standard output (with --json, one\n"
    "                       document, to standard output or TARGET), a count on\n"
    "                       standard error\n"
    "      --export=FORMAT  the configuration in another program's format: binkd,\n"
    "                       crashmail, areas.bbs or fidoconfig; to standard output,\n"
    "                       or to the file TARGET, taken as typed\n"
    "      --ignore=CHECK[,CHECK...]\n"
    "                       with --check: set the named checks aside\n"
    "      --strict         with --check: warnings fail too; with --export: notes do\n"
    "  --                   end of options: plux -- -odd.txt writes -ODD.TXT\n"
    "\n"
    "Environment:\n"
    "  PLUX_DRIVE_C ...     the directory that stands for DOS drive C: (and so on)\n"
    "  PLUX_PRINTER_RAW=1   the printer gets the PC's bytes through lp -o raw\n"
    "                       instead of text\n"
    "  NO_COLOR             no colours\n"
    "  TERM=dumb            no escape sequences at all (nor with TERM unset)\n"
    "  PRINTER, LPDEST      the print queue, read by lp\n"
    "\n"
    "Exit status: 0 after a complete report, 1 after an error, 2 for a command\n"
    "line that is no valid one. --check: 0 without errors, 1 with, 2 when the\n"
    "check could not be done.\n";

}  // namespace

// Errors are not thrown but left in usage_error, so the caller has to look there before it uses
// the other fields. They may be only partly set when reading stopped early.
Options ParseOptions(int argc, const char* const* argv) {
  Options options;
  OptionReader(argc, argv, options).Read();
  if (options.usage_error.empty()) options.usage_error = RuleBroken(options);
  return options;
}

std::string_view UsageText() { return kUsage; }

// PLUX_VERSION must be a string literal, because it is joined to its neighbours at compile time.
// The view stays valid for the whole run.
std::string_view VersionText() { return "plux " PLUX_VERSION "\n"; }

}  // namespace plux
