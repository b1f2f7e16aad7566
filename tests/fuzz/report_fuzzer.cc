// libFuzzer target: one input is a whole configuration; the complete report
// is run into memory twice, as a file gets it and as the screen draws it. Any
// crash or sanitizer report is a finding, and so is a byte on the drawn
// screen that a terminal would take as a control.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "console/console.h"
#include "console/report_target.h"
#include "fuzz/fuzz_input.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/terminal.h"
#include "report/report_run.h"
#include "support/screen_bytes.h"
#include "support/string_sink.h"
#include "support/typed_keys.h"

namespace {

using namespace plux;

const std::filesystem::path& WorkDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "plux-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    std::filesystem::create_directory(std::filesystem::path(pattern) / "MWORK");
    return std::filesystem::path(pattern);
  }();
  return dir;
}

// The Node 1 path names the conference file; keep it inside the work
// directory, so that no run reaches or creates files elsewhere.
void KeepNode1PathLocal(std::string& corvane) {
  const std::string_view field = std::string_view(corvane).substr(0, 81);
  if (field.find_first_of("/\\:.") != std::string_view::npos) corvane[0] = '\0';
}

template <typename Run>
void IgnoringFatalErrors(Run run) {
  try {
    run();
  } catch (const FatalError&) {
    // A fatal error is an allowed way for a run to end.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto files = fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!files[0].empty()) KeepNode1PathLocal(files[0]);
  const std::filesystem::path& dir = WorkDir();
  for (size_t i = 0; i < files.size(); ++i) {
    std::ofstream out(dir / fuzz::kFileNames[i], std::ios::binary | std::ios::trunc);
    out.write(files[i].data(), static_cast<std::streamsize>(files[i].size()));
  }
  const DosFileSystem dos_files(dir.string(), {});

  IgnoringFatalErrors([&] {
    auto report = ReportTarget::ForSink(std::make_unique<StringSink>());
    RunReport(*report, dos_files);
    report->Close();
  });

  Terminal terminal(-1, -1);
  StringSink screen_bytes;
  testing::TypedKeys keys;
  Console console(terminal, screen_bytes, keys, ScreenStyle{true, true, 25});
  IgnoringFatalErrors([&] {
    auto report = ReportTarget::Open("SCRN:", console, dos_files);
    RunReport(*report, dos_files);
    report->Close();
  });
  if (testing::FirstStrayControl(screen_bytes.bytes()) != std::string_view::npos) abort();
  return 0;
}
