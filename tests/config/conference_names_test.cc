#include "config/conference_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/config_file.h"
#include "config/file_names.h"
#include "support/config_builder.h"
#include "support/report_capture.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using testing::ConfigBytes;
using testing::FilesIn;
using testing::RaisesFatal;
using testing::TestDir;

// The names of the conference file below `node1_path`, opened as the walk
// opens it (a missing file in an existing directory created empty).
ConferenceNames LoadConferenceNames(std::string_view node1_path, const DosFileSystem& files) {
  ConfigFile file(ConferenceFileName(node1_path), files);
  ConferenceNames names;
  ReadConferenceNames(file, names);
  return names;
}

// A conference file with names for records 1 to `names.size()`.
ConfigBytes ConferenceFile(const std::vector<std::string>& names) {
  ConfigBytes file;
  for (const std::string& name : names) {
    ConfigBytes record(conference_record::kSize);
    // The 20 bytes before the name are \x01, not NUL, so a name read from too low an offset would
    // show them.
    record.Text(0, std::string(20, '\x01')).Text(conference_record::kName.offset, name);
    file.Append(record);
  }
  return file;
}

TEST(ConferenceNamesTest, NamesByRecordNumber) {
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  ConferenceFile({"General", std::string(41, 'L'), "", "Trailing  ", "A\0B"s})
      .WriteTo(dir / "MWORK" / "MCONF.DAT");
  const ConferenceNames names = LoadConferenceNames("", FilesIn(dir.path()));
  EXPECT_EQ(names.Lookup(0), "");
  EXPECT_EQ(names.Lookup(1), "General");
  EXPECT_EQ(names.Lookup(2), std::string(41, 'L'));  // a field without NUL: all 41 bytes
  EXPECT_EQ(names.Lookup(3), "");
  EXPECT_EQ(names.Lookup(4), "Trailing  ");
  EXPECT_EQ(names.Lookup(5), "A");
  EXPECT_EQ(names.Lookup(6), "");
  EXPECT_EQ(names.Lookup(-1), "");
  EXPECT_EQ(names.Lookup(10000), "");
  EXPECT_EQ(names.Lookup(32767), "");
}

TEST(ConferenceNamesTest, OnlyCompleteRecordsGiveNames) {
  // A size that is not a multiple of 256 leaves a partial record, which gives no name: 300 bytes
  // count as one record. At 255 bytes the whole first name is present, yet the record is one byte
  // short and Lookup(1) stays empty.
  const struct {
    size_t file_size;
    int names;
  } cases[] = {{255, 0}, {256, 1}, {300, 1}, {511, 1}, {512, 2}};
  for (const auto& c : cases) {
    TestDir dir;
    std::filesystem::create_directory(dir / "MWORK");
    ConferenceFile({"One", "Two"}).Resize(c.file_size).WriteTo(dir / "MWORK" / "MCONF.DAT");
    const ConferenceNames names = LoadConferenceNames("", FilesIn(dir.path()));
    EXPECT_EQ(names.Lookup(1), c.names >= 1 ? "One" : "") << c.file_size;
    EXPECT_EQ(names.Lookup(2), c.names >= 2 ? "Two" : "") << c.file_size;
  }
}

// Numbers 1 to 9999 have names; 0 is no conference, and a name given it, as
// one given to a number past the table, is not kept.
TEST(ConferenceNamesTest, OnlyNumbersOneTo9999HoldAName) {
  ConferenceNames names;
  for (const int number : {-1, 0, 1, 9999, 10000}) names.Set(number, "N");
  EXPECT_EQ(names.Lookup(-1), "");
  EXPECT_EQ(names.Lookup(0), "");
  EXPECT_EQ(names.Lookup(1), "N");
  EXPECT_EQ(names.Lookup(9999), "N");
  EXPECT_EQ(names.Lookup(10000), "");
}

TEST(ConferenceNamesTest, RecordsPastTheTableAreNotRead) {
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  // Record n starts at 256 * (n - 1), so "Last" lies in record 9999 and "Over" in record 10000.
  // The file holds both in full; it is the table's limit, not the end of the file, that leaves
  // 10000 empty.
  ConfigBytes file(conference_record::kSize * 10001);
  file.Text(conference_record::kSize * 9998 + 20, "Last")
      .Text(conference_record::kSize * 9999 + 20, "Over");
  file.WriteTo(dir / "MWORK" / "MCONF.DAT");
  const ConferenceNames names = LoadConferenceNames("", FilesIn(dir.path()));
  EXPECT_EQ(names.Lookup(9999), "Last");
  EXPECT_EQ(names.Lookup(10000), "");
}

TEST(ConferenceNamesTest, FileNameIsTheNode1PathJoinedAsIs) {
  EXPECT_EQ(ConferenceFileName("C:\\BBS\\"), "C:\\BBS\\MWORK\\MCONF.DAT");
  // No backslash is added between the parts, so a path without one at its end runs into the
  // directory name.
  EXPECT_EQ(ConferenceFileName("C:\\BBS"), "C:\\BBSMWORK\\MCONF.DAT");
  EXPECT_EQ(ConferenceFileName(""), "MWORK\\MCONF.DAT");

  TestDir dir;
  std::filesystem::create_directories(dir / "bbs" / "mwork");
  // The names on disk are in lower case while the path asked for is in upper case, so the load
  // must match them without regard to case.
  ConferenceFile({"Drive C"}).WriteTo(dir / "bbs" / "mwork" / "mconf.dat");
  DosFileSystem::DriveRoots drives;
  // Drive roots are indexed from A, which puts drive C in slot 2.
  drives['C' - 'A'] = dir.path().string();
  const DosFileSystem files("/nonexistent", drives);
  EXPECT_EQ(LoadConferenceNames("C:\\BBS\\", files).Lookup(1), "Drive C");
  EXPECT_TRUE(
      RaisesFatal([&] { LoadConferenceNames("C:\\BBS", files); }, ErrorCode::kPathNotFound));
}

TEST(ConferenceNamesTest, MissingFileCreatedMissingDirectoryFatal) {
  TestDir dir;
  EXPECT_TRUE(
      RaisesFatal([&] { LoadConferenceNames("", FilesIn(dir.path())); }, ErrorCode::kPathNotFound));
  std::filesystem::create_directory(dir / "MWORK");
  EXPECT_EQ(LoadConferenceNames("", FilesIn(dir.path())).Lookup(1), "");
  EXPECT_TRUE(std::filesystem::exists(dir / "MWORK" / "MCONF.DAT"));
}

}  // namespace
}  // namespace plux
