// A stand-in for the print spooler: an `lp` script first on PATH, so that no
// test ever reaches a real printer. LP_RECEIVED names a file it may write.
#pragma once

#include <sys/stat.h>

#include <string>

#include "support/run_plux.h"
#include "support/test_dir.h"

namespace plux::testing {

struct FakeSpooler {
  explicit FakeSpooler(const std::string& script_body) {
    std::filesystem::create_directory(bin.path() / "bin");
    WriteFile(bin / "bin/lp", "#!/bin/sh\n" + script_body + "\n");
    chmod((bin / "bin/lp").c_str(), 0755);
  }
  Environment environment() const {
    return {{"PATH", (bin / "bin").string() + ":/usr/bin:/bin"},
            {"LP_RECEIVED", (bin / "received").string()}};
  }
  TestDir bin;
};

}  // namespace plux::testing
