#include "config/walk.h"

#include <optional>
#include <string>

#include "config/file_names.h"

namespace plux {
namespace {

// A configuration file of records in the current directory, and the place a
// failure to open or read it is reported from (each file has an address of
// its own in the fatal message).
struct RecordFile {
  ConfigFileId id;
  std::string_view name;
  size_t record_size;
  CallSite where;
};

constexpr RecordFile kEchoAreaFile{ConfigFileId::kEchoAreas, kEchoAreaFileName, echo_record::kSize,
                                   CallSite::Here()};
constexpr RecordFile kLinkFile{ConfigFileId::kLinks, kLinkFileName, link_record::kSize,
                               CallSite::Here()};
constexpr RecordFile kUplinkFile{ConfigFileId::kUplinks, kUplinkFileName, uplink_record::kSize,
                                 CallSite::Here()};

// The records of the open file, read again aside from its read window.
class OpenRecords final : public RecordReader {
 public:
  OpenRecords(ConfigFile& file, size_t record_size) : file_(file), record_size_(record_size) {}
  void ReadAgain(uint64_t number, Field field, char* out) override {
    file_.ReadAside((number - 1) * record_size_ + field.offset, field.length, out);
  }
  uint64_t RecordCount() const override { return file_.RecordCount(record_size_); }

 private:
  ConfigFile& file_;
  size_t record_size_;
};

// One walk: the policy applied to each file in turn.
class Walker {
 public:
  Walker(const DosFileSystem& files, const WalkPolicy& policy, ConfigVisitor& visitor)
      : files_(files), policy_(policy), visitor_(visitor) {}

  // corvane.dat; returns its Node 1 path (empty when it could not be read).
  std::string System() {
    visitor_.BeginFile(ConfigFileId::kSystem);
    std::string node1_path;
    std::optional<ConfigFile> file;
    if (Open(file, ConfigFileId::kSystem, kSystemFileName, CallSite::Here())) {
      std::optional<SystemRecord> system;
      // Read whole and closed before the visitor sees it.
      if (Attempt(ConfigFileId::kSystem, kSystemFileName, 0,
                  [&] { system.emplace(ReadSystemRecord(*file)); })) {
        node1_path = system->node1_path();
        visitor_.OnSystem(*system);
      }
    }
    visitor_.EndFile(ConfigFileId::kSystem);
    return node1_path;
  }

  // The conference name file below `node1_path`. The names stay in `names`
  // for the rest of the walk; false when they could not be read.
  void Conferences(std::string_view node1_path, ConferenceNames& names) {
    const ConfigFileId id = ConfigFileId::kConferences;
    visitor_.BeginFile(id);
    const std::string name = ConferenceFileName(node1_path);
    std::optional<ConfigFile> file;
    if (policy_.report_failures && !files_.TryResolve(name)) {
      visitor_.OnProblem(
          FileProblem{.kind = FileProblem::Kind::kUnreachable, .file = id, .name = name});
    } else if (Open(file, id, name, CallSite::Here())) {
      const uint64_t length = file->Length();
      if (Attempt(id, name, 0, [&] { ReadConferenceNames(*file, names); })) {
        visitor_.OnConferences(names);
        PartialRecord(id, name, length, conference_record::kSize);
      }
    }
    visitor_.EndFile(id);
  }

  void EchoAreas() {
    EchoArea area;  // decoded in place: it holds its hundred node slots
    Records(kEchoAreaFile, [&](uint64_t number, std::string_view bytes) {
      DecodeEchoArea(number, bytes, area);
      visitor_.OnArea(area);
    });
  }

  void Links() {
    Records(kLinkFile, [&](uint64_t number, std::string_view bytes) {
      visitor_.OnLink(DecodeLink(number, bytes));
    });
  }

  void Uplinks() {
    Records(kUplinkFile, [&](uint64_t number, std::string_view bytes) {
      visitor_.OnUplink(DecodeUplink(number, bytes));
    });
  }

 private:
  // Opens `name` into `file`; false when there is nothing to read: a missing
  // file left absent (unless the policy reads it as empty), or one that
  // failed to open, each a problem for the visitor when the policy says so.
  bool Open(std::optional<ConfigFile>& file, ConfigFileId id, std::string_view name,
            CallSite where) {
    if (!Attempt(id, name, 0, [&] { file.emplace(name, files_, policy_.missing, where); })) {
      return false;
    }
    if (file->exists()) return true;
    if (policy_.report_contents) {
      visitor_.OnProblem(
          FileProblem{.kind = FileProblem::Kind::kMissing, .file = id, .name = name});
    }
    if (policy_.read_missing_as_empty) return true;
    file.reset();
    return false;
  }

  // Runs a file operation. A failure is a problem for the visitor when the
  // policy says so (and the result false), else it ends the run. Only the
  // operation is watched: what a visitor raises is never taken for a file's.
  template <typename Operation>
  bool Attempt(ConfigFileId id, std::string_view name, uint64_t record, Operation&& operation) {
    if (!policy_.report_failures) {
      operation();
      return true;
    }
    try {
      operation();
      return true;
    } catch (const FatalError& error) {
      visitor_.OnProblem(FileProblem{.kind = FileProblem::Kind::kUnreadable,
                                     .file = id,
                                     .name = name,
                                     .record = record,
                                     .error = &error});
      return false;
    }
  }

  // Hands each complete record of `file` to `visit(number, bytes)`, the
  // bytes a view of the read window.
  template <typename Visit>
  void Records(const RecordFile& file, Visit&& visit) {
    visitor_.BeginFile(file.id);
    std::optional<ConfigFile> open;
    if (Open(open, file.id, file.name, file.where)) {
      OpenRecords reader(*open, file.record_size);
      visitor_.OnRecordReader(file.id, reader);
      const uint64_t count = open->RecordCount(file.record_size);
      bool read = true;
      for (uint64_t n = 1; read && n <= count; ++n) {
        std::string_view bytes;
        read = Attempt(file.id, file.name, n,
                       [&] { bytes = open->View((n - 1) * file.record_size, file.record_size); });
        if (read) visit(n, bytes);
      }
      if (read && Attempt(file.id, file.name, count + 1, [&] { open->Close(); })) {
        PartialRecord(file.id, file.name, open->Length(), file.record_size);
      }
    }
    visitor_.EndFile(file.id);
  }

  void PartialRecord(ConfigFileId id, std::string_view name, uint64_t length, size_t record_size) {
    const uint64_t rest = length % record_size;
    if (!policy_.report_contents || rest == 0) return;
    visitor_.OnProblem(FileProblem{.kind = FileProblem::Kind::kPartialRecord,
                                   .file = id,
                                   .name = name,
                                   .record = length / record_size + 1,
                                   .partial_bytes = rest,
                                   .record_size = record_size});
  }

  const DosFileSystem& files_;
  const WalkPolicy& policy_;
  ConfigVisitor& visitor_;
};

}  // namespace

void WalkConfiguration(const DosFileSystem& files, const WalkPolicy& policy,
                       ConfigVisitor& visitor) {
  Walker walk(files, policy, visitor);
  const std::string node1_path = walk.System();
  ConferenceNames names;
  walk.Conferences(node1_path, names);
  walk.EchoAreas();
  walk.Links();
  walk.Uplinks();
}

void WalkFile(ConfigFileId file, const DosFileSystem& files, const WalkPolicy& policy,
              ConfigVisitor& visitor) {
  Walker walk(files, policy, visitor);
  switch (file) {
    case ConfigFileId::kEchoAreas:
      walk.EchoAreas();
      break;
    case ConfigFileId::kLinks:
      walk.Links();
      break;
    case ConfigFileId::kUplinks:
      walk.Uplinks();
      break;
    case ConfigFileId::kSystem:
    case ConfigFileId::kConferences:
      break;  // not files of records: they come only with the whole walk
  }
}

}  // namespace plux
