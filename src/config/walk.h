// The one walk of the configuration: every configuration file opened, decoded
// and closed in the processor's order (corvane.dat, the conference names
// below its Node 1 path, echos.dat, links.dat, forward.dat), one file open at
// a time, each decoded value handed to a visitor as it is read, so memory
// stays flat. Every renderer is such a visitor; nothing else opens a file.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/conference_names.h"
#include "config/config_file.h"
#include "config/echo_area.h"
#include "config/link.h"
#include "config/system_record.h"
#include "config/uplink.h"
#include "platform/dos_names.h"
#include "platform/fatal_error.h"

namespace plux {

// The configuration files, in the order of the walk.
enum class ConfigFileId { kSystem, kConferences, kEchoAreas, kLinks, kUplinks };

// What a file holds, or fails to give, beyond its records: handed to the
// visitor when the walk's policy asks for it.
struct FileProblem {
  enum class Kind {
    kMissing,        // the file does not exist (and was left absent)
    kUnreachable,    // its name cannot be mapped (the conference file only)
    kUnreadable,     // it cannot be opened (record 0) or read from `record` on
    kPartialRecord,  // it ends in `partial_bytes` bytes of record `record`
  };
  Kind kind;
  ConfigFileId file;
  std::string_view name;  // as the configuration names it (DOS name, PC bytes)
  uint64_t record = 0;
  const FatalError* error = nullptr;  // kUnreadable: what the open or read met
  uint64_t partial_bytes = 0;         // kPartialRecord
  size_t record_size = 0;             // kPartialRecord
};

// An earlier record of the file of records being walked, read again from
// the file the walk has open (no second open): for a visitor that keeps
// only a fingerprint of what it has seen. The record being visited, and
// every view of it, stays as it is. A failure to read ends the run through
// the fatal path.
class RecordReader {
 public:
  // Copies `field` of record `number` (from 1) into `out`, NUL beyond the
  // end of the file.
  virtual void ReadAgain(uint64_t number, Field field, char* out) = 0;
  // The complete records of the file, as it was opened: the most a visitor
  // remembering one thing a record can have to remember.
  virtual uint64_t RecordCount() const = 0;

 protected:
  ~RecordReader() = default;
};

// Receives what the walk reads. Values are valid only during the call, but
// for the conference names, which stay valid until the walk ends.
class ConfigVisitor {
 public:
  virtual ~ConfigVisitor() = default;
  // Before the file is opened, and after it is closed (or was not there).
  virtual void BeginFile(ConfigFileId) {}
  virtual void EndFile(ConfigFileId) {}
  // A file of records is open, before its first record: `reader` reads its
  // records again until the file's EndFile.
  virtual void OnRecordReader(ConfigFileId, RecordReader&) {}
  // corvane.dat, read whole; not called when it could not be read.
  virtual void OnSystem(const SystemRecord&) {}
  // The conference names; not called when their file could not be read.
  virtual void OnConferences(const ConferenceNames&) {}
  virtual void OnArea(const EchoArea&) {}
  virtual void OnLink(const Link&) {}
  virtual void OnUplink(const Uplink&) {}
  virtual void OnProblem(const FileProblem&) {}
};

// What the walk does with a missing file and with a file's problems.
struct WalkPolicy {
  MissingFile missing = MissingFile::kCreate;
  // Whether a missing file (when left absent) and a partial record at the
  // end of a file are problems for the visitor; otherwise both pass silently.
  bool report_contents = false;
  // Whether a file that cannot be opened or read is a problem for the visitor, after which
  // the walk goes on with the next file, or ends the run through the fatal
  // path (and a name that cannot be mapped with it).
  bool report_failures = false;
  // Whether a missing file left absent is then read as an empty one (the
  // visitor sees the settings of an empty corvane.dat, no conference names,
  // no records), or not read at all.
  bool read_missing_as_empty = false;

  // The report's: a missing file is created empty, every failure is fatal.
  static constexpr WalkPolicy Report() { return {}; }
  // The check's: nothing is created, every problem is the visitor's.
  static constexpr WalkPolicy Check() { return {MissingFile::kLeaveAbsent, true, true}; }
  // A check within a run that has read the files already: what they hold is
  // reported, but a failure to read them now ends the run.
  static constexpr WalkPolicy CheckAfterReading() {
    return {MissingFile::kLeaveAbsent, true, false};
  }
  // The JSON document's and the exports': nothing is created, a missing file
  // (and a partial record) is a problem for the visitor and a missing file
  // then reads as empty; a failure to read is fatal, as for the report.
  static constexpr WalkPolicy Document() { return {MissingFile::kLeaveAbsent, true, false, true}; }
};

// Walks the whole configuration that `files` reaches.
void WalkConfiguration(const DosFileSystem& files, const WalkPolicy& policy,
                       ConfigVisitor& visitor);

// Walks the records of one file of the current directory (echos.dat,
// links.dat or forward.dat): for a renderer that needs them before the
// whole walk.
void WalkFile(ConfigFileId file, const DosFileSystem& files, const WalkPolicy& policy,
              ConfigVisitor& visitor);

// Hands every value on to another visitor; a visitor that changes some of
// them on the way overrides those.
class ForwardingVisitor : public ConfigVisitor {
 public:
  explicit ForwardingVisitor(ConfigVisitor& inner) : inner_(inner) {}
  void BeginFile(ConfigFileId file) override { inner_.BeginFile(file); }
  void EndFile(ConfigFileId file) override { inner_.EndFile(file); }
  void OnRecordReader(ConfigFileId file, RecordReader& reader) override {
    inner_.OnRecordReader(file, reader);
  }
  void OnSystem(const SystemRecord& system) override { inner_.OnSystem(system); }
  void OnConferences(const ConferenceNames& names) override { inner_.OnConferences(names); }
  void OnArea(const EchoArea& area) override { inner_.OnArea(area); }
  void OnLink(const Link& link) override { inner_.OnLink(link); }
  void OnUplink(const Uplink& uplink) override { inner_.OnUplink(uplink); }
  void OnProblem(const FileProblem& problem) override { inner_.OnProblem(problem); }

 protected:
  ConfigVisitor& inner_;
};

// Two visitors in one walk, each called in turn.
class VisitorPair final : public ConfigVisitor {
 public:
  VisitorPair(ConfigVisitor& first, ConfigVisitor& second) : first_(first), second_(second) {}
  void BeginFile(ConfigFileId file) override {
    first_.BeginFile(file);
    second_.BeginFile(file);
  }
  void EndFile(ConfigFileId file) override {
    first_.EndFile(file);
    second_.EndFile(file);
  }
  void OnRecordReader(ConfigFileId file, RecordReader& reader) override {
    first_.OnRecordReader(file, reader);
    second_.OnRecordReader(file, reader);
  }
  void OnSystem(const SystemRecord& system) override {
    first_.OnSystem(system);
    second_.OnSystem(system);
  }
  void OnConferences(const ConferenceNames& names) override {
    first_.OnConferences(names);
    second_.OnConferences(names);
  }
  void OnArea(const EchoArea& area) override {
    first_.OnArea(area);
    second_.OnArea(area);
  }
  void OnLink(const Link& link) override {
    first_.OnLink(link);
    second_.OnLink(link);
  }
  void OnUplink(const Uplink& uplink) override {
    first_.OnUplink(uplink);
    second_.OnUplink(uplink);
  }
  void OnProblem(const FileProblem& problem) override {
    first_.OnProblem(problem);
    second_.OnProblem(problem);
  }

 private:
  ConfigVisitor& first_;
  ConfigVisitor& second_;
};

}  // namespace plux
