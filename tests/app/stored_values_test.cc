// Values shown as they are stored, in every output: all 81 bytes of an echo
// area's name, and every word of an address in plain decimal, five digits
// and a sign included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "export/export_format.h"
#include "support/config_builder.h"
#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::ConfigBytes;
using testing::ConfigDir;
using testing::RunOptions;
using testing::RunPlux;

// Two areas whose names differ only in their 81st byte, each listing a node
// with five-digit words and one with a negative five-digit zone; both nodes
// are links without passwords; the system has a main address.
const std::string kFirst = std::string(80, 'N') + "A";
const std::string kSecond = std::string(80, 'N') + "B";
const std::vector<std::string> kAddresses = {"2:19999/1.0", "-29999:1/1.0", "3:1/10000.32767"};

void WriteConfiguration(const ConfigDir& config) {
  using namespace echo_record;
  ConfigBytes(system_record::kBytesRead)
      .Address(system_record::kMainAddress, "2:250/123.0")
      .WriteTo(config.dir / "corvane.dat");
  ConfigBytes echos;
  for (const std::string& name : {kFirst, kSecond}) {
    ConfigBytes area(kSize);
    area.Text(kEchoName, name).Word(kNodeCount, static_cast<int>(kAddresses.size()));
    for (size_t k = 0; k < kAddresses.size(); ++k) area.Address(NodeSlot(k), kAddresses[k]);
    echos.Append(area);
  }
  echos.WriteTo(config.dir / "echos.dat");
  ConfigBytes links;
  for (const std::string& address : kAddresses) {
    links.Append(ConfigBytes(link_record::kSize).Address(link_record::kNodeAddress, address));
  }
  links.WriteTo(config.dir / "links.dat");
  for (const char* name : {"forward.dat", "MWORK/MCONF.DAT"}) {
    testing::WriteFile(config.dir / name, "");
  }
}

TEST(StoredValuesTest, EveryOutputShowsAddressesAndNamesAsStored) {
  ConfigDir config;
  WriteConfiguration(config);
  RunOptions options;
  options.split_error_output = true;
  std::vector<std::vector<std::string>> modes = {{"-q", "-"}, {"-q", "--json"}, {"--check"}};
  for (const ExportFormatInfo& format : kExportFormats) {
    modes.push_back({"-q", "--export=" + std::string(format.name)});
  }
  for (const std::vector<std::string>& mode : modes) {
    const std::string& name = mode.back();
    const auto run = RunPlux(config.dir.path(), mode, options);
    EXPECT_EQ(run.exit_code, name == "--check" ? 1 : 0) << name << ": " << run.error;
    for (const std::string& address : kAddresses) {
      EXPECT_NE(run.output.find(address), std::string::npos) << name << " lacks " << address;
    }
    // The report shows the first 54 characters of a name; binkd lists no
    // areas; the others hold each name whole, the two being two areas.
    if (name == "-" || name == "--export=binkd") continue;
    for (const std::string& area : {kFirst, kSecond}) {
      EXPECT_NE(run.output.find(area), std::string::npos) << name << " lacks " << area;
    }
    EXPECT_EQ(run.output.find("same name as record"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace plux
