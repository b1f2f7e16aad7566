// The file of a JSON document, a check's document or an export is replaced
// whole: as its owner, group and mode were, through a symbolic link, and
// only once complete; where that cannot be done it is written in place.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/config_builder.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ReadFile;
using testing::RunOptions;
using testing::RunPlux;
using testing::TemporaryFiles;
using testing::TestDir;
using testing::WriteFile;

constexpr uid_t kNobody = 65534;
const std::string kOld = "the file as it was\n";

// Every mode that writes to a file the target names, as options before it.
const std::vector<std::vector<std::string>> kModes = {
    {"--json"}, {"--check", "--json"}, {"--export=binkd"}, {"--export=areas.bbs"}};

struct stat StatusOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info;
}

// A configuration of all five files, readable by anyone, in a directory
// anyone may enter.
class OpenConfig {
 public:
  OpenConfig() {
    std::filesystem::create_directory(dir / "MWORK");
    testing::ConfigBytes(1351).Text(648, "Ann").WriteTo(dir / "corvane.dat");
    testing::ManyEchoAreas(20).WriteTo(dir / "echos.dat");
    for (const char* name : {"links.dat", "forward.dat", "MWORK/MCONF.DAT"}) {
      WriteFile(dir / name, "");
    }
    chmod(dir.path().c_str(), 0755);
  }
  TestDir dir;
};

// The mode's bytes on standard output, as `options` run it.
std::string OnStandardOutput(const std::filesystem::path& dir, std::vector<std::string> args,
                             RunOptions options) {
  options.split_error_output = true;
  args.insert(args.begin(), "-q");
  return RunPlux(dir, args, options).output;
}

std::vector<std::string> To(std::vector<std::string> args, const std::string& target) {
  args.insert(args.begin(), "-q");
  args.push_back(target);
  return args;
}

TEST(WholeFileTest, AFileIsReplacedWithItsOwnerGroupAndMode) {
  for (const auto& mode : kModes) {
    SCOPED_TRACE(mode[0] + " " + mode.back());
    OpenConfig config;
    const std::filesystem::path out = config.dir / "out";
    WriteFile(out, kOld);
    chmod(out.c_str(), 0640);
    // A sysop may have given the file to the daemon's user.
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(out.c_str(), kNobody, kNobody), 0);
    }
    const struct stat before = StatusOf(out);
    const std::string expected = OnStandardOutput(config.dir.path(), mode, {});
    RunOptions options;
    options.split_error_output = true;
    const auto result = RunPlux(config.dir.path(), To(mode, "out"), options);
    EXPECT_EQ(result.output, "");
    EXPECT_TRUE(ReadFile(out) == expected);
    const struct stat after = StatusOf(out);
    EXPECT_NE(after.st_ino, before.st_ino);  // a new file in its place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(TemporaryFiles(config.dir.path()), std::vector<std::string>{});
  }
}

TEST(WholeFileTest, ASymbolicLinkIsFollowedAndStays) {
  OpenConfig config;
  std::filesystem::create_directory(config.dir / "etc");
  WriteFile(config.dir / "etc" / "binkd.inc", kOld);
  chmod((config.dir / "etc" / "binkd.inc").c_str(), 0644);
  std::filesystem::create_symlink("etc/binkd.inc", config.dir / "binkd.inc");
  const std::string expected = OnStandardOutput(config.dir.path(), {"--export=binkd"}, {});
  const auto result = RunPlux(config.dir.path(), To({"--export=binkd"}, "binkd.inc"), RunOptions{});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  EXPECT_TRUE(std::filesystem::is_symlink(config.dir / "binkd.inc"));
  EXPECT_EQ(std::filesystem::read_symlink(config.dir / "binkd.inc"), "etc/binkd.inc");
  EXPECT_TRUE(ReadFile(config.dir / "etc" / "binkd.inc") == expected);
  EXPECT_EQ(StatusOf(config.dir / "etc" / "binkd.inc").st_mode & 07777, 0644u);
  EXPECT_EQ(TemporaryFiles(config.dir.path()), std::vector<std::string>{});
  EXPECT_EQ(TemporaryFiles(config.dir / "etc"), std::vector<std::string>{});
}

TEST(WholeFileTest, WhereItCannotBeReplacedItIsWrittenInPlace) {
  const bool root = geteuid() == 0;
  const struct {
    const char* what;
    bool needs_root;  // to set up a file that is not the running user's
    mode_t directory_mode;
    uid_t owner;  // of the file (0: as made)
    uid_t user;   // who runs plux (0: as the tests run)
  } cases[] = {
      {"a file with a second hard link", false, 0755, 0, 0},
      {"a file whose owner a new file cannot have", true, 0777, 0, kNobody},
      {"a file in a directory that takes no new file", true, 0755, kNobody, kNobody},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && !root) continue;  // as another user, nothing to set up
    OpenConfig config;
    chmod(config.dir.path().c_str(), c.directory_mode);
    const std::filesystem::path out = config.dir / "out.json";
    WriteFile(out, kOld);
    chmod(out.c_str(), 0666);
    if (c.owner != 0) {
      ASSERT_EQ(chown(out.c_str(), c.owner, c.owner), 0);
    }
    if (std::string(c.what).find("hard link") != std::string::npos) {
      std::filesystem::create_hard_link(out, config.dir / "other-name");
    }
    const struct stat before = StatusOf(out);
    RunOptions options;
    options.user = c.user;
    const std::string expected = OnStandardOutput(config.dir.path(), {"--json"}, options);
    const auto result = RunPlux(config.dir.path(), To({"--json"}, "out.json"), options);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_TRUE(ReadFile(out) == expected);
    const struct stat after = StatusOf(out);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    if (before.st_nlink == 2) {
      EXPECT_TRUE(ReadFile(config.dir / "other-name") == expected);
    }
    EXPECT_EQ(TemporaryFiles(config.dir.path()), std::vector<std::string>{});
  }
}

TEST(WholeFileTest, AFifoIsWrittenAsItIs) {
  // Nothing can be renamed over a FIFO (or a device): it gets the document.
  testing::ConfigDir config;
  const std::filesystem::path fifo = config.dir / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const std::string expected = OnStandardOutput(config.dir.path(), {"--json"}, {});
  ASSERT_LT(expected.size(), 16384u);  // what the FIFO holds without a read
  const auto result = RunPlux(config.dir.path(), To({"--json"}, "fifo"), RunOptions{});
  EXPECT_EQ(result.exit_code, 0) << result.output;
  std::string got(expected.size() + 1, '\0');
  const ssize_t size = read(reader, got.data(), got.size());
  close(reader);
  ASSERT_GE(size, 0);
  got.resize(static_cast<size_t>(size));
  EXPECT_TRUE(got == expected);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(TemporaryFiles(config.dir.path()), std::vector<std::string>{});
}

TEST(WholeFileTest, AFailedRunLeavesTheFileAsItWasOrAbsent) {
  const struct {
    const char* what;
    bool directory_as_corvane_dat;  // for the check, one of its findings
    size_t max_file_size;
  } failures[] = {
      {"corvane.dat a directory", true, 0},
      {"a file size limit", false, 200},
  };
  for (const auto& failure : failures) {
    for (const auto& mode : kModes) {
      if (failure.directory_as_corvane_dat && mode[0] == "--check") continue;
      for (const bool existed : {true, false}) {
        SCOPED_TRACE(std::string(failure.what) + ", " + mode[0] + " " + mode.back() +
                     (existed ? ", over a file" : ", as a new file"));
        OpenConfig config;
        testing::ManyEchoAreas(50).WriteTo(config.dir / "echos.dat");
        if (failure.directory_as_corvane_dat) {
          std::filesystem::remove(config.dir / "corvane.dat");
          std::filesystem::create_directory(config.dir / "corvane.dat");
        }
        const std::filesystem::path out = config.dir / "out";
        if (existed) {
          WriteFile(out, kOld);
          chmod(out.c_str(), 0640);
        }
        RunOptions options;
        options.max_file_size = failure.max_file_size;
        options.split_error_output = true;
        const auto result = RunPlux(config.dir.path(), To(mode, "out"), options);
        EXPECT_EQ(result.exit_code, mode[0] == "--check" ? 2 : 1) << result.error;
        EXPECT_TRUE(result.error.starts_with("plux: ")) << result.error;
        if (existed) {
          EXPECT_TRUE(ReadFile(out) == kOld);
          EXPECT_EQ(StatusOf(out).st_mode & 07777, 0640u);
        } else {
          EXPECT_FALSE(std::filesystem::exists(out));
        }
        EXPECT_EQ(TemporaryFiles(config.dir.path()), std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
}  // namespace plux
