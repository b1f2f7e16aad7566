// What plux refuses to do to the files around it: write the report over a
// configuration file it reads, create a missing configuration file through a
// symbolic link, or leave a mapped drive's directory by "..".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "config/layout.h"
#include "support/config_builder.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ReadFile;
using testing::RunPlux;
using testing::TestDir;
using testing::WriteFile;

// A configuration whose five files all have contents; the Node 1 path is
// empty, so the conference file is MWORK\MCONF.DAT in the same directory.
class FilledConfig {
 public:
  FilledConfig() {
    std::filesystem::create_directory(dir / "MWORK");
    testing::ConfigBytes(1351).Text(648, "Ann").WriteTo(dir / "corvane.dat");
    WriteFile(dir / "echos.dat", std::string(976, 'e'));
    WriteFile(dir / "links.dat", std::string(64, 'l'));
    WriteFile(dir / "forward.dat", std::string(130, 'f'));
    WriteFile(dir / "MWORK" / "MCONF.DAT", std::string(256, 'm'));
    for (const char* name : kFiles) before_[name] = ReadFile(dir / name);
  }

  // Every configuration file still holds what it held.
  void ExpectUnchanged(const std::string& context) const {
    for (const char* name : kFiles) {
      EXPECT_EQ(ReadFile(dir / name), before_.at(name)) << name << " after " << context;
    }
  }

  static constexpr const char* kFiles[] = {"corvane.dat", "echos.dat", "links.dat", "forward.dat",
                                           "MWORK/MCONF.DAT"};
  TestDir dir;

 private:
  std::map<std::string, std::string> before_;
};

TEST(RefusalsTest, TheReportIsNeverWrittenOverAConfigurationFile) {
  const struct {
    const char* file;   // on disk, below the configuration directory
    const char* dos;    // its DOS name, as the configuration gives it
    const char* other;  // the same name in other letters
  } files[] = {
      {"corvane.dat", "corvane.dat", "CorVane.DAT"},
      {"echos.dat", "echos.dat", "./Echos.Dat"},
      {"links.dat", "links.dat", "LINKS.DAT"},
      {"forward.dat", "forward.dat", "Forward.dat"},
      {"MWORK/MCONF.DAT", "MWORK\\MCONF.DAT", "mwork\\mconf.dat"},
  };
  for (const auto& f : files) {
    FilledConfig config;
    const std::filesystem::path file = config.dir / f.file;
    ASSERT_EQ(symlink(file.c_str(), (config.dir / "soft.txt").c_str()), 0);
    ASSERT_EQ(link(file.c_str(), (config.dir / "hard.txt").c_str()), 0);
    const struct {
      std::string how;
      std::vector<std::string> args;
      std::string input;
      std::string standard_output;  // appended to this file, when not empty
    } runs[] = {
        {"exact name", {f.dos}, "", ""},
        {"other letter case", {f.other}, "", ""},
        {"absolute path", {file.string()}, "", ""},
        {"symbolic link", {"soft.txt"}, "", ""},
        {"hard link", {"hard.txt"}, "", ""},
        {"typed at the prompt", {}, std::string("F") + f.dos + "\n", ""},
        {"typed at the prompt in other letters", {}, std::string("F") + f.other + "\n", ""},
        {"as the JSON document's file (a Linux name)", {"--json", f.file}, "", ""},
        {"as the JSON document's file, by a hard link", {"--json", "hard.txt"}, "", ""},
        // An export's file is a Linux name, as typed.
        {"as an export's file", {"--export=crashmail", f.file}, "", ""},
        {"as an export's file, by a symbolic link", {"--export=binkd", "soft.txt"}, "", ""},
    };
    for (const auto& run : runs) {
      const std::string context = std::string(f.file) + ", " + run.how;
      testing::RunOptions options;
      options.input = run.input;
      options.append_output_to = run.standard_output;
      const auto result = RunPlux(config.dir.path(), run.args, options);
      EXPECT_EQ(result.exit_code, 1) << context << result.output;
      EXPECT_NE(result.output.find("\nPath/File access error in module PLXREP"), std::string::npos)
          << context << result.output;
      EXPECT_NE(result.output.find("is the configuration file"), std::string::npos)
          << context << result.output;
      config.ExpectUnchanged(context);
    }
    // Standard output or standard error appended to it: nothing is written
    // to either stream before the run ends, the message on the other one.
    for (const auto& [args, out, err, message] :
         std::vector<std::tuple<std::vector<std::string>, std::string, std::string, std::string>>{
             {{"-"}, f.file, "", "standard output is"},
             {{"report.txt"}, f.file, "", "standard output is"},
             {{"--check"}, f.file, "", "standard output is"},
             {{"--json"}, f.file, "", "standard output is"},
             {{"--check"}, "", f.file, "standard error is"},
             {{"report.txt"}, "", f.file, "standard error is"},
             {{"--check"}, f.file, f.file, ""},
             {{"--check", "-x"}, "", f.file, "standard error is"},
             // Nor the help, the version or why the command line is refused.
             {{"--help"}, f.file, "", "standard output is"},
             {{"-V"}, f.file, "", "standard output is"},
             {{"-x"}, "", f.file, "standard error is"},
             {{"-C", "nowhere"}, "", f.file, "standard error is"},
         }) {
      const std::string context =
          std::string(f.file) + ", " + args[0] + " >> " + out + " 2>> " + err;
      testing::RunOptions options;
      options.append_output_to = out;
      options.append_error_to = err;
      options.split_error_output = err.empty();
      const auto result = RunPlux(config.dir.path(), args, options);
      // A check that could not be done is no check that found errors.
      EXPECT_EQ(result.exit_code, args[0] == "--check" ? 2 : 1)
          << context << result.output << result.error;
      const std::string said = out.empty() ? result.output : result.error;
      if (message.empty()) {
        EXPECT_EQ(result.output + result.error, "") << context;
      } else {
        EXPECT_EQ(said, "plux: " + message + " the configuration file " + f.dos +
                            "; nothing is written to it\n")
            << context;
      }
      config.ExpectUnchanged(context);
      EXPECT_FALSE(std::filesystem::exists(config.dir / "REPORT.TXT")) << context;
    }
  }
}

TEST(RefusalsTest, ARefusedTargetThisRunCreatedIsRemovedAgain) {
  // Where corvane.dat is missing, the report file CORVANE.DAT that the run
  // makes is what the walk then finds for corvane.dat: refused, and gone.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"corvane.dat"}, {"--json", "corvane.dat"}}) {
    TestDir dir;
    std::filesystem::create_directory(dir / "MWORK");
    const auto result = RunPlux(dir.path(), args);
    EXPECT_EQ(result.exit_code, 1) << args.back();
    EXPECT_NE(result.output.find("is the configuration file corvane.dat"), std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "CORVANE.DAT")) << args.back();
    EXPECT_FALSE(std::filesystem::exists(dir / "corvane.dat")) << args.back();
  }
}

TEST(RefusalsTest, AnOrdinaryReportFileNextToTheConfigurationIsReplaced) {
  FilledConfig config;
  WriteFile(config.dir / "REPORT.TXT", std::string(100000, '#'));
  const auto result = RunPlux(config.dir.path(), {"report.txt"});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  const std::string report = ReadFile(config.dir / "REPORT.TXT");
  EXPECT_EQ(report.find('#'), std::string::npos);
  EXPECT_EQ(report.substr(0, 22), "System Configuration\r\n");
  config.ExpectUnchanged("a report beside them");
}

TEST(RefusalsTest, AMissingConfigurationFileIsNotCreatedThroughALink) {
  TestDir dir;
  TestDir elsewhere;
  std::filesystem::create_directory(dir / "MWORK");
  const std::filesystem::path target = elsewhere / "nologin";
  ASSERT_EQ(symlink(target.c_str(), (dir / "echos.dat").c_str()), 0);
  const auto result = RunPlux(dir.path(), {"report.txt"});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.output.find("\nPath/File access error in module PLXREP"), std::string::npos)
      << result.output;
  EXPECT_FALSE(std::filesystem::exists(target));
  // The sections before the Echo section are in the report.
  EXPECT_NE(ReadFile(dir / "REPORT.TXT").find("Archiver Configuration"), std::string::npos);
}

TEST(RefusalsTest, DotDotStaysAtTheRootOfAMappedDrive) {
  TestDir outside;
  const std::filesystem::path drive = outside / "c";
  std::filesystem::create_directories(drive / "BBS");
  std::filesystem::create_directory(drive / "MWORK");
  std::filesystem::create_directory(outside / "MWORK");
  TestDir config;
  // The Node 1 path climbs above the drive's root.
  testing::ConfigBytes(1351).Text(0, "C:\\BBS\\..\\..\\..\\").WriteTo(config / "corvane.dat");
  const testing::Environment drive_c = {{"PLUX_DRIVE_C", drive.string()}};
  const auto result = RunPlux(config.path(), {"C:\\..\\..\\x.txt"}, "", drive_c);
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_TRUE(std::filesystem::exists(drive / "X.TXT"));
  EXPECT_FALSE(std::filesystem::exists(outside / "X.TXT"));
  EXPECT_TRUE(std::filesystem::exists(drive / "MWORK" / "MCONF.DAT"));
  EXPECT_FALSE(std::filesystem::exists(outside / "MWORK" / "MCONF.DAT"));
}

}  // namespace
}  // namespace plux
