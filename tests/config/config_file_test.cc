/*
 * Checks reading configuration files at byte offsets: text cut at a NUL, signed 16-bit words,
 * bytes beyond the end, and how missing, read-only or unusable files are opened. Tests write their
 * files into a temporary directory, open them through a DosFileSystem rooted there, and read raw
 * bytes with Read or a field with the ReadField helper. Where a failure must strike at an exact
 * step, a FaultyIo numbered by operation goes in below the file system. Fatal errors arrive as
 * exceptions and are told apart by their code.
 */
#include "config/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "config/read_field.h"
#include "config/word16.h"
#include "support/config_builder.h"
#include "support/faulty_io.h"
#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using testing::ConfigBytes;
using testing::FilesIn;
using testing::RaisesFatal;
using testing::TestDir;

// The field of `length` bytes at `offset`, after the NUL rule, as a string.
std::string ReadField(ConfigFile& file, uint64_t offset, size_t length) {
  // The result is copied into a string of its own, so it stays valid after this buffer is gone.
  std::string buffer(length, '\0');
  return std::string(plux::ReadField(file, offset, length, buffer.data()));
}

TEST(ReadFieldTest, NulRuleCutsOnlyFieldsLongerThanTwoBytes) {
  TestDir dir;
  ConfigBytes()
      .Text(0, "ABC\0XYZ"s)                                  // 0: text, NUL, more text
      .Text(100, "\0ABC"s)                                   // 100: NUL first
      .Text(200, std::string(81, 'x').replace(79, 2, "  "))  // 200: no NUL, blanks at the end
      .Word(300, 0)                                          // 300: two NUL bytes
      .Byte(310, 0)                                          // 310: one NUL byte
      .Resize(400)
      .WriteTo(dir / "test.dat");
  ConfigFile file("test.dat", FilesIn(dir.path()));
  // The same bytes read differently by length. At offset 2, three bytes are "C", NUL, "X", and the
  // NUL cuts them to "C"; at offset 300, two bytes are both NUL and both are kept, because a
  // two-byte field holds a number rather than text. Fields past the end follow the same rule, as
  // if the file went on in NULs.
  const struct {
    uint64_t offset;
    size_t length;
    std::string expected;
  } cases[] = {
      {0, 81, "ABC"},     {100, 81, ""},    {200, 81, std::string(79, 'x') + "  "},
      {300, 2, "\0\0"s},  {310, 1, "\0"s},  {0, 3, "ABC"},
      {2, 3, "C"},        {395, 41, ""},  // straddles the end: the bytes inside are NUL
      {1000, 81, ""},                     // wholly beyond the end
      {1000, 2, "\0\0"s}, {1000, 1, "\0"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadField(file, c.offset, c.length), c.expected) << c.offset << "+" << c.length;
  }
}

TEST(ReadFieldTest, FieldCutByTheEndOfTheFileKeepsTheBytesThatExist) {
  TestDir dir;
  ConfigBytes().Text(0, "0123456789").WriteTo(dir / "short.dat");
  ConfigFile file("short.dat", FilesIn(dir.path()));
  EXPECT_EQ(ReadField(file, 0, 41), "0123456789");
  // Ten bytes hold two whole records of 4; the 2 bytes left over are not counted.
  EXPECT_EQ(file.RecordCount(4), 2u);
}

TEST(ReadFieldTest, SixteenBitRuleIsLowByteFirstAndSigned) {
  // The value is low + 256 * high, less 65536 from 32768 up: 0xFF, 0x7F gives 255 + 127 * 256 =
  // 32767, and 0x00, 0x80 gives 32768, which wraps to -32768.
  const struct {
    unsigned char low, high;
    int value;
  } cases[] = {{0x00, 0x00, 0},      {0x7B, 0x00, 123}, {0xFF, 0x7F, 32767},
               {0x00, 0x80, -32768}, {0xFF, 0xFF, -1},  {0x00, 0x01, 256}};
  for (const auto& c : cases) EXPECT_EQ(DecodeWord(c.low, c.high), c.value) << c.value;
}

TEST(ConfigFileTest, ReadsAcrossItsWindowAndBeyondTheEnd) {
  TestDir dir;
  std::string bytes(200000, '\0');
  // 65536 leaves a remainder of 16 when divided by 26, so bytes taken from 65536 too far along
  // would show other letters and fail the comparison.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  testing::WriteFile(dir / "big.dat", bytes);
  ConfigFile file("big.dat", FilesIn(dir.path()));
  EXPECT_EQ(file.Length(), 200000u);
  // Reads of 20 bytes from 65530, 131070 and 196607 each cross a multiple of 65536. The one from
  // 199990 finds 10 bytes and needs 10 NULs, and the one from 12 goes back after reads near the
  // end.
  for (uint64_t offset : {0ul, 65530ul, 131070ul, 65536ul * 3 - 1, 199990ul, 12ul}) {
    // Filled with '?' so that a byte Read leaves untouched is not mistaken for a NUL it wrote.
    std::string got(20, '?');
    file.Read(offset, got.size(), got.data());
    std::string expected = bytes.substr(offset, 20);
    expected.resize(20, '\0');
    EXPECT_EQ(got, expected) << offset;
  }

  // A window that starts on the last byte holds that one byte.
  ConfigFile last("big.dat", FilesIn(dir.path()));
  std::string got(4, '?');
  last.Read(199999, got.size(), got.data());
  EXPECT_EQ(got, bytes.substr(199999) + "\0\0\0"s);
}

TEST(ConfigFileTest, FileThatShrinksWhileReadEndsInNuls) {
  TestDir dir;
  testing::WriteFile(dir / "echos.dat", std::string(200000, 'e'));
  // The 100th operation would fail: a read that kept asking for the bytes
  // that are gone ends the run instead of looping.
  testing::FaultyIo io(100, EIO);
  ConfigFile file("echos.dat", DosFileSystem(dir.path().string(), {}, io));
  // The cut comes after the open, when the file still had 200000 bytes, so a length taken at the
  // open would no longer hold.
  std::filesystem::resize_file(dir / "echos.dat", 10);
  std::string got(20, '?');
  EXPECT_NO_THROW(file.Read(0, got.size(), got.data()));
  EXPECT_EQ(got, std::string(10, 'e') + std::string(10, '\0'));
  EXPECT_FALSE(io.fired());
}

TEST(ConfigFileTest, MissingFileIsCreatedEmptyAndLeftBehind) {
  TestDir dir;
  {
    // The block ends this ConfigFile before the checks below, which look at what remains on disk
    // after it is gone.
    ConfigFile file("echos.dat", FilesIn(dir.path()));
    EXPECT_EQ(file.Length(), 0u);
    EXPECT_EQ(ReadField(file, 0, 81), "");
  }
  ASSERT_TRUE(std::filesystem::exists(dir / "echos.dat"));
  EXPECT_EQ(std::filesystem::file_size(dir / "echos.dat"), 0u);
}

TEST(ConfigFileTest, MissingFileCanBeLeftAbsent) {
  TestDir dir;
  ConfigBytes().Text(0, "AREA").WriteTo(dir / "links.dat");
  // The second name lacks its directory as well, which is a fatal error under the default mode but
  // counts as absent here.
  for (const char* name : {"echos.dat", "NODIR\\MCONF.DAT"}) {
    ConfigFile file(name, FilesIn(dir.path()), MissingFile::kLeaveAbsent);
    EXPECT_FALSE(file.exists()) << name;
    EXPECT_EQ(file.Length(), 0u);
    EXPECT_EQ(ReadField(file, 0, 81), "");
    // Close must also be accepted when no file was ever opened.
    file.Close();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "echos.dat"));
  ConfigFile present("links.dat", FilesIn(dir.path()), MissingFile::kLeaveAbsent);
  EXPECT_TRUE(present.exists());
  EXPECT_EQ(ReadField(present, 0, 81), "AREA");
}

TEST(ConfigFileTest, ExistingFileInOtherCaseIsReadNotDuplicated) {
  TestDir dir;
  ConfigBytes().Text(0, "Upper").WriteTo(dir / "CORVANE.DAT");
  ConfigFile file("corvane.dat", FilesIn(dir.path()));
  EXPECT_EQ(ReadField(file, 0, 81), "Upper");
  EXPECT_FALSE(std::filesystem::exists(dir / "corvane.dat"));
}

TEST(ConfigFileTest, ReadOnlyFileIsRead) {
  TestDir dir;
  ConfigBytes().Text(0, "kept").WriteTo(dir / "links.dat");
  // Mode 0444 denies writing even to the owner, so for an ordinary user an open that insisted on
  // write access would fail.
  chmod((dir / "links.dat").c_str(), 0444);
  ConfigFile file("links.dat", FilesIn(dir.path()));
  EXPECT_EQ(ReadField(file, 0, 10), "kept");
}

TEST(ConfigFileTest, FailuresEndTheRun) {
  TestDir dir;
  // A directory takes the file's name, so the path exists but cannot be opened as a file.
  std::filesystem::create_directory(dir / "echos.dat");
  const auto files = FilesIn(dir.path());
  EXPECT_TRUE(
      RaisesFatal([&] { ConfigFile("echos.dat", files); }, ErrorCode::kPathFileAccessError));
  EXPECT_TRUE(
      RaisesFatal([&] { ConfigFile("MWORK\\MCONF.DAT", files); }, ErrorCode::kPathNotFound));
  EXPECT_TRUE(RaisesFatal([&] { ConfigFile("a|b", files); }, ErrorCode::kBadFileName));

  // A read the system refuses: the first operation is the open, the second
  // the read.
  ConfigBytes().Text(0, "AREA").WriteTo(dir / "links.dat");
  testing::FaultyIo io(2, EPERM);
  ConfigFile links("links.dat", DosFileSystem(dir.path().string(), {}, io));
  try {
    ReadField(links, 0, 81);
    // Without this line a read that raised nothing would let the test pass.
    ADD_FAILURE() << "the read did not fail";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kDiskMediaError);
    ASSERT_TRUE(error.file().has_value());
    // The line gives the name as the caller wrote it, then the path on the host, then the system's
    // text for EPERM.
    EXPECT_EQ(error.file()->DiagnosticLine(),
              "plux: links.dat (" + (dir / "links.dat").string() + "): Operation not permitted");
  }
}

}  // namespace
}  // namespace plux
