// The built program on pipes: file targets, the printer, and the failures
// that end a run, each with its message and exit status.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "config/system_record.h"
#include "platform/cp437.h"
#include "platform/fd_sink.h"
#include "platform/shown_text.h"
#include "report/report_run.h"
#include "support/config_builder.h"
#include "support/fake_spooler.h"
#include "support/json_document.h"
#include "support/report_capture.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigDir;
using testing::FakeSpooler;
using testing::ReadFile;
using testing::RunOptions;
using testing::RunPlux;
using testing::TestDir;
using testing::WriteFile;

const std::string kBreak = std::string(74, '-') + "\r\n";

// The report of an empty configuration, as every file target gets it.
const std::string kEmptyReport = [] {
  std::string report =
      "System Configuration\r\n\r\nMain Address........: 0:0/0.0\r\n"
      "Mailer Type.........: Front Door\r\nSysop Name..........: \r\n"
      "Origin Line.........: \r\nAKAs................: \r\n" +
      kBreak + "Path Configuration\r\n\r\n";
  for (const char* label :
       {"Node 1 Path.........: ", "NetMail directory...: ", "InEcho directory....: ",
        "OutEcho directory...: ", "BadEcho directory...: ", "EchoList filename...: ",
        "LogFile filename....: "}) {
    report += std::string(label) + "\r\n";
  }
  report += kBreak + "Archiver Configuration\r\n\r\n";
  for (const char* kind : {"ZIP", "ARJ", "LHA", "ARC", "PAK"}) {
    report += std::string(kind) + " Compress........: \r\n";
    report += std::string(kind) + " Uncompress......: \r\n";
  }
  return report + kBreak + "Echo Configuration\r\n" + kBreak + "Node Configuration\r\n" + kBreak +
         "Uplink Configuration\r\n";
}();

// The same as text, as standard output gets it: LF line ends, and no line
// ends in a blank.
std::string AsText(std::string report, const char* line_end = "\n") {
  std::string text;
  for (size_t start = 0; start < report.size();) {
    size_t end = report.find("\r\n", start);
    if (end == std::string::npos) end = report.size();
    std::string line = report.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    if (end < report.size()) text += line_end;
    start = end + 2;
  }
  return text;
}
const std::string kEmptyText = AsText(kEmptyReport);
// And as the printer gets it: text with CR LF line ends.
const std::string kEmptyPrinted = AsText(kEmptyReport, "\r\n");

// The JSON document of an empty configuration, made in-process; the sample's
// committed document pins its bytes, this table where they go.
const std::string kEmptyDocument = [] {
  ConfigDir config;
  for (const char* name : {"echos.dat", "links.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
    WriteFile(config.dir / name, "");
  }
  std::string document = testing::JsonDocumentIn(config.dir.path());
  // The empty Node 1 path is the run's directory: "./" for plux run there.
  const std::string in_process = "\"linux\": \"" + config.dir.path().string() + "/\"";
  if (const size_t at = document.find(in_process); at != std::string::npos) {
    document.replace(at, in_process.size(), "\"linux\": \"./\"");
  }
  return document;
}();

RunOptions AsUser(uid_t user) {
  RunOptions options;
  options.user = user;
  return options;
}

RunOptions WithFileLimit(int max_open_files) {
  RunOptions options;
  options.max_open_files = max_open_files;
  return options;
}

RunOptions ReadingOnly(size_t bytes) {
  RunOptions options;
  options.read_output_until = bytes;
  return options;
}

mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

TEST(EndToEndTest, CommandLineFileTarget) {
  ConfigDir config;
  const auto result = RunPlux(config.dir.path(), {"  report.txt"});  // leading blanks skipped
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(result.output, "\nWorking...\n");  // no colours: not a terminal
  EXPECT_EQ(ReadFile(config.dir / "REPORT.TXT"), kEmptyReport);
  EXPECT_EQ(ModeOf(config.dir / "REPORT.TXT"), 0600u);  // it carries passwords
  for (const char* created : {"echos.dat", "links.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
    EXPECT_EQ(std::filesystem::file_size(config.dir / created), 0u) << created;
  }
}

TEST(EndToEndTest, JsonFileIsCreatedForItsOwnerOnly) {
  ConfigDir config;
  ASSERT_EQ(RunPlux(config.dir.path(), {"--json", "conf.json"}).exit_code, 0);
  // A Linux file name, taken as typed.
  EXPECT_EQ(ModeOf(config.dir / "conf.json"), 0600u);  // it carries passwords
}

// What a complete run leaves behind besides the report: the configuration
// files it created empty.
std::map<std::string, std::string> CreatedConfiguration(
    std::map<std::string, std::string> others = {}) {
  for (const char* name : {"echos.dat", "links.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
    others[name] = "";
  }
  return others;
}

TEST(EndToEndTest, CommandLines) {
  const std::string usage_start = "Usage: plux [OPTION]... [TARGET]\n";
  const std::string try_help = "Try 'plux --help'.\n";
  const std::string working = "\nWorking...\n";
  const struct {
    std::vector<std::string> args;
    std::map<std::string, std::string> before;  // files present before the run
    std::string append_output_to;               // standard output appended to this file
    int status;
    std::string out;  // standard output; for --help only its first line
    std::string err;
    std::map<std::string, std::string> after;  // every file afterwards, with its content
  } cases[] = {
      // Options: nothing read or created.
      {{"--help"}, {}, "", 0, usage_start, "", {}},
      {{"-h", "report.txt"}, {}, "", 0, usage_start, "", {}},
      {{"-V"}, {}, "", 0, "plux 1.0.0\n", "", {}},
      {{"report.txt", "--version"}, {}, "", 0, "plux 1.0.0\n", "", {}},
      {{"-x"}, {}, "", 2, "", "plux: unknown option '-x'\n" + try_help, {}},
      {{"-qz", "report.txt"}, {}, "", 2, "", "plux: unknown option '-z'\n" + try_help, {}},
      {{"-y", "--x", "-z"}, {}, "", 2, "", "plux: unknown option '-y'\n" + try_help, {}},
      // Bytes of an unknown option shown as glyphs; UTF-8 kept, a letter whole.
      {{"-\xff"}, {}, "", 2, "", "plux: unknown option '-\u00a0'\n" + try_help, {}},
      {{"-\x01"}, {}, "", 2, "", "plux: unknown option '-\u263a'\n" + try_help, {}},
      {{"--\x1b]0;OWNED\x07\x1b[2J"},
       {},
       "",
       2,
       "",
       "plux: unknown option '--\u2190]0;OWNED\u2022\u2190[2J'\n" + try_help,
       {}},
      {{"-q\xc3\xa9"}, {}, "", 2, "", "plux: unknown option '-\u00e9'\n" + try_help, {}},
      {{"--check", "report.txt"}, {}, "", 2, "", "plux: --check takes no target\n" + try_help, {}},
      {{"--help=x"}, {}, "", 2, "", "plux: unknown option '--help=x'\n" + try_help, {}},
      // The command tail.
      {{"report.txt"},
       {},
       "",
       0,
       working,
       "",
       CreatedConfiguration({{"REPORT.TXT", kEmptyReport}})},
      {{"-q", "report.txt"},
       {},
       "",
       0,
       "",
       "",
       CreatedConfiguration({{"REPORT.TXT", kEmptyReport}})},
      {{"report.txt", "--quiet"},
       {},
       "",
       0,
       "",
       "",
       CreatedConfiguration({{"REPORT.TXT", kEmptyReport}})},
      {{"--", "-odd.txt"},
       {},
       "",
       0,
       working,
       "",
       CreatedConfiguration({{"-ODD.TXT", kEmptyReport}})},
      {{"--", "-odd.txt", "--help"},
       {},
       "",
       2,
       "",
       "plux: extra operand '--help'\n" + try_help,
       {}},
      // One operand at most: nothing read or created.
      {{"a", "b"}, {}, "", 2, "", "plux: extra operand 'b'\n" + try_help, {}},
      {{"--json", "a", "b"}, {}, "", 2, "", "plux: extra operand 'b'\n" + try_help, {}},
      // An existing file in another letter case is replaced under its own name.
      {{"report.txt"},
       {{"report.txt", "old"}},
       "",
       0,
       working,
       "",
       CreatedConfiguration({{"report.txt", kEmptyReport}})},
      // The null device: the configuration is still read, and created.
      {{"nul"}, {}, "", 0, working, "", CreatedConfiguration()},
      // Standard output: the report alone there, as text; the notice on
      // standard error.
      {{"-"}, {}, "", 0, kEmptyText, working, CreatedConfiguration()},
      {{"-q", "-"}, {}, "", 0, kEmptyText, "", CreatedConfiguration()},
      {{"/dev/stdout"}, {}, "", 0, kEmptyText, working, CreatedConfiguration()},
      {{"/DEV/FD/1"}, {}, "", 0, kEmptyText, working, CreatedConfiguration()},
      {{"con:"}, {}, "", 0, kEmptyText, working, CreatedConfiguration()},
      {{"--cp437", "-"}, {}, "", 0, kEmptyReport, working, CreatedConfiguration()},
      {{"--utf8", "report.txt"},
       {},
       "",
       0,
       working,
       "",
       CreatedConfiguration({{"REPORT.TXT", kEmptyText}})},
      {{"--cp437", "report.txt"},
       {},
       "",
       0,
       working,
       "",
       CreatedConfiguration({{"REPORT.TXT", kEmptyReport}})},
      {{"/dev/stdout"},
       {{"LOG", "old\n"}},
       "LOG",
       0,
       "",
       working,
       CreatedConfiguration({{"LOG", "old\n" + kEmptyText}})},
      {{"-"},
       {{"LOG", "old\n"}},
       "LOG",
       0,
       "",
       working,
       CreatedConfiguration({{"LOG", "old\n" + kEmptyText}})},
      {{"--", "-"}, {}, "", 0, kEmptyText, working, CreatedConfiguration()},
      {{"--utf8", "-"}, {}, "", 0, kEmptyText, working, CreatedConfiguration()},
      // A fatal error while the report goes to standard output: all of its
      // console text on standard error.
      {{"-"},
       {{"echos.dat/x", ""}},
       "",
       1,
       kEmptyText.substr(0, kEmptyText.find("Echo Configuration") + 19),
       working + "\nPath/File access error in module PLXREP   at address ",
       {{"MWORK/MCONF.DAT", ""}, {"echos.dat", "/"}, {"echos.dat/x", ""}}},
      // The JSON document: on standard output unless a file is named. It
      // creates no configuration file; these have them all.
      {{"--json"}, CreatedConfiguration(), "", 0, kEmptyDocument, working, CreatedConfiguration()},
      {{"-q", "--json", "-"},
       CreatedConfiguration(),
       "",
       0,
       kEmptyDocument,
       "",
       CreatedConfiguration()},
      {{"--json", "out.json"},
       CreatedConfiguration(),
       "",
       0,
       working,
       "",
       CreatedConfiguration({{"out.json", kEmptyDocument}})},
      {{"--json", "/dev/stdout"},
       CreatedConfiguration({{"LOG", "old\n"}}),
       "LOG",
       0,
       "",
       working,
       CreatedConfiguration({{"LOG", "old\n" + kEmptyDocument}})},
      {{"--json", "nul"}, CreatedConfiguration(), "", 0, working, "", CreatedConfiguration()},
      {{"--json", "scrn:"},
       {},
       "",
       1,
       working + "\nDevice unavailable in module PLXREP   at address ",
       "",
       {}},
      {{"--json", "prn"},
       {},
       "",
       1,
       working + "\nDevice unavailable in module PLXREP   at address ",
       "",
       {}},
      // Failing midway: the document so far, the message on standard error.
      {{"--json"},
       {{"echos.dat/x", ""}, {"MWORK/MCONF.DAT", ""}, {"links.dat", ""}, {"forward.dat", ""}},
       "",
       1,
       kEmptyDocument.substr(0, kEmptyDocument.find("\"echo_areas\": [") + 15),
       working + "\nPath/File access error in module PLXREP   at address ",
       {{"MWORK/MCONF.DAT", ""},
        {"echos.dat", "/"},
        {"echos.dat/x", ""},
        {"links.dat", ""},
        {"forward.dat", ""}}},
      // DOS devices this system does not have; SCRN without its colon is a file.
      {{"aux"}, {}, "", 1, working + "\nDevice unavailable in module PLXREP   at address ", "", {}},
      {{"COM1:"},
       {},
       "",
       1,
       working + "\nDevice unavailable in module PLXREP   at address ",
       "",
       {}},
      {{"com4"},
       {},
       "",
       1,
       working + "\nDevice unavailable in module PLXREP   at address ",
       "",
       {}},
      {{"scrn"}, {}, "", 0, working, "", CreatedConfiguration({{"SCRN", kEmptyReport}})},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const auto& arg : c.args) line += " " + arg;
    SCOPED_TRACE("plux" + ShownAsLinuxText(line));
    ConfigDir config;
    for (const auto& [name, content] : c.before) {
      std::filesystem::create_directories((config.dir / name).parent_path());
      WriteFile(config.dir / name, content);
    }
    RunOptions options;
    options.split_error_output = true;
    options.append_output_to = c.append_output_to;
    const auto result = RunPlux(config.dir.path(), c.args, options);
    EXPECT_EQ(result.exit_code, c.status);
    // A fatal message ends in an address of the implementation's choosing.
    const auto expect_text = [&](const std::string& got, const std::string& expected) {
      if (expected == usage_start) {
        EXPECT_EQ(got.substr(0, expected.size()), expected);
      } else if (expected.ends_with(" at address ")) {
        EXPECT_EQ(got.substr(0, expected.size()), expected);
        // SSSS:OOOO and a line end; for a file, one line more that names it.
        const std::string rest = got.substr(std::min(got.size(), expected.size() + 9));
        EXPECT_TRUE(rest == "\n" || (rest.starts_with("\nplux: ") && rest.ends_with("\n") &&
                                     std::count(rest.begin(), rest.end(), '\n') == 2))
            << got;
      } else {
        EXPECT_EQ(got, expected);
      }
    };
    expect_text(result.output, c.out);
    expect_text(result.error, c.err);
    auto after = c.after;
    after["MWORK"] = "/";  // the configuration directory's own
    after.emplace("corvane.dat", ConfigDir::kSettings);
    EXPECT_EQ(testing::Snapshot(config.dir.path()), after);
  }
}

TEST(EndToEndTest, ReportOnStandardOutputWithStandardErrorOnATerminal) {
  // plux - > file, typed at a terminal: the report alone in the file, the
  // notice drawn for the terminal, in its colours and with them ended.
  ConfigDir config;
  RunOptions options;
  options.error_on_terminal = true;
  options.environment = {{"TERM", "xterm"}, {"NO_COLOR", ""}};
  const auto result = RunPlux(config.dir.path(), {"-"}, options);
  EXPECT_EQ(result.exit_code, 0) << result.error;
  EXPECT_EQ(result.output, kEmptyText);
  EXPECT_EQ(result.error, "\x1b[32;40m\x1b[91;40m\r\nWorking...\r\n\x1b[0m");
}

TEST(EndToEndTest, ExistingFileIsReplacedAndKeepsItsMode) {
  ConfigDir config;
  WriteFile(config.dir / "OUT.TXT", std::string(100000, 'x'));
  chmod((config.dir / "OUT.TXT").c_str(), 0640);
  EXPECT_EQ(RunPlux(config.dir.path(), {"out.txt"}).exit_code, 0);
  EXPECT_EQ(ReadFile(config.dir / "OUT.TXT"), kEmptyReport);
  EXPECT_EQ(ModeOf(config.dir / "OUT.TXT"), 0640u);
}

TEST(EndToEndTest, TypedFileNameIsTakenAsTyped) {
  // Ended by a line end, by CR LF (whose CR is dropped on a pipe), or by the
  // end of the input.
  for (const char* input : {"xfOut.txt\n", "fOut.txt\r\n", "fOut.txt"}) {
    ConfigDir config;
    const auto result = RunPlux(config.dir.path(), {}, input);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_NE(result.output.find("[F]ile         Filename: Out.txt\n\nWorking...\n"),
              std::string::npos)
        << result.output;
    EXPECT_TRUE(std::filesystem::exists(config.dir / "Out.txt"));  // not upper-cased
  }
}

TEST(EndToEndTest, KeysOtherThanPSFAreIgnored) {
  ConfigDir config;
  const auto result = RunPlux(config.dir.path(), {}, "X\r\n\x1bOP\x1bOSs");
  EXPECT_EQ(result.exit_code, 0) << result.output;
  // The screen report on a pipe: plain text; each pause goes on at the end of input.
  size_t pauses = 0;
  for (size_t at = 0;
       (at = result.output.find("Press any key to continue...", at)) != std::string::npos; ++at) {
    ++pauses;
  }
  EXPECT_EQ(pauses, 5u);
  EXPECT_NE(result.output.find("Uplink Configuration\n"), std::string::npos);
}

TEST(EndToEndTest, FailuresEndWithTheirMessageAndStatusOne) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string message;
    std::string detail;  // the line on standard error; {dir} the directory of the run
  } cases[] = {
      {{}, "F\n", "Bad file name or number", ""},
      {{}, "", "Input past end of file", ""},
      {{}, "F", "Input past end of file", ""},
      {{"a?b.txt"}, "", "Bad file name", "plux: A?B.TXT: not a valid DOS file name"},
      {{"nodir\\out.txt"},
       "",
       "Path not found",
       "plux: NODIR\\OUT.TXT ({dir}/NODIR/OUT.TXT): No such file or directory"},
      {{"outdir"}, "", "Path/File access error", "plux: OUTDIR ({dir}/OUTDIR): Is a directory"},
      {{"x:out.txt"},
       "",
       "Device unavailable",
       "plux: X:OUT.TXT: drive X: is not mapped (PLUX_DRIVE_X is not set)"},
      {{"/dev/full"}, "", "Disk full", "plux: /DEV/FULL (/dev/full): No space left on device"},
      {{"--json", "/dev/full"},
       "",
       "Disk full",
       "plux: /dev/full (/dev/full): No space left on device"},
  };
  for (const auto& c : cases) {
    ConfigDir config;
    std::filesystem::create_directory(config.dir / "OUTDIR");
    const auto result = RunPlux(config.dir.path(), c.args, c.input);
    EXPECT_EQ(result.exit_code, 1) << c.message;
    const std::string line = "\n" + c.message + " in module PLXREP   at address ";
    const size_t at = result.output.find(line);
    ASSERT_NE(at, std::string::npos) << result.output;
    // The address, a line end, and nothing more but the line on standard
    // error: no key is asked for on a pipe.
    std::string detail = c.detail;
    if (const size_t dir = detail.find("{dir}"); dir != std::string::npos) {
      detail.replace(dir, 5, std::filesystem::canonical(config.dir.path()).string());
    }
    EXPECT_EQ(result.output.substr(at + line.size() + 9),
              "\n" + (detail.empty() ? "" : detail + "\n"))
        << result.output;
  }
}

TEST(EndToEndTest, ConfigurationBytesInTheLineNamingTheFileShowAsGlyphs) {
  // A Node 1 path that would set the window title and clear the screen; one
  // on drive C:, whose root has a UTF-8 name, with a PC letter (82, e acute)
  // in a directory that is not there. The DOS name shows as the PC shows it,
  // the Linux path as Linux text.
  const struct {
    std::vector<std::string> args;
    std::string node1_path;
    std::string detail;  // {drive} the root of drive C:
  } cases[] = {
      {{"report.txt"},
       "\x1b]0;OWNED\x07\x1b[2J\\",
       "plux: \u2190]0;OWNED\u2022\u2190[2J\\MWORK\\MCONF.DAT: not a valid DOS file name"},
      {{"--json"},
       "\x1b]0;OWNED\x07\x1b[2J\\",
       "plux: \u2190]0;OWNED\u2022\u2190[2J\\MWORK\\MCONF.DAT: not a valid DOS file name"},
      {{"report.txt"},
       "C:\\\x82T\\",
       "plux: C:\\\u00e9T\\MWORK\\MCONF.DAT ({drive}/\u00e9T/MWORK/MCONF.DAT): No such file or "
       "directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.detail);
    ConfigDir config;
    std::filesystem::create_directory(config.dir / "d\xc3\xb6s");
    const std::string drive = (config.dir / "d\xc3\xb6s").string();
    testing::ConfigBytes(system_record::kBytesRead)
        .Text(system_record::kNode1Path, c.node1_path)
        .WriteTo(config.dir / "corvane.dat");
    RunOptions options;
    options.split_error_output = true;
    options.environment = {{"PLUX_DRIVE_C", drive}};
    const auto result = RunPlux(config.dir.path(), c.args, options);
    EXPECT_EQ(result.exit_code, 1);
    std::string detail = c.detail;
    if (const size_t at = detail.find("{drive}"); at != std::string::npos) {
      detail.replace(at, 7, std::filesystem::canonical(drive).string());
    }
    EXPECT_TRUE(("\n" + result.error).ends_with("\n" + detail + "\n")) << result.error;
    EXPECT_EQ(result.error.find('\x1b'), std::string::npos);
  }
}

TEST(EndToEndTest, EachConfigurationFileFailsWithAnAddressAndANameOfItsOwn) {
  const struct {
    const char* dos;   // as the program names it
    const char* disk;  // below the directory of the run
  } files[] = {
      {"corvane.dat", "corvane.dat"}, {"MWORK\\MCONF.DAT", "MWORK/MCONF.DAT"},
      {"echos.dat", "echos.dat"},     {"links.dat", "links.dat"},
      {"forward.dat", "forward.dat"},
  };
  std::set<std::string> addresses;
  for (const auto& f : files) {
    ConfigDir config;
    std::filesystem::remove(config.dir / f.disk);
    std::filesystem::create_directory(config.dir / f.disk);  // a directory in the file's place
    const auto result = RunPlux(config.dir.path(), {"report.txt"});
    EXPECT_EQ(result.exit_code, 1) << f.dos;
    const std::string line = "\nPath/File access error in module PLXREP   at address ";
    const size_t at = result.output.find(line);
    ASSERT_NE(at, std::string::npos) << result.output;
    addresses.insert(result.output.substr(at + line.size(), 9));
    const std::string detail = std::string("\nplux: ") + f.dos + " (" +
                               std::filesystem::canonical(config.dir.path()).string() + "/" +
                               f.disk + "): not a regular file\n";
    EXPECT_TRUE(result.output.ends_with(detail)) << result.output;
  }
  EXPECT_EQ(addresses.size(), std::size(files));
}

TEST(EndToEndTest, MissingConferenceDirectoryKeepsTheReportSoFar) {
  TestDir dir;  // no MWORK below the empty Node 1 path
  const auto result = RunPlux(dir.path(), {"report.txt"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("\nWorking...\n\nPath not found in module PLXREP"),
            std::string::npos);
  const std::string report = ReadFile(dir / "REPORT.TXT");
  EXPECT_EQ(report, kEmptyReport.substr(0, kEmptyReport.find("Echo Configuration")));
}

TEST(EndToEndTest, ReadOnlyReportFile) {
  ConfigDir config;
  // Root may write to read-only files: as root, the run is made as nobody, who
  // may read the configuration but not write the report.
  for (const char* name :
       {"corvane.dat", "echos.dat", "links.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
    WriteFile(config.dir / name, "");
  }
  chmod(config.dir.path().c_str(), 0777);
  chmod((config.dir / "MWORK").c_str(), 0777);
  WriteFile(config.dir / "OUT.TXT", "old");
  chmod((config.dir / "OUT.TXT").c_str(), 0444);
  const auto result = RunPlux(config.dir.path(), {"out.txt"}, AsUser(65534));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("Path/File access error"), std::string::npos);
  EXPECT_EQ(ReadFile(config.dir / "OUT.TXT"), "old");
}

TEST(EndToEndTest, ClosedStandardOutputDoesNotLeakIntoTheReport) {
  ConfigDir config;
  const std::string command =
      "cd '" + config.dir.path().string() + "' && " PLUX_BINARY " report.txt >&-";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadFile(config.dir / "REPORT.TXT"), kEmptyReport);
}

TEST(EndToEndTest, PrinterGetsTheReportThroughTheSpooler) {
  for (const auto& [args, input] : {std::pair<std::vector<std::string>, std::string>{{"prn:"}, ""},
                                    {{"LPT1"}, ""},
                                    {{}, "p"}}) {
    ConfigDir config;
    // The spooler also reports whether SIGPIPE has its default action again.
    FakeSpooler spooler(
        "echo \"$*\" > \"$LP_RECEIVED.args\"; grep SigIgn /proc/self/status >> "
        "\"$LP_RECEIVED.args\"; "
        "cat > \"$LP_RECEIVED\"");
    const auto result = RunPlux(config.dir.path(), args, input, spooler.environment());
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(ReadFile(spooler.bin / "received"), kEmptyPrinted);
    const std::string args_and_ignored = ReadFile(spooler.bin / "received.args");
    EXPECT_EQ(args_and_ignored.substr(0, args_and_ignored.find('\n')),
              "-s -o PrinterEncoding=CP437");
    // SIGPIPE is signal 13: bit 12 of the ignored set must be clear.
    const unsigned long ignored =
        std::stoul(args_and_ignored.substr(args_and_ignored.find(':') + 1), nullptr, 16);
    EXPECT_EQ(ignored & (1ul << 12), 0u) << args_and_ignored;
  }
}

// The sample report as Linux text: every byte its PC glyph in UTF-8, lines
// ending in `line_end`.
std::string SampleReportAsUtf8(const std::string& line_end) {
  const std::string pc =
      ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples/sample-report.txt");
  std::string text;
  for (size_t i = 0; i < pc.size(); ++i) {
    if (pc.compare(i, 2, "\r\n") == 0) {
      // No line of the text ends in a blank (NUL shows as one).
      while (!text.empty() && text.back() == ' ') text.pop_back();
      text += line_end;
      ++i;
    } else {
      text += Cp437Glyph(static_cast<unsigned char>(pc[i]));
    }
  }
  return text;
}

TEST(EndToEndTest, Utf8TextForFilesAndThePrinter) {
  TestDir dir;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  const std::string pc_report =
      ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples/sample-report.txt");
  ASSERT_NE(pc_report.find('\0'), std::string::npos);  // the sample has NUL bytes to show

  ASSERT_EQ(RunPlux(dir.path(), {"--utf8", "report.txt"}).exit_code, 0);
  const std::string text = ReadFile(dir / "REPORT.TXT");
  EXPECT_TRUE(text == SampleReportAsUtf8("\n"));
  EXPECT_NE(text.find("Sysop Name..........: Ann J\u00F6rgensen\n"), std::string::npos);
  // No control character but the line ends: NUL shows as a blank.
  for (const char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32);

  // The printer: UTF-8 text with CR LF by default; the PC's bytes on a raw
  // queue with PLUX_PRINTER_RAW=1.
  const struct {
    std::string raw;
    std::string lp_args;
    std::string job;
  } printers[] = {
      {"", "-s -o PrinterEncoding=CP437", SampleReportAsUtf8("\r\n")},
      {"0", "-s -o PrinterEncoding=CP437", SampleReportAsUtf8("\r\n")},
      {"1", "-s -o raw", pc_report},
  };
  for (const auto& printer : printers) {
    FakeSpooler spooler("echo \"$*\" > \"$LP_RECEIVED.args\"; cat > \"$LP_RECEIVED\"");
    auto environment = spooler.environment();
    environment["PLUX_PRINTER_RAW"] = printer.raw;
    EXPECT_EQ(RunPlux(dir.path(), {"prn"}, "", environment).exit_code, 0);
    EXPECT_EQ(ReadFile(spooler.bin / "received.args"), printer.lp_args + "\n") << printer.raw;
    EXPECT_TRUE(ReadFile(spooler.bin / "received") == printer.job) << printer.raw;
  }
}

TEST(EndToEndTest, PrinterTextHoldsNoCharacterOutsideCodePage437) {
  // A damaged name with control bytes: their PC symbols have no place in a
  // text printer's character set, so they print as '?'; the raw job keeps
  // the bytes.
  ConfigDir config;
  testing::ConfigBytes(system_record::kBytesRead)
      .Text(system_record::kSysopName, "A\x01\x1b\x7fJ\x94")
      .WriteTo(config.dir / "corvane.dat");
  for (const auto& [raw, line] :
       {std::pair<std::string, std::string>{"", "Sysop Name..........: A???J\u00f6\r\n"},
        {"1", "Sysop Name..........: A\x01\x1b\x7fJ\x94\r\n"}}) {
    FakeSpooler spooler("cat > \"$LP_RECEIVED\"");
    auto environment = spooler.environment();
    environment["PLUX_PRINTER_RAW"] = raw;
    EXPECT_EQ(RunPlux(config.dir.path(), {"prn"}, "", environment).exit_code, 0);
    EXPECT_NE(ReadFile(spooler.bin / "received").find(line), std::string::npos) << raw;
  }
}

TEST(EndToEndTest, PrinterFailures) {
  ConfigDir config;
  FakeSpooler failing("cat > /dev/null; exit 3");
  auto result = RunPlux(config.dir.path(), {"PRN:"}, "", failing.environment());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("Device I/O error"), std::string::npos) << result.output;

  // No spooler at all: the message line on the console, the remedy on
  // standard error.
  RunOptions no_lp;
  no_lp.environment = {{"PATH", "/nonexistent"}};
  no_lp.split_error_output = true;
  result = RunPlux(config.dir.path(), {"PRN:"}, no_lp);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output.substr(0, 48), "\nWorking...\n\nDevice unavailable in module PLXREP")
      << result.output;
  EXPECT_EQ(result.error, "plux: lp not found; install the cups-client package\n");
}

TEST(EndToEndTest, PrinterWhateverTheParentLeftBehind) {
  // A parent may start plux with SIGCHLD ignored (which survives exec: the
  // spooler would be reaped unseen) or with standard error closed (which the
  // spooler must not inherit closed).
  RunOptions sigchld_ignored;
  sigchld_ignored.ignored_signals = {SIGCHLD};
  RunOptions error_closed;
  error_closed.close_error_output = true;
  for (RunOptions options : {sigchld_ignored, error_closed}) {
    ConfigDir config;
    FakeSpooler spooler(
        "if : >&2; then echo open; else echo closed; fi > \"$LP_RECEIVED.stderr\"; "
        "cat > \"$LP_RECEIVED\"");
    options.environment = spooler.environment();
    const auto result = RunPlux(config.dir.path(), {"PRN:"}, options);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(result.output, "\nWorking...\n");
    EXPECT_EQ(ReadFile(spooler.bin / "received"), kEmptyPrinted);
    EXPECT_EQ(ReadFile(spooler.bin / "received.stderr"), "open\n");
  }
}

TEST(EndToEndTest, StopSignalsAsTheParentLeftThem) {
  // Under nohup, or from a script's `cmd &`, a parent leaves stop signals
  // ignored, and plux keeps them so: the spooler sends one to plux while
  // plux waits for it, then tells whether plux was stopped, and goes on.
  for (const char* name : {"HUP", "INT", "QUIT", "TERM", "TSTP"}) {
    SCOPED_TRACE(name);
    ConfigDir config;
    FakeSpooler spooler(std::string("kill -s ") + name +
                        " $PPID; sleep 0.3; grep State /proc/$PPID/status > "
                        "\"$LP_RECEIVED.state\"; kill -s CONT $PPID; cat > \"$LP_RECEIVED\"");
    RunOptions options;
    options.environment = spooler.environment();
    options.ignored_signals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP};
    const auto result = RunPlux(config.dir.path(), {"PRN"}, options);
    EXPECT_EQ(result.signal_number, 0);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    if (result.exit_code != 0) continue;
    EXPECT_EQ(ReadFile(spooler.bin / "received"), kEmptyPrinted);
    // Waiting, or still busy under load, but not stopped.
    const std::string state = ReadFile(spooler.bin / "received.state");
    EXPECT_TRUE(state.starts_with("State:\t") && !state.starts_with("State:\tT")) << state;
  }

  // A blocked stop signal is unblocked: it ends the wait for the spooler at
  // once (the spooler would take seconds, and then succeed).
  ConfigDir config;
  FakeSpooler spooler("kill -s TERM $PPID; exec sleep 3");
  RunOptions options;
  options.environment = spooler.environment();
  options.blocked_signals = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
  EXPECT_EQ(RunPlux(config.dir.path(), {"PRN"}, options).signal_number, SIGTERM);
}

TEST(EndToEndTest, PrinterFoundOnPathOrNotStarted) {
  // An empty entry of PATH is the current directory, not its parent.
  TestDir parent;
  std::filesystem::create_directories(parent / "run" / "MWORK");
  const std::string spooler = "#!/bin/sh\nPATH=/usr/bin:/bin\ncat > \"$LP_RECEIVED\"\n";
  WriteFile(parent / "run" / "lp", spooler);
  chmod((parent / "run" / "lp").c_str(), 0755);
  WriteFile(parent / "lp", "#!/bin/sh\nexit 0\n");
  chmod((parent / "lp").c_str(), 0755);
  // A directory named lp is passed over.
  std::filesystem::create_directories(parent / "bin" / "lp");
  auto result = RunPlux(parent / "run", {"PRN:"}, "",
                        {{"PATH", (parent / "bin").string() + ":/nonexistent:"},
                         {"LP_RECEIVED", (parent / "received").string()}});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_EQ(ReadFile(parent / "received"), kEmptyPrinted);

  // An lp that is there but cannot be started: its interpreter is missing.
  ConfigDir config;
  FakeSpooler broken("");
  WriteFile(broken.bin / "bin/lp", "#!/nonexistent/sh\n");
  RunOptions options;
  options.environment = broken.environment();
  options.split_error_output = true;
  result = RunPlux(config.dir.path(), {"PRN:"}, options);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output.substr(0, 48), "\nWorking...\n\nDevice unavailable in module PLXREP")
      << result.output;
  EXPECT_EQ(result.error, "");
}

TEST(EndToEndTest, PrinterRunThatFailsEndsTheSpoolersInput) {
  // No MWORK: the run fails after the Archiver section. The spooler gets
  // what was written and the end of its input, so it is not waited for in
  // vain; were its input left open, `timeout` would end it with 124.
  TestDir dir;
  FakeSpooler spooler("timeout 10 cat > \"$LP_RECEIVED\"; echo $? > \"$LP_RECEIVED.status\"");
  const auto result = RunPlux(dir.path(), {"PRN:"}, "", spooler.environment());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("\nPath not found in module PLXREP"), std::string::npos)
      << result.output;
  EXPECT_EQ(ReadFile(spooler.bin / "received.status"), "0\n");
  EXPECT_EQ(ReadFile(spooler.bin / "received"),
            kEmptyPrinted.substr(0, kEmptyPrinted.find("Echo Configuration")));
}

// A configuration whose report is far larger than a pipe holds.
void WriteLargeConfiguration(const std::filesystem::path& dir) {
  testing::ManyEchoAreas(500).WriteTo(dir / "echos.dat");
}

TEST(EndToEndTest, LargeReportToAFileIsWhole) {
  // A report of several output blocks: the file holds the same bytes as the
  // report made in memory.
  ConfigDir config;
  testing::ManyEchoAreas(3000).WriteTo(config.dir / "echos.dat");
  const auto result = RunPlux(config.dir.path(), {"report.txt"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  testing::CapturedReport expected;
  RunReport(expected.target(), testing::FilesIn(config.dir.path()), false);
  const std::string bytes = expected.bytes();
  ASSERT_GT(bytes.size(), 3 * BufferedWriter::kBlockSize);
  EXPECT_TRUE(ReadFile(config.dir / "REPORT.TXT") == bytes);
}

TEST(EndToEndTest, ConfigurationFileThatCannotBeOpened) {
  ConfigDir config;
  std::filesystem::create_directory(config.dir / "echos.dat");
  const auto result = RunPlux(config.dir.path(), {"report.txt"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("\nPath/File access error in module PLXREP"), std::string::npos);
  EXPECT_EQ(ReadFile(config.dir / "REPORT.TXT"),
            kEmptyReport.substr(0, kEmptyReport.find("Echo Configuration") + 20));
}

TEST(EndToEndTest, TooManyOpenFiles) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
#endif
  ConfigDir config;
  // Standard input, output and error, and the report: no room for corvane.dat.
  const auto result = RunPlux(config.dir.path(), {"report.txt"}, WithFileLimit(4));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("\nToo many files in module PLXREP"), std::string::npos)
      << result.output;
  // corvane.dat is read before the first report line, so the file stays empty.
  EXPECT_EQ(ReadFile(config.dir / "REPORT.TXT"), "");
}

TEST(EndToEndTest, NoDescriptorIsLeftOpenBeforeTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer runtime needs descriptors of its own";
#endif
  // The look at whether a standard stream that is a file is a configuration
  // file opens corvane.dat and closes it again: the report then has its three
  // standard streams, its file and one configuration file at a time.
  TestDir dir;
  std::filesystem::copy(std::filesystem::path(PLUX_SOURCE_DIR) / "examples" / "sample", dir.path(),
                        std::filesystem::copy_options::recursive);
  RunOptions report = WithFileLimit(5);
  report.split_error_output = true;
  report.append_output_to = "log";
  const auto made = RunPlux(dir.path(), {"-q", "report.txt"}, report);
  EXPECT_EQ(made.exit_code, 0) << made.error;
  EXPECT_EQ(made.error, "");
  EXPECT_TRUE(ReadFile(dir / "REPORT.TXT") ==
              ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "examples/sample-report.txt"))
      << "not the sample's whole report";
  // The check writes to standard output: one descriptor more is all it has.
  RunOptions check = WithFileLimit(4);
  check.split_error_output = true;
  const auto checked = RunPlux(dir.path(), {"--check"}, check);
  EXPECT_EQ(checked.exit_code, 1);
  EXPECT_EQ(checked.error, "25 errors, 5 warnings\n");
}

TEST(EndToEndTest, ReaderOfThePipeGoesAway) {
  ConfigDir config;
  WriteLargeConfiguration(config.dir.path());
  WriteFile(config.dir / "links.dat", "");  // every area's nodes a finding of the check
  // Like plux - | head -1, in every mode that writes to standard output: no
  // message, and the end a shell shows as status 141, as for cat.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"/dev/stdout"}, {"-q", "-"}, {"--json"}, {"--check"}, {"--check", "--json"}}) {
    RunOptions options = ReadingOnly(1);
    options.split_error_output = true;
    const auto result = RunPlux(config.dir.path(), args, options);
    EXPECT_EQ(result.signal_number, SIGPIPE) << args.back() << ": " << result.exit_code;
    EXPECT_EQ(result.error.find("error"), std::string::npos) << args.back() << ": " << result.error;
    // A parent that ignores SIGPIPE gets the error instead, as from cat: one
    // line, status 1, or 2 for a check that could not be done.
    options.ignored_signals = {SIGPIPE};
    const auto ignored = RunPlux(config.dir.path(), args, options);
    const std::string context = args.back() + " with SIGPIPE ignored: " + ignored.error;
    EXPECT_EQ(ignored.signal_number, 0) << context;
    EXPECT_EQ(ignored.exit_code, args[0] == "--check" ? 2 : 1) << context;
    const std::string line = "plux: write error on standard output: Broken pipe\n";
    EXPECT_TRUE(ignored.error.ends_with(line)) << context;
    EXPECT_EQ(ignored.error.find("plux:"), ignored.error.size() - line.size()) << context;
  }
}

TEST(EndToEndTest, SpoolerThatStopsReading) {
  ConfigDir config;
  WriteLargeConfiguration(config.dir.path());
  FakeSpooler quitter("head -c 100 > /dev/null; exit 0");
  const auto result = RunPlux(config.dir.path(), {"PRN:"}, "", quitter.environment());
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("\nDevice I/O error in module PLXREP"), std::string::npos)
      << result.output;
}

}  // namespace
}  // namespace plux
