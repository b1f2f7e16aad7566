#include "support/json_document.h"

#include <memory>

#include "console/output_file.h"
#include "json/json_export.h"
#include "support/report_capture.h"
#include "support/string_sink.h"

namespace plux::testing {

std::string JsonDocumentIn(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir / "MWORK");
  auto sink = std::make_unique<StringSink>();
  const StringSink& bytes = *sink;
  OutputFile output(std::move(sink));
  ExportJson(output, FilesIn(dir), false);
  output.Close();
  return bytes.bytes();
}

}  // namespace plux::testing
