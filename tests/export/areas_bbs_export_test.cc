#include "export/areas_bbs_export.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "support/config_builder.h"
#include "support/export_capture.h"
#include "support/record_file.h"

namespace plux {
namespace {

using namespace std::string_literals;
using testing::ConfigBytes;
using ::testing::ElementsAre;
using testing::ExportCapture;
using ::testing::HasSubstr;

// Both strings come back in the note at the head of the written file.
const ExportSource kSource{"plux 1.0.0", "/srv/fido"};

ConfigBytes SystemBytes(const std::string& origin, const std::string& sysop) {
  using namespace system_record;
  ConfigBytes bytes(kBytesRead);
  bytes.Text(kOriginLine, origin).Text(kSysopName, sysop);
  return bytes;
}

ConfigBytes AreaBytes(const std::string& name, const std::vector<std::string>& nodes,
                      const std::string& origin = "") {
  using namespace echo_record;
  ConfigBytes bytes(kSize);
  bytes.Text(kEchoName, name).Text(kOriginLine, origin).Word(kNodeCount, int(nodes.size()));
  for (size_t k = 0; k < nodes.size(); ++k) {
    // An empty string leaves its slot unset but still counts in kNodeCount, so a gap among the
    // nodes can be tested.
    if (!nodes[k].empty()) bytes.Address(NodeSlot(k), nodes[k]);
  }
  return bytes;
}

// The file written from the links, the system record and the areas.
std::string AreasBbs(const ConfigBytes& system, const std::vector<std::string>& links,
                     const std::vector<ConfigBytes>& areas) {
  ExportCapture capture;
  AreasBbsExport areas_bbs(capture.writer(), kSource);
  for (size_t i = 0; i < links.size(); ++i) {
    ConfigBytes link(link_record::kSize);
    link.Address(link_record::kNodeAddress, links[i]);
    areas_bbs.IndexLink(DecodeLink(i + 1, link.bytes()));
  }
  areas_bbs.OnSystem(SystemRecord(system.bytes(), system.size()));
  testing::RecordFile echo_records(areas);
  areas_bbs.OnRecordReader(ConfigFileId::kEchoAreas, echo_records);
  EchoArea area;
  for (size_t i = 0; i < areas.size(); ++i) {
    DecodeEchoArea(i + 1, areas[i].bytes(), area);
    areas_bbs.OnArea(area);
  }
  return capture.Text();
}

std::vector<std::string> Settings(const std::string& text) {
  std::vector<std::string> settings;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    // An empty line would count as a setting here, so a stray one fails the comparison.
    if (text[start] != ';') settings.push_back(text.substr(start, end - start));
  }
  return settings;
}

TEST(AreasBbsExportTest, OriginAndSysopThenEachAreaWithItsLinkedNodes) {
  // Net 25 is not net 250, so 2:25/0.0 finds no link. A repeated node keeps its first place, which
  // puts 2:250/123.1 before 2:250/0.0.
  const std::string text =
      AreasBbs(SystemBytes("The Lighthouse \xfa Dundee", "Ann J\x94rgensen"),
               {"2:250/0.0", "2:250/200.0", "2:250/123.1"},
               {AreaBytes("FIDO_SYSOP", {"2:250/0.0", "2:250/200.0"}, "The Lighthouse"),
                AreaBytes("SUPPORT", {"2:25/0.0", "", "2:250/123.1", "2:250/0.0", "2:250/123.1"}),
                AreaBytes("support", {"2:250/0.0"}), AreaBytes("LOCAL", {})});
  EXPECT_THAT(Settings(text),
              ElementsAre("The Lighthouse \xc2\xb7 Dundee ! Ann J\xc3\xb6rgensen",
                          "#FIDO_SYSOP FIDO_SYSOP 2:250/0.0 2:250/200.0",
                          "#SUPPORT SUPPORT 2:250/123.1 2:250/0.0", "#LOCAL LOCAL"));
  for (const char* note : {
           "; An AREAS.BBS area list.\n; Written by plux 1.0.0 from the Corvane Pro "
           "configuration in /srv/fido.\n",
           "; echos.dat:1: area FIDO_SYSOP: origin line \"The Lighthouse\" has no place in "
           "AREAS.BBS\n",
           "; echos.dat:2: area SUPPORT: node 2:25/0.0 has no record in links.dat; left out\n",
           "; echos.dat:2: area SUPPORT: node 2:250/123.1 is listed more than once; written "
           "once\n",
           "; echos.dat:3: area support: same name as record 2 (letter case ignored); left out\n",
       }) {
    EXPECT_THAT(text, HasSubstr(note));
  }
}

// A link record at one of the system's own addresses makes no node of it:
// a tosser would send the area's mail to itself.
TEST(AreasBbsExportTest, AnAddressOfThisSystemIsNoAreaNode) {
  ConfigBytes system = SystemBytes("Origin", "Ann");
  system.Address(system_record::kMainAddress, "2:250/123.0")
      .Address(system_record::kAkas.Entry(kNodeAddressSize, 0), "2:25/0.0");
  const std::string text =
      AreasBbs(system, {"2:250/0.0", "2:25/0.0", "2:250/123.0"},
               {AreaBytes("SUPPORT", {"2:250/123.0", "2:250/0.0", "2:25/0.0"})});
  EXPECT_THAT(Settings(text), ElementsAre("Origin ! Ann", "#SUPPORT SUPPORT 2:250/0.0"));
  for (const char* node : {"2:250/123.0", "2:25/0.0"}) {
    EXPECT_THAT(text, HasSubstr("; echos.dat:1: area SUPPORT: node "s + node +
                                " is an address of this system; left out\n"));
  }
}

TEST(AreasBbsExportTest, TheFirstLineHoldsWhatItCan) {
  const struct {
    std::string origin;
    std::string sysop;
    std::string line;
    std::string note;
  } cases[] = {
      // No blank begins or ends the line.
      {"", "", "!", ""},
      {"", "Ann", "! Ann", ""},
      {"  Hi  ", "Ann ", "Hi ! Ann", ""},
      {"Hi! There", "Ann", "Hi ! Ann", "origin line \"Hi! There\" has a \"!\""},
      {"A\x07", "Ann", "! Ann", "origin line \"A\xe2\x80\xa2\" has a control character"},
      {"A", "B\x0d", "A !", "sysop name \"B\xe2\x99\xaa\" has a control character"},
      // A ";" first would make the line a comment, and the first area's line
      // would be taken for it.
      {";Hi", "Ann", "! Ann", "origin line \";Hi\" begins with \";\", which would make"},
      {"  ; Hi", "Ann", "! Ann", "origin line \"  ; Hi\" begins with \";\""},
      {"Hi;", "Ann", "Hi; ! Ann", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = AreasBbs(SystemBytes(c.origin, c.sysop), {}, {});
    EXPECT_THAT(Settings(text), ElementsAre(c.line));
    if (!c.note.empty()) {
      EXPECT_THAT(text, HasSubstr("; corvane.dat:1: " + c.note));
    }
  }
}

}  // namespace
}  // namespace plux
