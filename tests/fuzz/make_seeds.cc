// Writes the fuzzer's seed corpus: a few small configurations built from
// readable values, each one file in the fuzz input format.
//
//   plux_fuzz_seeds DIR
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "support/config_builder.h"

namespace {

using plux::testing::ConfigBytes;

void WriteSeed(const std::filesystem::path& path, const std::array<std::string, 5>& files) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string input = plux::fuzz::JoinInput(files);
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

  ConfigBytes corvane(1351);
  corvane.Text(648, "Ann Example")
      .Text(567, "Origin \x1b[2J\x07")
      .Byte(729, 1)
      .Address(731, "2:250/123.0");
  for (int k = 0; k < 25; k += 3)
    corvane.Address(1151 + 8 * k, "2:250/" + std::to_string(k) + ".1");
  ConfigBytes conferences(256 * 3);
  conferences.Text(20, "General").Text(256 + 20, std::string(41, 'N'));
  ConfigBytes echo(976);
  echo.Word(0, 2)
      .Word(2, 101)
      .Byte(4, 190)
      .Text(6, "AREA\x1d\x1e\t")
      .Address(168, "-1:-32768/32767.0");
  for (int k = 0; k < 100; ++k) echo.Address(176 + 8 * k, "2:250/" + std::to_string(k) + ".0");
  ConfigBytes echos = ConfigBytes(echo).Append(ConfigBytes(976).Word(2, -1).Byte(4, 255));
  ConfigBytes links(64 * 2);
  links.Address(0, "2:250/1.0")
      .Text(16, "PW\x1b")
      .Text(56, "\xFF\x00\x00\x03")
      .Byte(60, 4)
      .Byte(62, 3);
  ConfigBytes uplinks(130 * 2);
  uplinks.Address(0, "2:250/0.0").Text(16, "C:\\X.NA").Byte(128, 191);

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
  return 0;
}
