// The bash completion file against the program's own lists: every long
// option `plux --help` shows, every check name of kChecks, the export formats,
// the device targets; run in bash as its completion would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "check/finding.h"
#include "export/export_format.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ReadFile;
using testing::TestDir;
using testing::WriteFile;

// `text` in single quotes for the shell.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The answers of the completion function for `line`, the cursor at its end,
// in directory `dir`, sorted. `word_breaks` replaces bash's COMP_WORDBREAKS
// when given.
std::set<std::string> Complete(const std::filesystem::path& dir, const std::string& line,
                               const std::string& word_breaks = "") {
  const std::filesystem::path completion =
      std::filesystem::path(PLUX_SOURCE_DIR) / "doc/plux.bash-completion";
  const std::string script =
      std::string("source ") + Quoted(completion.string()) + " && " +
      (word_breaks.empty() ? "" : "COMP_WORDBREAKS=" + Quoted(word_breaks) + " && ") +
      "COMP_LINE=$1 && COMP_POINT=${#1} && _plux " + Quoted(PLUX_BINARY) +
      " && printf '%s\\n' \"${COMPREPLY[@]}\"";
  const TestDir output;
  const std::filesystem::path answers = output / "answers";
  const std::string command = "cd " + Quoted(dir.string()) + " && bash -c " + Quoted(script) +
                              " completion " + Quoted(line) + " > " + Quoted(answers.string());
  EXPECT_EQ(std::system(command.c_str()), 0) << line;
  std::set<std::string> result;
  const std::string text = ReadFile(answers);
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    if (end > start) result.insert(text.substr(start, end - start));
    start = end + 1;
  }
  return result;
}

TEST(BashCompletionTest, OffersEveryLongOptionOfTheHelp) {
  TestDir dir;
  const auto help = testing::RunPlux(dir.path(), {"--help"});
  ASSERT_EQ(help.exit_code, 0);
  std::set<std::string> long_options;
  const std::regex option("--[a-z0-9][a-z0-9-]*=?");
  for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
       it != std::sregex_iterator(); ++it) {
    long_options.insert(it->str());
  }
  ASSERT_TRUE(long_options.count("--help") == 1 && long_options.count("--json") == 1);

  const auto offered = Complete(dir.path(), "plux --");
  for (const auto& name : long_options) EXPECT_EQ(offered.count(name), 1u) << name;
  EXPECT_EQ(offered.count("--"), 1u);
  EXPECT_EQ(Complete(dir.path(), "plux --ut"), (std::set<std::string>{"--utf8"}));
}

TEST(BashCompletionTest, OffersEveryCheckAndExportFormat) {
  TestDir dir;
  std::set<std::string> checks;
  for (const auto& info : kChecks) checks.insert(std::string(info.name));
  // bash replaces only the part after the last '=' or ':' of the word.
  EXPECT_EQ(Complete(dir.path(), "plux --check --ignore="), checks);
  EXPECT_EQ(Complete(dir.path(), "plux --ignore=bad-path,unknown-n"),
            (std::set<std::string>{"bad-path,unknown-node"}));
  std::set<std::string> formats;
  for (const auto& info : kExportFormats) formats.insert(std::string(info.name));
  EXPECT_EQ(Complete(dir.path(), "plux --export="), formats);
  // Without '=' among the word breaks the whole word is replaced.
  EXPECT_EQ(Complete(dir.path(), "plux --export=c", " \t\n"),
            (std::set<std::string>{"--export=crashmail"}));
}

TEST(BashCompletionTest, OffersTheDevicesFilesAndDirectories) {
  TestDir dir;
  WriteFile(dir / "report.txt", "");
  std::filesystem::create_directory(dir / "sub");
  const auto targets = Complete(dir.path(), "plux ");
  for (const char* name :
       {"PRN", "LPT1", "LPT2", "LPT3", "NUL", "CON", "SCRN:", "report.txt", "sub"}) {
    EXPECT_EQ(targets.count(name), 1u) << name;
  }
  EXPECT_EQ(Complete(dir.path(), "plux SC"), (std::set<std::string>{"SCRN:"}));
  EXPECT_EQ(Complete(dir.path(), "plux -q -"), (Complete(dir.path(), "plux -")));
  EXPECT_EQ(Complete(dir.path(), "plux -").count("-"), 1u);
  // -C and --directory= take a directory only.
  EXPECT_EQ(Complete(dir.path(), "plux -C "), (std::set<std::string>{"sub"}));
  EXPECT_EQ(Complete(dir.path(), "plux --directory=s"), (std::set<std::string>{"sub"}));
  // The configuration files, which plux never writes over, are no answer,
  // whatever the letter case of their names.
  const char* const configuration[] = {"corvane.dat", "echos.dat", "LINKS.DAT", "Forward.Dat"};
  for (const char* name : configuration) WriteFile(dir / name, "");
  WriteFile(dir / "echos.dat.old", "");
  std::filesystem::create_directory(dir / "MWORK");
  WriteFile(dir / "MWORK" / "MCONF.DAT", "");
  WriteFile(dir / "MWORK" / "notes.txt", "");
  const auto beside_configuration = Complete(dir.path(), "plux ");
  for (const char* name : configuration) EXPECT_EQ(beside_configuration.count(name), 0u) << name;
  EXPECT_EQ(beside_configuration.count("echos.dat.old"), 1u);
  EXPECT_EQ(Complete(dir.path(), "plux ec"), (std::set<std::string>{"echos.dat.old"}));
  EXPECT_EQ(Complete(dir.path(), "plux -q L"), (std::set<std::string>{"LPT1", "LPT2", "LPT3"}));
  EXPECT_EQ(Complete(dir.path(), "plux MWORK/"), (std::set<std::string>{"MWORK/notes.txt"}));
}

TEST(BashCompletionTest, OffersTheFilesOfTheDirectoryPluxRunsIn) {
  // A relative target is a file of -C's directory, and so are the
  // configuration files left out.
  TestDir dir;
  WriteFile(dir / "elsewhere.txt", "");
  std::filesystem::create_directory(dir / "fido");
  WriteFile(dir / "fido" / "echos.dat", "");
  WriteFile(dir / "fido" / "ednotes.txt", "");
  const std::set<std::string> in_fido{"ednotes.txt"};
  for (const char* line :
       {"plux -C fido e", "plux -q -C fido e", "plux -Cfido e", "plux -qCfido e",
        "plux --directory=fido e", "plux --directory fido e", "plux -C fido/ --utf8 e"}) {
    EXPECT_EQ(Complete(dir.path(), line), in_fido) << line;
  }
  EXPECT_EQ(Complete(dir.path(), "plux e"), (std::set<std::string>{"elsewhere.txt"}));
  EXPECT_EQ(Complete(dir.path(), "plux -- -C fido e"), (std::set<std::string>{"elsewhere.txt"}));
  EXPECT_EQ(Complete(dir.path(), "plux -C nowhere e"), (std::set<std::string>{}));
}

}  // namespace
}  // namespace plux
