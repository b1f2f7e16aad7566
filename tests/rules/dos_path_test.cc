#include "rules/dos_path.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/test_dir.h"

namespace plux {
namespace {

using testing::TestDir;

DosFileSystem Files(const std::string& base, const std::string& drive_c) {
  DosFileSystem::DriveRoots drives;
  if (!drive_c.empty()) drives[2] = drive_c;
  return DosFileSystem(base, std::move(drives));
}

TEST(DosPathTest, EachPathThatCannotBeMappedSaysWhy) {
  TestDir dir;
  const DosFileSystem files = Files(dir.path().string(), (dir / "c").string());
  const struct {
    std::string dos;
    PathFault fault;
    char drive;
  } cases[] = {
      {"", PathFault::kNotSet, 0},
      {"D:\\FD\\IN\\", PathFault::kUnmappedDrive, 'D'},
      {"d:IN", PathFault::kUnmappedDrive, 'D'},
      // A path from the root of no drive has no directory to stand for it:
      // the Linux root is none of the PC's.
      {"\\FD\\IN\\", PathFault::kRootedWithoutDrive, 0},
      {"\\ETC\\", PathFault::kRootedWithoutDrive, 0},
      {"\\\\SERVER\\SHARE\\", PathFault::kRootedWithoutDrive, 0},
      {"/etc", PathFault::kRootedWithoutDrive, 0},
      {"BAD|NAME", PathFault::kBadDosName, 0},
      {"C:\\A:B", PathFault::kBadDosName, 0},
      {"C:\\FD\\IN\\", PathFault::kNone, 0},
      {"FD\\IN", PathFault::kNone, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dos);
    const MappedPath mapped = MapDosPath(c.dos, files);
    EXPECT_EQ(mapped.fault, c.fault);
    EXPECT_EQ(mapped.drive, c.drive);
    EXPECT_EQ(mapped.path.empty(), c.fault != PathFault::kNone);
  }
}

TEST(DosPathTest, ANameThatIsNoUtf8IsSaidButKept) {
  TestDir dir;
  std::filesystem::create_directory(dir / "c");
  std::filesystem::create_directory(dir / "c" / "\x94");
  const MappedPath mapped = MapDosPath("C:\\\x94", Files(".", (dir / "c").string()));
  EXPECT_EQ(mapped.fault, PathFault::kNotUtf8);
  EXPECT_EQ(mapped.path, (dir / "c").string() + "/\x94");
}

TEST(DosPathTest, AbsolutePathsKeepWhatTheKernelResolves) {
  const struct {
    std::string mapped;
    std::string directory;
    std::string absolute;
  } cases[] = {
      {"./FD/IN/", "/srv/fido", "/srv/fido/FD/IN"},
      {"./", "/srv/fido", "/srv/fido"},
      {"/", "/srv/fido", "/"},
      {"/srv/c/", "/", "/srv/c"},
      {"./FD", "/", "/FD"},
      {"./../x", "/srv/fido", "/srv/fido/../x"},
      {"/srv/link/../FD", "/", "/srv/link/../FD"},
      // No path relative to a directory that could not be named.
      {"./FD", "", ""},
      {"/srv/FD/", "", "/srv/FD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mapped + " in " + c.directory);
    EXPECT_EQ(AbsolutePath(c.mapped, c.directory), c.absolute);
  }
}

TEST(DosPathTest, ADriveThroughASymbolicLinkAndDotDotIsWhereTheKernelFindsIt) {
  // PLUX_DRIVE_C=dir/link/.. is the parent of the link's target, "real".
  TestDir dir;
  std::filesystem::create_directories(dir / "real" / "sub");
  std::filesystem::create_directories(dir / "real" / "FD");
  std::filesystem::create_directory_symlink(dir / "real" / "sub", dir / "link");
  const DosFileSystem files = Files(".", (dir / "link" / "..").string());
  const MappedPath mapped = MapDosPath("C:\\FD\\", files);
  ASSERT_EQ(mapped.fault, PathFault::kNone);
  const std::string path = AbsolutePath(mapped.path, "/");
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0) << path;
  EXPECT_TRUE(S_ISDIR(info.st_mode)) << path;
}

}  // namespace
}  // namespace plux
