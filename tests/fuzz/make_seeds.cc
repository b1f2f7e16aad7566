// Writes the fuzzer's seed corpus: a few small configurations built from
// readable values, each one file in the fuzz input format.
//
//   plux_fuzz_seeds DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "config/conference_names.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "fuzz/fuzz_input.h"
#include "support/config_builder.h"

namespace {

using plux::testing::ConfigBytes;

void WriteSeed(const std::filesystem::path& path, const std::array<std::string, 5>& files,
               std::string_view keys = {}) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string input = plux::fuzz::JoinInput(files, keys);
  out.write(input.data(), static_cast<std::streamsize>(input.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: plux_fuzz_seeds DIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  using namespace plux;
  ConfigBytes corvane(system_record::kBytesRead);
  corvane.Text(system_record::kSysopName, "Ann Example")
      .Text(system_record::kOriginLine, "Origin \x1b[2J\x07")
      .Byte(system_record::kMailerType, 1)
      .Address(system_record::kMainAddress, "2:250/123.0");
  for (size_t k = 0; k < system_record::kAkaCount; k += 3)
    corvane.Address(system_record::Aka(k), "2:250/" + std::to_string(k) + ".1");
  ConfigBytes conferences(conference_record::kSize * 3);
  conferences.Text(conference_record::kName, "General")
      .Text(conference_record::kSize + conference_record::kName.offset, std::string(41, 'N'));
  ConfigBytes echo(echo_record::kSize);
  echo.Word(echo_record::kConference, 2)
      .Word(echo_record::kNodeCount, 101)
      .Byte(echo_record::kGroup, 190)
      .Text(echo_record::kEchoName, "AREA\x1d\x1e\t")
      .Address(echo_record::kSeenBy, "-1:-32768/32767.0");
  for (size_t k = 0; k < echo_record::kSlotCount; ++k)
    echo.Address(echo_record::NodeSlot(k), "2:250/" + std::to_string(k) + ".0");
  ConfigBytes echos = ConfigBytes(echo).Append(ConfigBytes(echo_record::kSize)
                                                   .Word(echo_record::kNodeCount, -1)
                                                   .Byte(echo_record::kGroup, 255));
  ConfigBytes links(link_record::kSize * 2);
  links.Address(link_record::kNodeAddress, "2:250/1.0")
      .Text(link_record::kAreafixPassword, "PW\x1b")
      .Text(link_record::kGroupFlags, std::string("\xFF\x00\x00\x03", 4))
      .Byte(link_record::kArchiveType, 4)
      .Byte(link_record::kRoutingFlag, 3);
  ConfigBytes uplinks(uplink_record::kSize * 2);
  uplinks.Address(uplink_record::kUplinkAddress, "2:250/0.0")
      .Text(uplink_record::kEchoList, "C:\\X.NA")
      .Byte(uplink_record::kGroup, 191);

  WriteSeed(dir / "empty", {});
  WriteSeed(dir / "full",
            {corvane.bytes(), conferences.bytes(), echos.bytes(), links.bytes(), uplinks.bytes()});
  WriteSeed(dir / "short", {corvane.bytes().substr(0, 700), conferences.bytes().substr(0, 300),
                            echos.bytes().substr(0, 1000), links.bytes().substr(0, 63),
                            uplinks.bytes().substr(0, 131)});
  // Names that climb above the drive's root, and a report target that is
  // the conference file below the Node 1 path.
  ConfigBytes climbing(corvane);
  climbing.Text(0, "C:\\..\\BBS\\..\\..\\").Text(405, "C:\\..\\..\\OUT.TXT");
  WriteSeed(dir / "climbing", {climbing.bytes(), conferences.bytes(), "", "", ""});
  ConfigBytes onto_input(corvane);
  onto_input.Text(0, "C:\\").Text(405, "c:\\mwork\\mconf.dat");
  WriteSeed(dir / "onto-input", {onto_input.bytes(), conferences.bytes(), "", "", ""});
  // A Node 1 path that breaks the naming rules with escape sequences, so
  // that the line naming the file has them to show; and a name typed at the
  // prompt with cursor keys, backspaces and a function key amid it.
  ConfigBytes escaping(corvane);
  escaping.Text(0, "C:\\\x1b]0;T\x07\x1b[2J\x9b\\");
  WriteSeed(dir / "escaping", {escaping.bytes(), "", "", "", ""},
            "ou\x1b[Ax\x7ft\x1bOP.\x1b[15~txt\r\n");
  // An escape sequence at the prompt that does not end.
  WriteSeed(dir / "endless-key", {"", "", "", "", ""}, "\x1b[" + std::string(5000, '0'));
  return 0;
}
