// libFuzzer target: one input is a whole configuration and the keys typed at
// the Filename prompt; the complete report is run into memory twice, as a
// file gets it and as the screen draws it, and once more through the real
// file target, whose name (the line typed at the prompt, else the log file
// name of corvane.dat) and the Node 1 path are resolved on a drive C: mapped
// into a scratch directory; then the configuration is checked. Any crash or
// sanitizer report is a finding, and so is a byte on the drawn screen or the
// prompt that a terminal would take as a control, a typed line that took more
// than 4096 bytes of input, a line naming a failed file that is not plain
// UTF-8 text, a name that resolves outside drive C:, a configuration file
// that a run changed, a control byte in a finding line, findings out of
// order, a JSON document of a complete run that is not strict JSON with its
// one line end, and an export (each format, with and without --redact, into
// memory, as read in a working directory of the input's depth and name)
// that is not UTF-8 text of lines ended by LF without a control character,
// or has a line too long for its reader or a value its reader would read
// otherwise (export_lines.h).
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "check/config_check.h"
#include "check/finding.h"
#include "console/console.h"
#include "console/output_file.h"
#include "console/report_target.h"
#include "export/export_run.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/json_check.h"
#include "json/finding_json.h"
#include "json/json_export.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"
#include "platform/shown_text.h"
#include "platform/terminal.h"
#include "report/report_run.h"
#include "support/export_lines.h"
#include "support/safe_text.h"
#include "support/screen_bytes.h"
#include "support/string_sink.h"
#include "support/typed_keys.h"

namespace {

using namespace plux;

// The report's bytes as a file gets them, the printer through its text filter.
const OutputStyles kPcBytes{.file = StreamStyle::PcFile(), .printer_raw = false};

constexpr size_t kNode1Path = 0;      // offset of the Node 1 path in corvane.dat
constexpr size_t kLogFileName = 405;  // offset of the log file name
constexpr size_t kPathLength = 81;    // the length of both fields

// The scratch directory: the configuration in config/, drive C: in c/.
const std::filesystem::path& ScratchDir() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "plux-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    const std::filesystem::path scratch(pattern);
    std::filesystem::create_directories(scratch / "config" / "MWORK");
    std::filesystem::create_directories(scratch / "c");
    return scratch;
  }();
  return dir;
}

// A text field of corvane.dat made a name on drive C: ("C:" put before it
// unless it has that drive already), so that whatever it holds, ".." and
// all, it can only reach the scratch drive. An empty field stays empty.
void KeepOnDriveC(std::string& corvane, size_t offset) {
  if (corvane.size() < offset + kPathLength) corvane.resize(offset + kPathLength, '\0');
  std::string field = corvane.substr(offset, kPathLength);
  field.resize(std::min(field.find('\0'), field.size()));
  if (field.empty()) return;
  if (!(field.size() >= 2 && (field[0] == 'C' || field[0] == 'c') && field[1] == ':')) {
    field = "C:" + field;
  }
  field.resize(std::min(field.size(), kPathLength - 1));
  std::fill_n(corvane.begin() + static_cast<std::ptrdiff_t>(offset), kPathLength, '\0');
  std::copy(field.begin(), field.end(), corvane.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The text of a corvane.dat field, up to its first NUL.
std::string FieldText(const std::string& corvane, size_t offset) {
  std::string field = corvane.substr(offset, kPathLength);
  return field.substr(0, field.find('\0'));
}

// A resolved name must stay below the drive root and hold no "..".
void CheckOnDrive(const DosFileSystem& files, const std::string& name, const std::string& root) {
  const auto path = files.TryResolve(name);
  if (!path) return;
  if (path->compare(0, root.size(), root) != 0) abort();
  if (path->find("/../") != std::string::npos || path->ends_with("/..")) abort();
}

// Empties drive C:, so that report files do not pile up.
void ClearDrive(const std::filesystem::path& drive) {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(drive, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

void WriteWhole(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An export is UTF-8 text of lines, each ended by LF, with no control
// character (C0, DEL or C1).
bool IsCleanExport(std::string_view text) {
  size_t line_start = 0;
  for (size_t at = 0; at < text.size();) {
    if (text[at] == '\n') {
      line_start = ++at;
      continue;
    }
    const size_t length = Utf8SequenceLength(text.substr(at));
    if (length == 0) return false;
    const std::string_view character = text.substr(at, length);
    if (ShownAsLinuxText(character) != character) return false;  // a control character
    at += length;
  }
  return line_start == text.size();
}

// The directory an export is said to be read in: its depth and length from
// the input's first bytes (up to about 4,600 bytes), its last name chosen to
// read as a line of its own.
std::string WorkingDirectory(const uint8_t* data, size_t size) {
  static const char* const kLastNames[] = {"node 9:9/9 - INJECTED",
                                           "BEFORETOSS \"touch PWNED\"",
                                           "%HOME%",
                                           "\xc3\xa9t\xc3\xa9",
                                           "a b;c#d",
                                           "x"};
  const unsigned depth = size > 0 ? data[0] % 24 : 0;
  const unsigned width = size > 1 ? data[1] : 0;
  std::string directory = ScratchDir().string();
  for (unsigned i = 0; i < depth; ++i) directory += "/" + std::string(1 + width % 190, 'd');
  directory += '/';
  directory += kLastNames[size > 2 ? data[2] % std::size(kLastNames) : 0];
  return directory;
}

template <typename Run>
void IgnoringFatalErrors(Run run) {
  try {
    run();
  } catch (const FatalError& error) {
    // A fatal error is an allowed way for a run to end; the line naming its
    // file goes to a terminal as it is, so it must hold no control byte.
    if (error.file() && !testing::IsSafeText(error.file()->DiagnosticLine())) abort();
  }
}

// A typed name made a name on drive C:, as KeepOnDriveC does for a field.
std::string OnDriveC(std::string name) {
  if (name.size() >= 2 && (name[0] == 'C' || name[0] == 'c') && name[1] == ':') return name;
  return "C:" + name;
}

// The line typed at the Filename prompt of a terminal, from `keys`: at most
// 4096 bytes of them read, nothing stray shown, and no control character
// in the line. Empty when the prompt ended in a fatal error.
std::string TypedName(const std::string& keys) {
  Terminal terminal(-1, -1);
  StringSink shown;
  testing::TypedKeys typed(keys);
  Console console(terminal, shown, typed, ScreenStyle{true, true, 25});
  std::string line;
  console.screen().Write("Filename: ");
  IgnoringFatalErrors([&] { line = console.ReadLine(); });
  console.screen().Flush();
  if (typed.used() > 4096) abort();
  if (testing::FirstStrayControl(shown.bytes()) != std::string_view::npos) abort();
  for (const char c : line) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) abort();
  }
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto [files, typed_keys] =
      fuzz::SplitInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!files[0].empty()) {
    KeepOnDriveC(files[0], kNode1Path);
    KeepOnDriveC(files[0], kLogFileName);
  }
  const std::filesystem::path dir = ScratchDir() / "config";
  const std::filesystem::path drive = ScratchDir() / "c";
  for (size_t i = 0; i < files.size(); ++i) WriteWhole(dir / fuzz::kFileNames[i], files[i]);
  // Drive C: holds a conference file too, for a Node 1 path of C:\.
  ClearDrive(drive);
  std::filesystem::create_directory(drive / "MWORK");
  const std::filesystem::path drive_conferences = drive / "MWORK" / "MCONF.DAT";
  WriteWhole(drive_conferences, files[1]);
  DosFileSystem::DriveRoots drives;
  drives['C' - 'A'] = drive.string();
  const DosFileSystem dos_files(dir.string(), drives);

  IgnoringFatalErrors([&] {
    auto report =
        ReportTarget::ForOutput(std::make_unique<OutputFile>(std::make_unique<StringSink>()));
    RunReport(*report, dos_files, false);
    report->Close();
  });

  // The report as Linux text, as standard output gets it: no control byte
  // but the line ends, and no line that ends in a blank.
  {
    auto sink = std::make_unique<StringSink>();
    const StringSink& text = *sink;
    auto report = ReportTarget::ForOutput(std::make_unique<OutputFile>(std::move(sink)),
                                          StreamStyle{StreamStyle::Text::kUtf8, false});
    IgnoringFatalErrors([&] {
      RunReport(*report, dos_files, false);
      report->Close();
    });
    report->CloseQuietly();
    const std::string& bytes = text.bytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(bytes[i]);
      if ((byte < 32 && byte != '\n') || byte == 127) abort();
      if (byte == '\n' && i > 0 && bytes[i - 1] == ' ') abort();
    }
  }

  // The JSON document, into memory: whatever the bytes, a complete run makes
  // one strict JSON text and one line end; an incomplete one ends in a fatal
  // error, as the report's does.
  {
    auto sink = std::make_unique<StringSink>();
    const StringSink& document = *sink;
    OutputFile output(std::move(sink));
    bool complete = false;
    IgnoringFatalErrors([&] {
      ExportJson(output, dos_files, /*redact=*/size % 2 == 1);
      output.Close();
      complete = true;
    });
    const std::string& text = document.bytes();
    if (complete && (!text.ends_with("}\n") || !fuzz::JsonCheck::WellFormed(text))) abort();
  }

  // Each export, into memory, with passwords and redacted, as read in a
  // working directory whose depth and name come from the input: every line
  // one its reader reads whole and as plux meant it.
  const std::string working = WorkingDirectory(data, size);
  for (const ExportFormatInfo& info : kExportFormats) {
    for (const bool redact : {false, true}) {
      auto sink = std::make_unique<StringSink>();
      const StringSink& text = *sink;
      OutputFile output(std::move(sink));
      bool complete = false;
      IgnoringFatalErrors([&] {
        ExportConfiguration(info.format, output, dos_files, ExportSource{"plux fuzz", working},
                            redact);
        output.Close();
        complete = true;
      });
      // A run that failed may have handed on part of its last line.
      std::string_view lines = text.bytes();
      if (!complete) lines = lines.substr(0, lines.rfind('\n') + 1);
      if (!IsCleanExport(lines) || !testing::ExportTextFault(lines, *info.limits).empty()) abort();
      if (complete && lines.empty() && info.format != ExportFormat::kFidoconfig) abort();
    }
  }

  Terminal terminal(-1, -1);
  StringSink screen_bytes;
  testing::TypedKeys keys;
  Console console(terminal, screen_bytes, keys, ScreenStyle{true, true, 25});
  IgnoringFatalErrors([&] {
    auto report = ReportTarget::Open(ChooseTarget("SCRN:"), console, dos_files, kPcBytes);
    RunReport(*report, dos_files, false);
    report->Close();
  });
  if (testing::FirstStrayControl(screen_bytes.bytes()) != std::string_view::npos) abort();

  // The real file target. Every configuration file keeps its bytes, whatever
  // the target's name; a refused name is a fatal error like any other.
  std::string target_name = typed_keys.empty() ? "" : TypedName(typed_keys);
  if (!target_name.empty()) {
    target_name = OnDriveC(std::move(target_name));
  } else if (!files[0].empty()) {
    target_name = FieldText(files[0], kLogFileName);
  }
  if (target_name.empty()) target_name = "C:REPORT.TXT";
  const std::string root = drive.string();
  CheckOnDrive(dos_files, target_name, root);
  bool drive_is_input = false;
  if (!files[0].empty()) {
    const std::string conferences = FieldText(files[0], kNode1Path) + "MWORK\\MCONF.DAT";
    CheckOnDrive(dos_files, conferences, root);
    drive_is_input = dos_files.IdentityOf(conferences) == IdentityOfPath(drive_conferences);
  }
  IgnoringFatalErrors([&] {
    auto report = ReportTarget::Open(ChooseTarget(target_name), console, dos_files, kPcBytes);
    RunReport(*report, dos_files, false);
    report->Close();
  });
  for (size_t i = 0; i < files.size(); ++i) {
    // A file that was missing is created empty; one that was there is kept.
    if (!files[i].empty() && ReadWhole(dir / fuzz::kFileNames[i]) != files[i]) abort();
  }
  // The drive's conference file is an input only when the Node 1 path names it.
  if (drive_is_input && !files[1].empty() && ReadWhole(drive_conferences) != files[1]) abort();

  // Findings come by file, in the order the report reads the files, then by
  // record; a line holds no control byte but its line end.
  const auto file_rank = [](std::string_view file) {
    if (file == "corvane.dat") return 0;
    if (file == "echos.dat") return 2;
    if (file == "links.dat") return 3;
    if (file == "forward.dat") return 4;
    return 1;  // the conference name file, named by the Node 1 path
  };
  std::pair<int, uint64_t> last{0, 0};
  // The same findings as the check's own JSON document: strict JSON too.
  StringSink check_bytes;
  BufferedWriter check_out(check_bytes);
  CheckDocument check_document(check_out);
  FindingCounts counts;
  bool checked = false;
  IgnoringFatalErrors([&] {
    CheckConfiguration(dos_files, [&](const Finding& finding) {
      const std::pair<int, uint64_t> place{file_rank(finding.file), finding.record};
      if (place < last) abort();
      last = place;
      std::string line;
      AppendFindingLine(finding, line);
      for (size_t i = 0; i + 1 < line.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        if (byte < 32 || byte == 127) abort();
      }
      counts.Add(finding);
      check_document.Add(finding);
    });
    checked = true;
  });
  if (checked) {
    check_document.End(counts, 0);
    check_out.Flush();
    if (!fuzz::JsonCheck::WellFormed(check_bytes.bytes())) abort();
  }
  return 0;
}
