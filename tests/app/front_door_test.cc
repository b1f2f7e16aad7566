// The command line a script writes: the rules for options, -C, what is said
// where there is no configuration, the check's controls, --redact, -q, and
// standard output that is closed or is no place for the bytes asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "support/config_builder.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigDir;
using testing::ReadFile;
using testing::RunOptions;
using testing::RunPlux;
using testing::Snapshot;
using testing::TestDir;

// Runs plux in directories made for one test and compares its exit status, its two output streams
// and the files it leaves. A test fills a directory by hand, through ConfigDir or with CopySample,
// then hands it to RunPlux with the arguments, adding Split's options where the streams must be
// told apart. Status 2 stands for a refused command line or a check that could not deliver its
// findings; status 1 for a failed report or a check with findings that count. No test depends on
// another, and the sample under this path is only read, so its files can serve as the expected
// contents.
const std::filesystem::path kSample = std::filesystem::path(PLUX_SOURCE_DIR) / "examples/sample";

// The target directory already exists, so the recursive copy puts the sample's contents straight
// into it, not in a subdirectory. Tests work on this copy because plux writes into the directory
// it runs in.
void CopySample(const TestDir& dir) {
  std::filesystem::copy(kSample, dir.path(), std::filesystem::copy_options::recursive);
}

// Without this flag the error text arrives in result.output, and an exact comparison of
// result.error would prove nothing. The options come back by value, so a caller can add an
// environment, a closed output or a size limit for its own run.
RunOptions Split() {
  RunOptions options;
  options.split_error_output = true;
  return options;
}

TEST(FrontDoorTest, OptionsThatMeanNothingTogetherAreRefused) {
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--json", "--utf8"}, "--json cannot be used with --utf8"},
      {{"--cp437", "--json"}, "--json cannot be used with --cp437"},
      {{"--check", "--utf8"}, "--check cannot be used with --utf8"},
      {{"--check", "--cp437"}, "--check cannot be used with --cp437"},
      {{"--check", "--redact"}, "--check cannot be used with --redact"},
      {{"--utf8", "--cp437", "-"}, "--utf8 cannot be used with --cp437"},
      {{"--strict"}, "--strict goes with --check or --export"},
      {{"--strict", "--json"}, "--strict goes with --check or --export"},
      {{"--ignore=no-pkt-password", "report.txt"}, "--ignore goes with --check"},
      {{"--check", "--ignore=no-pkt-password,nonsense"}, "--ignore: unknown check 'nonsense'"},
      {{"--utf8", "prn"}, "--utf8 cannot be used with the printer"},
      {{"--cp437", "NUL"}, "--cp437 cannot be used with NUL"},
      {{"--utf8", "scrn:"}, "--utf8 cannot be used with the screen"},
      {{"-C"}, "option '--directory' needs a value"},
      {{"--directory"}, "option '--directory' needs a value"},
      // An empty value is none: -C "$UNSET" would run in the current directory.
      {{"-C", "", "report.txt"}, "option '--directory' needs a value"},
      {{"--directory=", "report.txt"}, "option '--directory' needs a value"},
      {{"--check", "--ignore="}, "option '--ignore' needs a value"},
      // -q asks for no key, and the help screen would ask for the target.
      {{"-q"}, "--quiet needs a target, as it asks for no key"},
      {{"--quiet", " "}, "--quiet needs a target, as it asks for no key"},
      {{"--utf8=1"}, "unknown option '--utf8=1'"},
      {{"report.txt", "more.txt"}, "extra operand 'more.txt'"},
      // "$OUT" with OUT unset: no file named is no standard output either.
      {{"--export=binkd", ""}, "the target is empty; name a file, or - for standard output"},
      {{"--json", "--", ""}, "the target is empty; name a file, or - for standard output"},
      {{"--check", "--json", ""}, "the target is empty; name a file, or - for standard output"},
      {{"--check", ""}, "--check takes no target"},
      // A second value is refused, not taken over the first.
      {{"--export=binkd", "--export", "crashmail"},
       "option '--export' is given twice, as 'binkd' and as 'crashmail'"},
      {{"-C", "a", "-Cb", "report.txt"}, "option '--directory' is given twice, as 'a' and as 'b'"},
      {{"--directory=a", "-q", "-C", "a/", "report.txt"},
       "option '--directory' is given twice, as 'a' and as 'a/'"},
  };
  for (const auto& c : cases) {
    ConfigDir config;
    const auto before = Snapshot(config.dir.path());
    const auto result = RunPlux(config.dir.path(), c.args, Split());
    const std::string context = c.args[0] + " " + c.args.back();
    EXPECT_EQ(result.exit_code, 2) << context;
    EXPECT_EQ(result.output, "") << context;
    EXPECT_EQ(result.error, "plux: " + c.message + "\nTry 'plux --help'.\n") << context;
    // Nothing read, nothing created.
    EXPECT_EQ(Snapshot(config.dir.path()), before) << context;
  }
}

TEST(FrontDoorTest, DirectoryOptionRunsAsIfStartedThere) {
  TestDir top;
  const std::filesystem::path fido = top / "fido";
  std::filesystem::create_directories(fido / "c" / "BBS" / "MWORK");
  // The Node 1 path on drive C:, whose directory is given relative to DIR.
  testing::ConfigBytes(system_record::kBytesRead)
      .Text(system_record::kNode1Path, "C:\\BBS\\")
      .WriteTo(fido / "corvane.dat");
  testing::ConfigBytes(256).Text(20, "Sysops").WriteTo(fido / "c" / "BBS" / "MWORK" / "MCONF.DAT");
  testing::ConfigBytes(976).Word(0, 1).Text(6, "AREA").WriteTo(fido / "echos.dat");
  RunOptions options = Split();
  options.environment = {{"PLUX_DRIVE_C", "c"}};
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-C", "fido", "-q", "report.txt"},
                                             {"-Cfido", "-q", "report.txt"},
                                             {"--directory=fido", "-q", "report.txt"},
                                             {"-qC", "fido", "report.txt"},
                                             // The same value twice is one.
                                             {"-C", "fido", "-q", "--directory=fido", "x.txt"}}) {
    const std::string name = args.back() == "x.txt" ? "X.TXT" : "REPORT.TXT";
    std::filesystem::remove(fido / name);
    const auto result = RunPlux(top.path(), args, options);
    EXPECT_EQ(result.exit_code, 0) << args[0] << ": " << result.error;
    const std::string report = ReadFile(fido / name);
    EXPECT_NE(report.find("Conference Number...: 1 - Sysops\r\n"), std::string::npos) << args[0];
    EXPECT_FALSE(std::filesystem::exists(top / "REPORT.TXT"));
    EXPECT_FALSE(std::filesystem::exists(top / "corvane.dat"));
  }
  const auto missing = RunPlux(top.path(), {"-C", "nowhere", "report.txt"}, Split());
  EXPECT_EQ(missing.exit_code, 2);
  EXPECT_EQ(missing.error, "plux: cannot change to directory nowhere: No such file or directory\n");
  // "=" joins a value to a long option only: after a letter it is the value's.
  const auto equals = RunPlux(top.path(), {"-C=fido", "report.txt"}, Split());
  EXPECT_EQ(equals.exit_code, 2);
  EXPECT_EQ(equals.error, "plux: cannot change to directory =fido: No such file or directory\n");
  EXPECT_EQ(Snapshot(top.path()).count("REPORT.TXT"), 0u);
}

TEST(FrontDoorTest, WhereThereIsNoConfigurationPluxSaysSo) {
  const std::string notice_start = "plux: there is no configuration in ";
  const std::string created =
      "; this run created corvane.dat, echos.dat, links.dat, forward.dat, MWORK\\MCONF.DAT "
      "there; -C DIR names the processor's directory\n";
  const std::string how = "; -C DIR names the processor's directory\n";
  // Only the report creates the files of an empty configuration; the JSON
  // document and an export read a missing file as empty and create nothing,
  // so that the next run in the wrong directory still says so. A corvane.dat
  // that is empty (as a report in the wrong directory leaves it) is no
  // configuration either.
  const struct {
    std::vector<std::string> args;
    bool system_empty;           // corvane.dat there, 0 bytes; else missing
    std::string notice;          // after "there is no configuration in DIR"
    std::set<std::string> left;  // what is in the directory afterwards
  } cases[] = {
      {{"-q", "report.txt"},
       false,
       created,
       {"MWORK", "MWORK/MCONF.DAT", "REPORT.TXT", "corvane.dat", "echos.dat", "forward.dat",
        "links.dat"}},
      {{"-q", "--json", "out.json"}, false, how, {"MWORK", "out.json"}},
      {{"-q", "--export=binkd", "out.inc"}, false, how, {"MWORK", "out.inc"}},
      {{"-q", "--export=crashmail", "-"}, false, how, {"MWORK"}},
      {{"-q", "report.txt"},
       true,
       " (its corvane.dat is empty); this run created echos.dat, links.dat, forward.dat, "
       "MWORK\\MCONF.DAT there" +
           how,
       {"MWORK", "MWORK/MCONF.DAT", "REPORT.TXT", "corvane.dat", "echos.dat", "forward.dat",
        "links.dat"}},
      {{"-q", "--json", "-"}, true, " (its corvane.dat is empty)" + how, {"MWORK", "corvane.dat"}},
  };
  for (const auto& c : cases) {
    const std::string context = c.args[1] + (c.system_empty ? ", empty corvane.dat" : "");
    TestDir dir;
    std::filesystem::create_directory(dir / "MWORK");
    if (c.system_empty) testing::WriteFile(dir / "corvane.dat", "");
    const auto result = RunPlux(dir.path(), c.args, Split());
    EXPECT_EQ(result.exit_code, 0) << context;
    EXPECT_EQ(result.error,
              notice_start + std::filesystem::canonical(dir.path()).string() + c.notice)
        << context;
    std::set<std::string> left;
    for (const auto& [name, bytes] : Snapshot(dir.path())) left.insert(name);
    EXPECT_EQ(left, c.left) << context;
  }
  // With the settings there, the files still missing are named, read as
  // empty: a problem of the document and a note of the export.
  for (const char* mode : {"--json", "--export=areas.bbs"}) {
    ConfigDir config;
    testing::WriteFile(config.dir / "echos.dat", "");
    testing::WriteFile(config.dir / "MWORK" / "MCONF.DAT", "");
    const auto result = RunPlux(config.dir.path(), {"-q", mode}, Split());
    EXPECT_EQ(result.exit_code, 0) << mode;
    EXPECT_EQ(result.error, "plux: links.dat, forward.dat do not exist in " +
                                std::filesystem::canonical(config.dir.path()).string() +
                                "; read as empty\n")
        << mode;
    EXPECT_FALSE(std::filesystem::exists(config.dir / "links.dat")) << mode;
    const std::string said = mode == std::string("--json")
                                 ? "\"file\": \"links.dat\",\n      \"record\": 0,"
                                 : "; links.dat: does not exist\n";
    EXPECT_NE(result.output.find(said), std::string::npos) << result.output;
  }
  // Without MWORK the run ends in a fatal error: the notice follows the line
  // naming the file (a run that created nothing but corvane.dat says so).
  TestDir bare;
  const auto failed = RunPlux(bare.path(), {"report.txt"}, Split());
  EXPECT_EQ(failed.exit_code, 1);
  const std::string canonical = std::filesystem::canonical(bare.path()).string();
  EXPECT_EQ(failed.error, "plux: MWORK\\MCONF.DAT (" + canonical +
                              "/MWORK/MCONF.DAT): No such file or directory\n" + notice_start +
                              canonical +
                              "; this run created corvane.dat there; -C DIR names the "
                              "processor's directory\n");
  // A configuration that is there says nothing; the check creates nothing
  // and says nothing either.
  ConfigDir config;
  EXPECT_EQ(RunPlux(config.dir.path(), {"-q", "report.txt"}, Split()).error, "");
  TestDir empty;
  EXPECT_EQ(RunPlux(empty.path(), {"--check"}, Split()).error, "5 errors, 0 warnings\n");
}

TEST(FrontDoorTest, CheckControls) {
  TestDir dir;
  CopySample(dir);
  // Setting aside what a copy taken off the DOS machine always has.
  const auto ignored =
      RunPlux(dir.path(), {"--check", "--ignore=unmapped-drive,unknown-node"}, Split());
  EXPECT_EQ(ignored.exit_code, 1);  // an uplink without a link record is left
  const std::string own = " is an address of this system (the main address or an AKA) ";
  EXPECT_EQ(ignored.output,
            "echos.dat:3: warning: area CORVANE.SUPPORT: node 2:25/0.0" + own +
                "[own-address]\n"
                "echos.dat:3: warning: area CORVANE.SUPPORT: node 21:1/100.0" +
                own +
                "[own-address]\n"
                "echos.dat:4: warning: area LOCAL.CHAT: SeenBy address 0:0/0.0 is neither the "
                "main address nor an AKA [foreign-seen-by]\n"
                "links.dat:2: warning: link 2:250/200.0 has no PKT password [no-pkt-password]\n"
                "forward.dat:2: error: uplink 21:1/100.0 has no record in links.dat "
                "[unknown-uplink]\n"
                "forward.dat:2: warning: uplink 21:1/100.0" +
                own + "[own-address]\n");
  EXPECT_EQ(ignored.error, "1 error, 5 warnings, 24 ignored\n");
  const auto warnings = RunPlux(
      dir.path(),
      {"--ignore=unmapped-drive", "--check", "--ignore=unknown-node", "--ignore=unknown-uplink"},
      Split());
  EXPECT_EQ(warnings.exit_code, 0);
  EXPECT_EQ(warnings.error, "0 errors, 5 warnings, 25 ignored\n");
  const auto strict = RunPlux(
      dir.path(), {"--check", "--strict", "--ignore=unmapped-drive,unknown-node,unknown-uplink"},
      Split());
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_EQ(strict.output, warnings.output);

  // One JSON document of the findings, there or in a file, created 0600.
  const auto document =
      RunPlux(dir.path(), {"--check", "--json", "--ignore=unmapped-drive"}, Split());
  EXPECT_EQ(document.exit_code, 1);
  EXPECT_TRUE(document.output.starts_with(
      "{\n  \"format\": \"plux-check\",\n  \"version\": 1,\n  \"findings\": [\n    {\n"
      "      \"file\": \"echos.dat\",\n      \"record\": 2,\n      \"severity\": \"error\",\n"
      "      \"check\": \"unknown-node\",\n      \"message\": \"area NET250.GENERAL: node "
      "2:250/101.0 has no record in links.dat\"\n    },"))
      << document.output;
  EXPECT_TRUE(document.output.ends_with(
      "  ],\n  \"errors\": 17,\n  \"warnings\": 5,\n  \"ignored\": 8\n}\n"))
      << document.output;
  const auto to_file = RunPlux(dir.path(), {"--check", "--json", "findings.json"}, Split());
  EXPECT_EQ(to_file.exit_code, 1);
  EXPECT_EQ(to_file.output, "");
  EXPECT_NE(ReadFile(dir / "findings.json").find("\"errors\": 25"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat((dir / "findings.json").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  // Never over a configuration file.
  const auto refused = RunPlux(dir.path(), {"--check", "--json", "links.dat"}, Split());
  EXPECT_EQ(refused.exit_code, 2);
  EXPECT_NE(refused.error.find("is the configuration file links.dat"), std::string::npos);
  EXPECT_EQ(ReadFile(dir / "links.dat"), ReadFile(kSample / "links.dat"));
}

// Searching for a word that must be absent would also succeed on empty output, so the masks and
// the empty fields are looked for as well.
TEST(FrontDoorTest, RedactHidesEveryPasswordButShowsTheMissingOnes) {
  TestDir dir;
  CopySample(dir);
  const std::string report = RunPlux(dir.path(), {"-q", "--redact", "-"}).output;
  const std::string document = RunPlux(dir.path(), {"-q", "--redact", "--json"}).output;
  for (const char* password : {"HUB250FIX", "HUBPKT"}) {
    EXPECT_EQ(report.find(password), std::string::npos) << password;
    EXPECT_EQ(document.find(password), std::string::npos) << password;
  }
  // The mask is eight asterisks, while HUB250FIX has nine characters and HUBPKT six, so it does
  // not give their length away. On standard output lines end in a bare newline, unlike the \r\n of
  // the report file.
  EXPECT_NE(report.find("Areafix Password....: ********\n"), std::string::npos);
  EXPECT_NE(document.find("\"pkt_password\": \"********\""), std::string::npos);
  // The link without a PKT password still shows none.
  EXPECT_NE(document.find("\"pkt_password\": \"\""), std::string::npos);
  EXPECT_NE(report.find("PKT Password........:\n"), std::string::npos);
  // Without --redact they are there.
  EXPECT_NE(RunPlux(dir.path(), {"-q", "-"}).output.find("HUBPKT"), std::string::npos);
}

TEST(FrontDoorTest, RedactShowsNothingOfAPasswordThatIsNotSet) {
  // Passwords that read as not set (empty, or blanks, up to their first NUL)
  // with bytes stored after the NUL; the check says they are missing.
  using namespace std::string_view_literals;
  ConfigDir config;
  // The sv suffix keeps the full length of the literals. As plain C strings they would end at the
  // first NUL, the hidden words would never reach the file, and the searches below would pass
  // without testing anything. A letter must follow \0, since an octal digit would become part of
  // the escape.
  testing::ConfigBytes(link_record::kSize)
      .Address(link_record::kNodeAddress, "2:250/1.0")
      .Text(link_record::kAreafixPassword, "  \0AREAFIX"sv)
      .Text(link_record::kPktPassword, "\0PKTWORD"sv)
      .WriteTo(config.dir / "links.dat");
  testing::ConfigBytes(uplink_record::kSize)
      .Address(uplink_record::kUplinkAddress, "2:250/1.0")
      .Text(uplink_record::kAreafixPassword, "\0UPLINKWORD"sv)
      .WriteTo(config.dir / "forward.dat");
  // Confirms first that plux reads these fields as not set; otherwise the missing words below
  // could merely be masked passwords.
  const auto check = RunPlux(config.dir.path(), {"--check"}, Split()).output;
  EXPECT_NE(check.find("has no Areafix password"), std::string::npos) << check;
  EXPECT_NE(check.find("has no PKT password"), std::string::npos) << check;
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"-q", "--redact", "-"},
                                             {"-q", "--redact", "--cp437", "-"},
                                             {"-q", "--redact", "--json"}}) {
    const std::string output = RunPlux(config.dir.path(), args, Split()).output;
    const std::string context = args[2];
    // The search is case-sensitive, so the report's own label "Areafix Password" does not match
    // AREAFIX.
    for (const char* word : {"AREAFIX", "PKTWORD", "UPLINKWORD"}) {
      EXPECT_EQ(output.find(word), std::string::npos) << context << ": " << word;
    }
    // Shown as not set, not as a hidden password.
    EXPECT_EQ(output.find("****"), std::string::npos) << context;
  }
}

// The check ends with 2 and not 1, so that a script cannot take lost output for findings.
TEST(FrontDoorTest, ClosedStandardOutputIsAnErrorWhereItIsTheOutput) {
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {{{"-q", "-"}, 1}, {{"-q", "--json"}, 1}, {{"--check"}, 2}};
  for (const auto& c : cases) {
    ConfigDir config;
    RunOptions options = Split();
    options.close_output = true;
    const auto result = RunPlux(config.dir.path(), c.args, options);
    EXPECT_EQ(result.exit_code, c.status) << c.args.back();
    EXPECT_NE(result.error.find("standard output is closed"), std::string::npos)
        << c.args.back() << ": " << result.error;
  }
  // A file report with standard output closed still completes.
  ConfigDir config;
  RunOptions options = Split();
  options.close_output = true;
  EXPECT_EQ(RunPlux(config.dir.path(), {"report.txt"}, options).exit_code, 0);
}

// Writing past a file size limit raises SIGXFSZ, which kills a process by default. A signal number
// of 0 shows that plux survives it and reports the failed write itself.
TEST(FrontDoorTest, CheckPastAFileSizeLimitIsStatusTwoOnStandardError) {
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  // Enough to pass the limit of 4096 bytes: with just one finding per area, lines averaging 21
  // bytes already make 4200.
  testing::ManyEchoAreas(200).WriteTo(dir / "echos.dat");
  testing::ConfigBytes().WriteTo(dir / "links.dat");  // every node a finding
  RunOptions options = Split();
  options.max_file_size = 4096;
  options.append_output_to = "findings.txt";
  const auto result = RunPlux(dir.path(), {"--check"}, options);
  EXPECT_EQ(result.signal_number, 0);
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(result.error.starts_with("Disk full in module PLXREP")) << result.error;
  // With -q, the one line naming the file.
  std::filesystem::remove(dir / "findings.txt");
  // Started again without the first run's findings, as output is appended to the file. The message
  // gives the target as named, "-", and then the path behind it.
  const auto quiet = RunPlux(dir.path(), {"-q", "--check"}, options);
  EXPECT_EQ(quiet.exit_code, 2);
  EXPECT_EQ(quiet.error, "plux: - (/dev/stdout): File too large\n");
}

}  // namespace
}  // namespace plux
