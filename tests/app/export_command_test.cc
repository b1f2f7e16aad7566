// plux --export=FORMAT as a user runs it: where the export goes, the options
// it refuses, and a run that fails midway.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/options.h"
#include "config/system_record.h"
#include "export/export_format.h"
#include "support/config_builder.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigDir;
using testing::ReadFile;
using testing::RunOptions;
using testing::RunPlux;
using testing::WriteFile;

const std::string kWorking = "\nWorking...\n";
const std::string kBinkdStart = "# A binkd configuration, for binkd FILE";
const std::string kAreasBbsStart = "; An AREAS.BBS area list.\n";

unsigned ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The files of an empty configuration, with `others`.
std::map<std::string, std::string> Configuration(std::map<std::string, std::string> others) {
  for (const char* name : {"echos.dat", "links.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
    others[name] = "";
  }
  others["corvane.dat"] = ConfigDir::kSettings;
  others["MWORK"] = "/";
  return others;
}

TEST(ExportCommandTest, ToStandardOutputOrToTheFileNamedAsTyped) {
  const struct {
    std::vector<std::string> args;
    std::string out;  // standard output, or how it begins for standard output
    std::string err;
    std::string file;        // the file written, when not empty
    std::string file_start;  // and how it begins
  } cases[] = {
      // On standard output, the notice goes to standard error.
      {{"--export=binkd"}, kBinkdStart, kWorking, "", ""},
      {{"-q", "--export=binkd", "-"}, kBinkdStart, "", "", ""},
      // Not upper-cased, and not the file whose name differs in letter case.
      {{"--export=areas.bbs", "mixed.Case"}, kWorking, "", "mixed.Case", kAreasBbsStart},
      {{"--export=crashmail", "nul"}, kWorking, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    ConfigDir config;
    for (const auto& [name, bytes] : Configuration({{"MIXED.CASE", "old"}})) {
      if (bytes != "/") WriteFile(config.dir / name, bytes);
    }
    RunOptions options;
    options.split_error_output = true;
    const auto result = RunPlux(config.dir.path(), c.args, options);
    EXPECT_EQ(result.exit_code, 0) << result.error;
    if (c.file.empty() && c.out != kWorking) {
      EXPECT_TRUE(result.output.starts_with(c.out)) << result.output;
    } else {
      EXPECT_EQ(result.output, c.out);
    }
    // The notes of an empty configuration are said after that (see below).
    EXPECT_EQ(result.error.substr(0, result.error.find("plux: ")), c.err);
    std::map<std::string, std::string> files = {{"MIXED.CASE", "old"}};
    if (!c.file.empty()) {
      const std::string written = ReadFile(config.dir / c.file);
      EXPECT_TRUE(written.starts_with(c.file_start)) << written;
      EXPECT_EQ(ModeOf(config.dir / c.file), 0600u);  // it carries passwords
      files[c.file] = written;
    }
    EXPECT_EQ(testing::Snapshot(config.dir.path()), Configuration(files));
  }
}

// What an export could not carry is one line on standard error once the
// file is written, nothing under -q; --strict makes notes fail the run, the
// file still written.
TEST(ExportCommandTest, NotesAreSaidInOneLineAndFailUnderStrict) {
  const std::string kUnset = "corvane.dat:1: main address is unset (0:0/0.0); left out";
  const std::string kPartial =
      "links.dat:2: ends in a partial record of 10 bytes (records are 64 bytes), which is never "
      "read";
  const std::string kPartialLinks(64 + 10, '\0');
  const struct {
    std::vector<std::string> args;
    std::string links;  // the bytes of links.dat
    int status;
    std::string err;  // after the notice, if any
  } cases[] = {
      {{"--export=binkd", "out.cfg"},
       "",
       0,
       "plux: 5 notes in out.cfg (the first: " + kUnset + ")\n"},
      {{"-q", "--export=binkd", "out.cfg"}, "", 0, ""},
      {{"--strict", "--export=binkd", "out.cfg"},
       "",
       1,
       "plux: 5 notes in out.cfg (the first: " + kUnset + ")\n"},
      {{"-q", "--strict", "--export=binkd", "out.cfg"}, "", 1, ""},
      {{"--export=areas.bbs", "out.cfg"},
       kPartialLinks,
       0,
       "plux: 1 note in out.cfg (" + kPartial + ")\n"},
      // An empty configuration is no note for AREAS.BBS: no line, and
      // --strict passes.
      {{"--strict", "--export=areas.bbs", "out.cfg"}, "", 0, ""},
      // Control bytes of the name are shown, not sent to the terminal.
      {{"--export=areas.bbs", "o\x1b[2Jut"},
       kPartialLinks,
       0,
       "plux: 1 note in o\xe2\x86\x90[2Jut (" + kPartial + ")\n"},
      {{"--export=areas.bbs"},
       kPartialLinks,
       0,
       "plux: 1 note in standard output (" + kPartial + ")\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    ConfigDir config;
    for (const char* name : {"echos.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
      WriteFile(config.dir / name, "");
    }
    WriteFile(config.dir / "links.dat", c.links);
    RunOptions options;
    options.split_error_output = true;
    const auto result = RunPlux(config.dir.path(), c.args, options);
    EXPECT_EQ(result.exit_code, c.status);
    const size_t line = result.error.find("plux: ");
    EXPECT_EQ(line == std::string::npos ? "" : result.error.substr(line), c.err) << result.error;
    if (c.args.back() == "out.cfg") {
      EXPECT_TRUE(std::filesystem::exists(config.dir / "out.cfg"));
    }
  }
}

// A long first note is cut at a character's start, to stay one line's worth.
TEST(ExportCommandTest, ALongFirstNoteIsCut) {
  ConfigDir config;
  testing::ConfigBytes(system_record::kBytesRead)
      .Address(system_record::kMainAddress, "2:250/1.0")
      .Text(system_record::kSysopName, std::string(70, '\x94') + "\x1b")
      .WriteTo(config.dir / "corvane.dat");
  for (const char* name : {"echos.dat", "links.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
    WriteFile(config.dir / name, "");
  }
  RunOptions options;
  options.split_error_output = true;
  const auto result = RunPlux(config.dir.path(), {"--export=crashmail", "out.cfg"}, options);
  EXPECT_EQ(result.exit_code, 0);
  const std::string start = "plux: 7 notes in out.cfg (the first: corvane.dat:1: sysop name \"";
  const size_t line = result.error.find("plux: ");
  ASSERT_NE(line, std::string::npos) << result.error;
  const std::string said = result.error.substr(line);
  EXPECT_TRUE(said.starts_with(start)) << said;
  EXPECT_TRUE(said.ends_with("\xc3\xb6...)\n")) << said;  // whole characters, then "..."
  EXPECT_LT(said.size(), 240u);
}

// A write that fails says so, and no notes line follows.
TEST(ExportCommandTest, NoNotesLineAfterAFailedWrite) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  ConfigDir config;
  RunOptions options;
  options.split_error_output = true;
  const auto result = RunPlux(config.dir.path(), {"--export=binkd", "/dev/full"}, options);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.error.find(" notes in "), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("/dev/full"), std::string::npos) << result.error;
}

TEST(ExportCommandTest, UsageErrorsEndWithStatusTwoBeforeAnythingIsRead) {
  const std::string formats = "binkd, crashmail, areas.bbs, fidoconfig";
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--export=xml"}, "--export: unknown format 'xml'; the formats are " + formats},
      {{"--export=BINKD"}, "--export: unknown format 'BINKD'; the formats are " + formats},
      {{"--export=bink\x1b[2J"},
       "--export: unknown format 'bink\xe2\x86\x90[2J'; the formats are " + formats},
      {{"--export"}, "option '--export' needs a value"},
      {{"--export=binkd", "--json"}, "--export cannot be used with --json"},
      {{"--check", "--export=areas.bbs"}, "--export cannot be used with --check"},
      {{"--export", "crashmail", "--utf8"}, "--export cannot be used with --utf8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ConfigDir config;
    const auto before = testing::Snapshot(config.dir.path());
    RunOptions options;
    options.split_error_output = true;
    const auto result = RunPlux(config.dir.path(), c.args, options);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.error, "plux: " + c.message + "\nTry 'plux --help'.\n");
    EXPECT_EQ(testing::Snapshot(config.dir.path()), before);
  }
}

TEST(ExportCommandTest, AFailureMidwayEndsWithStatusOneAndTheExportSoFar) {
  ConfigDir config;
  std::filesystem::create_directory(config.dir / "links.dat");  // cannot be read
  RunOptions options;
  options.split_error_output = true;
  const auto result = RunPlux(config.dir.path(), {"--export=binkd"}, options);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_TRUE(result.output.starts_with(kBinkdStart)) << result.output;
  EXPECT_TRUE(result.error.starts_with(kWorking + "\nPath/File access error in module PLXREP"))
      << result.error;
  EXPECT_NE(result.error.find("\nplux: links.dat ("), std::string::npos) << result.error;
}

// A partial record at the end of a file, which the report passes over
// silently, is a note in every export.
TEST(ExportCommandTest, APartialRecordIsANote) {
  ConfigDir config;
  // An address, without which the fidoconfig export is refused.
  testing::ConfigBytes(system_record::kBytesRead)
      .Address(system_record::kMainAddress, "2:250/1.0")
      .WriteTo(config.dir / "corvane.dat");
  WriteFile(config.dir / "links.dat", std::string(64 + 10, '\0'));
  for (const ExportFormatInfo& info : kExportFormats) {
    SCOPED_TRACE(info.name);
    const auto result = RunPlux(config.dir.path(), {"-q", "--export=" + std::string(info.name)});
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_NE(result.output.find(" links.dat:2: ends in a partial record of 10 bytes (records are "
                                 "64 bytes), which is never read\n"),
              std::string::npos)
        << result.output;
  }
}

// Husky's parser cannot load a file without an address: the fidoconfig
// export is refused with the reason, and the file named is left as it was.
TEST(ExportCommandTest, AFidoconfigWithoutAnAddressIsRefused) {
  ConfigDir config;
  WriteFile(config.dir / "husky.cfg", "kept\n");
  RunOptions options;
  options.split_error_output = true;
  const auto result =
      RunPlux(config.dir.path(), {"-q", "--export=fidoconfig", "husky.cfg"}, options);
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error,
            "plux: corvane.dat: has no address Husky's programs take (main address and AKAs: "
            "zone and net from 1, no point of a net host); no fidoconfig written\n");
  EXPECT_EQ(ReadFile(config.dir / "husky.cfg"), "kept\n");
}

// With --redact no password of the sample shows, in any format: each set one
// is asterisks, and a missing one is still none.
TEST(ExportCommandTest, RedactedExportsShowNoPassword) {
  testing::TestDir dir;
  const std::string make = std::string(PLUX_MAKE_SAMPLE) + " " + dir.path().string();
  ASSERT_EQ(std::system(make.c_str()), 0);
  const struct {
    std::string format;
    std::vector<std::string> lines;  // with the passwords asterisks or none
  } cases[] = {
      {"binkd", {"node 2:250/0.0 - \"********\"", "node 2:250/200.0 - -"}},
      {"crashmail",
       {"NODE 2:250/0.0 \"ZIP\" \"********\"", "AREAFIXINFO \"********\" \"ABC\" \"\" \"\"",
        "REMOTEAF \"AreaFix\" \"********\"", "NODE 2:250/200.0 \"ARJ\" \"\" HOLD"}},
      {"fidoconfig",
       {"Link 2:250/0.0", "Password ********", "PktPwd ********", "AreafixPwd ********",
        "Link 2:250/200.0", "Password ", "PktPwd ", "AreafixPwd ********"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const auto result = RunPlux(dir.path(), {"-q", "--redact", "--export=" + c.format});
    ASSERT_EQ(result.exit_code, 0) << result.output;
    for (const char* password :
         {"HUBPKT", "HUB250FIX", "NODE200", "PT1", "POINTONE", "FSXSECRET"}) {
      EXPECT_EQ(result.output.find(password), std::string::npos) << password;
    }
    for (const std::string& line : c.lines) {
      EXPECT_NE(result.output.find("\n" + line + "\n"), std::string::npos) << line;
    }
  }
}

// The usage text names every format, and the manual page has a section of
// its own for each.
TEST(ExportCommandTest, EveryFormatIsInTheUsageTextAndHasASectionOfTheManual) {
  std::istringstream page(
      testing::ReadFile(std::filesystem::path(PLUX_SOURCE_DIR) / "doc" / "plux.1"));
  std::vector<std::string> sections;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SS ")) sections.push_back(line.substr(4));
  }
  for (const ExportFormatInfo& info : kExportFormats) {
    EXPECT_NE(UsageText().find(info.name), std::string_view::npos) << info.name;
    const std::string section = "The " + std::string(info.name) + " export";
    EXPECT_NE(std::find(sections.begin(), sections.end(), section), sections.end()) << section;
  }
}

// plux --export=crashmail - started in a directory that was removed first:
// what standard output got, and the exit status.
std::pair<std::string, int> ExportInRemovedDirectory(const std::filesystem::path& gone) {
  int out[2];
  if (pipe(out) != 0) return {"", -1};
  const pid_t child = fork();
  if (child == 0) {
    if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0) _exit(126);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    execl(PLUX_BINARY, "plux", "-q", "--export=crashmail", "-", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(ExportCommandTest, AWorkingDirectoryThatCannotBeNamedIsSaidToBeSo) {
  testing::TestDir dir;
  std::filesystem::create_directory(dir / "gone");
  const auto [text, status] = ExportInRemovedDirectory(dir / "gone");
  EXPECT_EQ(status, 0);
  EXPECT_NE(text.find(" from the Corvane Pro configuration in a directory that could not be "
                      "named.\n"),
            std::string::npos)
      << text;
}

}  // namespace
}  // namespace plux
