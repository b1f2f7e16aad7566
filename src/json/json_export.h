// The whole configuration as one JSON document, for scripts and migration. It
// reads what the report reads, in the report's order and through the same
// decoded model, and fails at the same points, but creates nothing: a missing
// file reads as empty and is one of the document's problems. Records are
// written as they are read, so memory stays flat.
#pragma once

#include "console/output_file.h"
#include "platform/dos_names.h"

namespace plux {

// The format name and version the document declares; a change of shape that
// breaks a reader raises the version.
inline constexpr std::string_view kJsonFormat = "plux-configuration";
inline constexpr int kJsonVersion = 1;

// Writes the document to `output` (closing it is the caller's): format and
// version, system, paths, archivers, conferences, then the echo areas, links
// and uplinks one record at a time, and last the problems the configuration
// check finds. It reads the configuration through the walk the report uses,
// so corvane.dat is read before the first byte and the output claimed, and a
// failure ends the run midway; the check then walks the files once more.
// With `redact`, every password shows as asterisks.
void ExportJson(OutputFile& output, const DosFileSystem& files, bool redact);

}  // namespace plux
