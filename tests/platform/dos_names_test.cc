#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::RaisesFatal;
using testing::TestDir;

TEST(DosNamesTest, NamingRules) {
  EXPECT_TRUE(RaisesFatal([] { CheckDosName(""); }, ErrorCode::kBadFileNameOrNumber));
  for (const char* bad : {"a*b", "a?b", "a\"b", "a+b", "a,b", "a;b", "a<b", "a=b", "a>b", "a[b",
                          "a]b", "a|b", "ab:c", ":x", "1:x", "a\tb",
                          "a\x1b"
                          "b",
                          "C:x:"}) {
    EXPECT_TRUE(RaisesFatal([&] { CheckDosName(bad); }, ErrorCode::kBadFileName)) << bad;
  }
  for (const char* good : {"REPORT.TXT", "c:\\fido\\out.txt", "a:x", "A:X", "z:x", "Z:X", "x y",
                           "\x82t\xe9.txt", "../a", "/home/ann/out.txt"}) {
    EXPECT_NO_THROW(CheckDosName(good)) << good;
  }
}

TEST(DosNamesTest, MatchesExistingNamesRegardlessOfCase) {
  TestDir dir;
  std::filesystem::create_directories(dir / "Fido" / "mwork");
  testing::WriteFile(dir / "Fido" / "mwork" / "mconf.dat", "");
  testing::WriteFile(dir / "CORVANE.DAT", "");
  testing::WriteFile(dir / "echos.dat", "");
  testing::WriteFile(dir / "ECHOS.DAT", "");
  testing::WriteFile(dir / "Links.dat", "");
  testing::WriteFile(dir / "LINKS.dat", "");
  const DosFileSystem files(dir.path().string(), {});
  const std::string base = dir.path().string();

  EXPECT_EQ(files.Resolve("corvane.dat"), base + "/CORVANE.DAT");
  // The exact name first, even where another spelling comes first in order.
  EXPECT_EQ(files.Resolve("ECHOS.DAT"), base + "/ECHOS.DAT");
  EXPECT_EQ(files.Resolve("echos.dat"), base + "/echos.dat");
  EXPECT_EQ(files.Resolve("links.DAT"), base + "/LINKS.dat");  // else the first in order
  EXPECT_EQ(files.Resolve("FIDO\\MWORK\\MCONF.DAT"), base + "/Fido/mwork/mconf.dat");
  EXPECT_EQ(files.Resolve("fido/Mwork/New.txt"), base + "/Fido/mwork/New.txt");  // kept as given
  EXPECT_EQ(files.Resolve("MISSING\\X.DAT"), base + "/MISSING/X.DAT");
  // An absolute path typed in upper case still reaches the real directory.
  std::string upper_base;
  for (char c : base) upper_base += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(files.Resolve(upper_base + "/CORVANE.DAT"), base + "/CORVANE.DAT");
  // So does one written the DOS way, from the root with backslashes.
  std::string dos_base = upper_base;
  std::replace(dos_base.begin(), dos_base.end(), '/', '\\');
  EXPECT_EQ(files.Resolve(dos_base + "\\CORVANE.DAT"), base + "/CORVANE.DAT");
}

TEST(DosNamesTest, DriveLettersMapToTheirRoots) {
  TestDir dir;
  std::filesystem::create_directories(dir / "bbs" / "MWORK");
  DosFileSystem::DriveRoots drives;
  drives['C' - 'A'] = dir.path().string() + "/";
  drives['Z' - 'A'] = dir.path().string() + "/bbs";
  const DosFileSystem files("/nonexistent", drives);
  const std::string base = dir.path().string();

  // Z is a drive letter as much as A, in either case.
  EXPECT_EQ(files.Resolve("Z:\\MWORK"), base + "/bbs/MWORK");
  EXPECT_EQ(files.Resolve("z:out.txt"), base + "/bbs/out.txt");
  EXPECT_EQ(files.DriveRoot('z'), base + "/bbs");

  EXPECT_EQ(files.Resolve("C:\\BBS\\MWORK\\MCONF.DAT"), base + "/bbs/MWORK/MCONF.DAT");
  EXPECT_EQ(files.Resolve("c:\\bbs\\"), base + "/bbs/");
  EXPECT_EQ(files.Resolve("C:OUT.TXT"), base + "/OUT.TXT");
  EXPECT_TRUE(RaisesFatal([&] { files.Resolve("D:\\BBS\\X"); }, ErrorCode::kPathNotFound));
  EXPECT_TRUE(RaisesFatal([&] { files.Resolve("D:/BBS/X"); }, ErrorCode::kPathNotFound));
  EXPECT_TRUE(RaisesFatal([&] { files.Resolve("D:X"); }, ErrorCode::kDeviceUnavailable));

  // Looking a name up without opening it does not end the run.
  EXPECT_EQ(files.TryResolve("c:\\bbs\\"), base + "/bbs/");
  EXPECT_EQ(files.TryResolve("D:\\BBS\\X"), std::nullopt);
  EXPECT_EQ(files.TryResolve("A|B"), std::nullopt);
  EXPECT_EQ(files.DriveRoot('c'), base + "/");
  EXPECT_EQ(files.DriveRoot('D'), std::nullopt);

  // As on DOS, ".." at the drive's root stays there; "." stays where it is.
  EXPECT_EQ(files.Resolve("C:\\..\\OUT.TXT"), base + "/OUT.TXT");
  EXPECT_EQ(files.Resolve("C:..\\..\\OUT.TXT"), base + "/OUT.TXT");
  EXPECT_EQ(files.Resolve("C:\\BBS\\..\\..\\..\\BBS\\.\\MWORK\\"), base + "/bbs/MWORK/");
  EXPECT_EQ(files.Resolve("C:\\BBS\\MWORK\\..\\.."), base + "/");
  // Without a drive, ".." is left to the file system: above the current
  // directory is allowed there.
  EXPECT_EQ(DosFileSystem("/base", {}).Resolve("..\\X"), "/base/../X");
}

}  // namespace
}  // namespace plux
