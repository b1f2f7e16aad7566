// The JSON document of a configuration, made in memory by the exporter
// itself, for tests that look at its members.
#pragma once

#include <filesystem>
#include <string>

namespace plux::testing {

// The document of the configuration in `dir` (which gets an MWORK
// directory if it has none).
std::string JsonDocumentIn(const std::filesystem::path& dir);

}  // namespace plux::testing
