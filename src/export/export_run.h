// An export run: the configuration that the walk reads, written in one of the
// export formats to an output. Each format is a visitor of the walk; the run
// adds the passes a format needs before it (the links ahead of the areas that
// name them) and claims the output once corvane.dat has been read.
#pragma once

#include <cstdint>
#include <string>

#include "console/output_file.h"
#include "export/export_format.h"
#include "export/export_writer.h"
#include "platform/dos_names.h"

namespace plux {

// What an export could not carry: the number of its notes, and the text of
// the first ("echos.dat:12: ..."), as the export has it.
struct ExportNotes {
  uint64_t count = 0;
  std::string first;
};

// Writes the configuration that `files` reaches in `format` to `output`
// (closing it is the caller's), and returns its notes. A missing
// configuration file is noted in the export and read as empty, never
// created; a partial record at the end of a file is noted too; a failure to
// read a file ends the run midway. Memory holds
// the links' and uplinks' addresses with what the format needs of them, and
// the echo area names, never the areas. With `redact`, every password that is
// set is written as asterisks (see redaction.h).
ExportNotes ExportConfiguration(ExportFormat format, OutputFile& output,
                                const DosFileSystem& files, const ExportSource& source,
                                bool redact);

}  // namespace plux
