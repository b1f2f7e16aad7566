#include "json/json_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "platform/fd_sink.h"
#include "support/config_builder.h"
#include "support/json_document.h"
#include "support/string_sink.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using namespace std::string_literals;
using testing::ConfigBytes;
using testing::TestDir;

// The document of the configuration files written into `dir`.
std::string Document(const TestDir& dir) { return testing::JsonDocumentIn(dir.path()); }

// The rest of the line after the first `"key": `.
std::string ValueOf(const std::string& document, const std::string& key) {
  const std::string start = "\"" + key + "\": ";
  const size_t at = document.find(start);
  if (at == std::string::npos) return "(no " + key + ")";
  const size_t from = at + start.size();
  return document.substr(from, document.find('\n', from) - from);
}

TEST(JsonExportTest, TextBytesAndTheirJsonForms) {
  const struct {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"a\x00z"s, R"("a")"},              // cut at the first NUL
      {"a\x01z", R"("a\u0001z")"},        // a control: \u00XX
      {"a\x1bz", R"("a\u001bz")"},        // ESC never reaches a terminal raw
      {"a\x22z", R"("a\"z")"},            // the quote
      {"a\x5cz", R"("a\\z")"},            // the backslash
      {"a\x7fz", R"("a\u007fz")"},        // DEL is escaped too
      {"a\x80z", "\"a\xc3\x87z\""},       // C cedilla, U+00C7
      {"a\x9bz", "\"a\xc2\xa2z\""},       // cent sign, U+00A2
      {"a\xe1z", "\"a\xc3\x9fz\""},       // sharp s, U+00DF
      {"a\xffz", "\"a\xc2\xa0z\""},       // no-break space, U+00A0
      {"\t\n\r\b\f", R"("\t\n\r\b\f")"},  // the short escapes
      // A field full to its end: all 81 bytes, none cut for the report's width.
      {std::string(80, 'x') + "y", "\"" + std::string(80, 'x') + "y\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    TestDir dir;
    ConfigBytes(system_record::kBytesRead)
        .Text(system_record::kSysopName, c.bytes)
        .WriteTo(dir / "corvane.dat");
    EXPECT_EQ(ValueOf(Document(dir), "sysop_name"), c.json + ",");
  }
}

TEST(JsonExportTest, PasswordsAreCutAtTheirFirstNul) {
  TestDir dir;
  ConfigBytes(link_record::kSize)
      .Text(link_record::kAreafixPassword, "SECRET\0TAIL"s)
      .Text(link_record::kPktPassword, std::string(9, 'P'))
      .WriteTo(dir / "links.dat");
  const std::string document = Document(dir);
  EXPECT_EQ(ValueOf(document, "areafix_password"), R"("SECRET",)");
  EXPECT_EQ(ValueOf(document, "pkt_password"), R"("PPPPPPPPP",)");  // all 9 bytes
}

TEST(JsonExportTest, CodesOutsideTheirTablesHaveNullNames) {
  TestDir dir;
  ConfigBytes(link_record::kSize)
      .Byte(link_record::kArchiveType, 5)
      .Byte(link_record::kRoutingFlag, 4)
      .Text(link_record::kGroupFlags, "\x05\x00\x00\xfc"s)  // bits 26 to 31: no letters
      .WriteTo(dir / "links.dat");
  ConfigBytes(uplink_record::kSize).Byte(uplink_record::kGroup, 191).WriteTo(dir / "forward.dat");
  const std::string document = Document(dir);
  EXPECT_NE(document.find(R"("archive": {
        "name": null,
        "code": 5
      },)"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find(R"("routing": {
        "name": null,
        "code": 4
      },)"),
            std::string::npos);
  EXPECT_NE(document.find(R"("groups": [
        "A",
        "C"
      ])"),
            std::string::npos);
  EXPECT_EQ(ValueOf(document, "group"), "null,");  // the uplink's
}

TEST(JsonExportTest, GroupLettersUpToTheLastByteCode) {
  const struct {
    unsigned char group;
    std::string json;
  } cases[] = {
      {0, R"("A",)"},         {26, R"("[",)"}, {62, R"("\u007f",)"},  // code 127
      {190, "\"\xc2\xa0\","},                                         // code 255
      {191, "null,"},  // no character: a damaged group byte
      {255, "null,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    TestDir dir;
    ConfigBytes(echo_record::kSize).Byte(echo_record::kGroup, c.group).WriteTo(dir / "echos.dat");
    EXPECT_EQ(ValueOf(Document(dir), "group"), c.json);
  }
}

TEST(JsonExportTest, NodesAreTheSetSlotsWithinTheStoredCount) {
  TestDir dir;
  ConfigBytes area(echo_record::kSize);
  area.Word(echo_record::kNodeCount, 3)
      .Address(echo_record::NodeSlot(0), "2:250/1.0")
      .Address(echo_record::NodeSlot(2), "-1:-32768/32767.-2")
      .Address(echo_record::NodeSlot(3), "2:250/4.0");  // beyond the count
  ConfigBytes(area)
      .Append(ConfigBytes(echo_record::kSize).Word(echo_record::kNodeCount, -5))
      .WriteTo(dir / "echos.dat");
  const std::string document = Document(dir);
  EXPECT_NE(document.find(R"("nodes": [
        "2:250/1.0",
        "-1:-32768/32767.-2"
      ]
    },)"),
            std::string::npos)
      << document;
  EXPECT_NE(document.find(R"("record": 2,)"), std::string::npos);
  EXPECT_NE(document.find(R"("nodes": []
    })"),
            std::string::npos);
}

TEST(JsonExportTest, PathsAsStoredAndAsMapped) {
  TestDir dir;
  std::filesystem::create_directories(dir / "MWORK");
  std::filesystem::create_directories(dir / "c" / "Fido" / "MWORK");
  using namespace system_record;
  ConfigBytes(kBytesRead)
      .Text(kNode1Path, "C:\\FIDO\\")          // an existing directory, other letter case
      .Text(kNetMailDirectory, "D:\\MAIL\\")   // a drive without a root
      .Text(kInEchoDirectory, "C:\\..\\IN\\")  // ".." stays at the drive's root
      .Text(kOutEchoDirectory, "OUT|BOUND")    // breaks the naming rules
      .Text(kBadEchoDirectory, "E:\\")         // a drive whose directory has a UTF-8 name
      .Text(kLogFileName, ".\\")               // this directory, as it is
      .Text(kEchoListFileName, "\\ETC\\X.NA")  // the root of no drive: none here
      .WriteTo(dir / "corvane.dat");
  std::filesystem::create_directories(dir / "d\xc3\xb6s");
  DosFileSystem::DriveRoots drives;
  drives['C' - 'A'] = (dir / "c").string();
  drives['E' - 'A'] = (dir / "d\xc3\xb6s").string();
  auto sink = std::make_unique<StringSink>();
  const StringSink& bytes = *sink;
  OutputFile output(std::move(sink));
  ExportJson(output, DosFileSystem(dir.path().string(), drives), false);
  output.Close();
  const std::string& document = bytes.bytes();
  const std::string c = (dir / "c").string();
  EXPECT_NE(
      document.find("\"node1_path\": {\n      \"dos\": \"C:\\\\FIDO\\\\\",\n      \"linux\": \"" +
                    c + "/Fido/\""),
      std::string::npos)
      << document;
  EXPECT_NE(document.find("\"dos\": \"D:\\\\MAIL\\\\\",\n      \"linux\": null"),
            std::string::npos);
  EXPECT_NE(document.find("\"linux\": \"" + c + "/IN/\""), std::string::npos);
  EXPECT_NE(document.find("\"dos\": \"OUT|BOUND\",\n      \"linux\": null"), std::string::npos);
  EXPECT_NE(document.find("\"dos\": \"\\\\ETC\\\\X.NA\",\n      \"linux\": null"),
            std::string::npos)
      << document;
  // Linux names are UTF-8 already: not decoded again as the PC's bytes.
  EXPECT_NE(document.find("\"linux\": \"" + dir.path().string() + "/d\xc3\xb6s/\""),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("\"dos\": \".\\\\\",\n      \"linux\": \"" + dir.path().string() + "/\""),
            std::string::npos);
}

// An empty Node 1 path is the directory the run reads the conference file
// in, not a path that cannot be mapped; the other paths not set have none.
TEST(JsonExportTest, AnEmptyNode1PathIsTheCurrentDirectory) {
  TestDir dir;
  std::filesystem::create_directories(dir / "MWORK");
  ConfigBytes(256).Text(20, "Sysops").WriteTo(dir / "MWORK" / "MCONF.DAT");
  ConfigBytes(system_record::kBytesRead).WriteTo(dir / "corvane.dat");
  const std::string document = Document(dir);
  EXPECT_NE(document.find("\"node1_path\": {\n      \"dos\": \"\",\n      \"linux\": \"" +
                          dir.path().string() + "/\""),
            std::string::npos)
      << document;
  EXPECT_NE(document.find("\"1\": \"Sysops\""), std::string::npos);  // read there
  EXPECT_NE(document.find("\"netmail_directory\": {\n      \"dos\": \"\",\n      \"linux\": null"),
            std::string::npos);
}

}  // namespace
}  // namespace plux
