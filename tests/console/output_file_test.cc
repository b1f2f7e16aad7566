// What an output file removes, seen through the Io seam: only a file the run
// made itself, never the name standard output was reached by.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "support/config_builder.h"
#include "support/faulty_io.h"
#include "support/in_process_run.h"
#include "support/test_dir.h"

namespace plux {
namespace {

using testing::TestDir;

// Passes every operation to the system but unlink, which it notes and does
// not do: a test whose code went wrong must not remove /dev/stdout.
class UnlinkNotingIo : public testing::FaultyIo {
 public:
  UnlinkNotingIo() : FaultyIo(0, 0) {}
  int Unlink(const std::string& path) override {
    unlinked.push_back(path);
    return 0;
  }
  std::vector<std::string> unlinked;
};

TEST(OutputFileTest, StandardOutputRefusedAsAConfigurationFileRemovesNothing) {
  // echos.dat a link to /dev/null, and plux - > /dev/null: refused, since
  // standard output is the file echos.dat reaches.
  TestDir dir;
  std::filesystem::create_directory(dir / "MWORK");
  testing::WriteFile(dir / "corvane.dat", "");
  std::filesystem::create_symlink("/dev/null", dir / "echos.dat");
  for (const char* target : {"-", "/dev/stdout", "CON"}) {
    UnlinkNotingIo io;
    Options options;
    options.command_tail = target;
    const testing::InProcessResult run =
        testing::RunInProcess(dir.path(), io, options, "/dev/null");
    EXPECT_EQ(run.status, 1) << target;
    EXPECT_NE(run.console.find("is the configuration file echos.dat"), std::string::npos)
        << target << ": " << run.console;
    EXPECT_EQ(io.unlinked, std::vector<std::string>{}) << target;
  }
  // Whereas the files the run made for the JSON document go again when the
  // name turns out to be corvane.dat's: the file under that name, and the
  // temporary one beside it.
  TestDir empty;
  std::filesystem::create_directory(empty / "MWORK");
  UnlinkNotingIo io;
  Options options;
  options.json = true;
  options.command_tail = "corvane.dat";
  EXPECT_EQ(testing::RunInProcess(empty.path(), io, options).status, 1);
  std::vector<std::string> names;
  for (const std::string& path : io.unlinked) {
    EXPECT_EQ(std::filesystem::canonical(std::filesystem::path(path).parent_path()),
              std::filesystem::canonical(empty.path()))
        << path;
    names.push_back(std::filesystem::path(path).filename().string());
  }
  ASSERT_EQ(names.size(), 2u);
  EXPECT_TRUE(names[0].starts_with(".plux-")) << names[0];
  EXPECT_EQ(names[1], "corvane.dat");
}

}  // namespace
}  // namespace plux
