// A stand-in for the print spooler: an `lp` script first on PATH, so that no
// test ever reaches a real printer. LP_RECEIVED names a file it may write.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux::testing {

struct FakeSpooler {
  explicit FakeSpooler(const std::string& script_body) {
    std::filesystem::create_directory(bin.path() / "bin");
    WriteFile(bin / "bin/lp", "#!/bin/sh\n" + script_body + "\n");
    chmod((bin / "bin/lp").c_str(), 0755);
  }
  // The process id a script wrote as its first line (`echo $$ >
  // "$LP_RECEIVED"`), waited for up to ten seconds; 0 if none came.
  pid_t WaitForPid() const {
    for (int tries = 0; tries < 500; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      const std::string written = ReadFile(bin / "received");
      if (!written.empty() && written.back() == '\n') return std::stoi(written);
    }
    return 0;
  }
  Environment environment() const {
    return {{"PATH", (bin / "bin").string() + ":/usr/bin:/bin"},
            {"LP_RECEIVED", (bin / "received").string()}};
  }
  TestDir bin;
};

}  // namespace plux::testing
