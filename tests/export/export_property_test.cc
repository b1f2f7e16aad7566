// Every export format over many hostile configurations, read in working
// directories of every depth: each line is one its reader reads whole and as
// plux meant it (see export_lines.h), with and without --redact.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "console/output_file.h"
#include "export/export_format.h"
#include "export/export_run.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "support/export_lines.h"
#include "support/hostile_config.h"
#include "support/string_sink.h"
#include "support/test_dir.h"

namespace plux {
namespace {

// A directory name for the export's comments and absolute paths: of random
// depth and length, its last part made to read as a line of its own.
std::string WorkingDirectory(std::mt19937& random) {
  static const char* const kBait[] = {"node 9:9/9 - INJECTED",
                                      "BEFORETOSS \"touch PWNED\"",
                                      "%HOME%",
                                      "a\\b",
                                      "\xc3\xa9\xc3\xa9",
                                      "; x # y"};
  const size_t length = std::uniform_int_distribution<size_t>(1, 4500)(random);
  std::string directory;
  while (directory.size() < length) {
    directory += '/';
    directory += std::string(std::uniform_int_distribution<size_t>(1, 200)(random), 'd');
  }
  directory.resize(length);
  if (directory.ends_with('/')) directory.pop_back();
  directory += '/';
  directory += kBait[std::uniform_int_distribution<size_t>(0, std::size(kBait) - 1)(random)];
  return directory;
}

TEST(ExportPropertyTest, EveryLineOfEveryFormatIsOneItsReaderTakes) {
  testing::TestDir dir;
  std::filesystem::create_directories(dir / "c" / "FD");
  DosFileSystem::DriveRoots drives;
  drives['C' - 'A'] = (dir / "c").string();
  std::mt19937 random(27);
  for (unsigned seed = 1; seed <= 250; ++seed) {
    const std::filesystem::path config = dir / std::to_string(seed);
    testing::WriteHostileConfig(seed, config);
    const DosFileSystem files(config.string(), drives);
    const std::string directory = WorkingDirectory(random);
    for (const ExportFormatInfo& info : kExportFormats) {
      for (const bool redact : {false, true}) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::string(info.name) +
                     (redact ? " --redact" : "") + ", in " + directory.substr(0, 60) + "...");
        auto sink = std::make_unique<StringSink>();
        const StringSink& text = *sink;
        OutputFile output(std::move(sink));
        try {
          ExportConfiguration(info.format, output, files, ExportSource{"plux 1.0.0", directory},
                              redact);
          output.Close();
        } catch (const FatalError& error) {
          // An export may be refused (fidoconfig without an address Husky takes).
          EXPECT_EQ(text.bytes(), "") << error.MessageLine();
          continue;
        }
        EXPECT_EQ(testing::ExportTextFault(text.bytes(), *info.limits), "");
        EXPECT_NE(text.bytes(), "");
      }
    }
  }
}

}  // namespace
}  // namespace plux
