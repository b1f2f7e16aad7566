// The configuration file being read. Opening a missing one creates it empty
// (never through a symbolic link); a read-only one is read normally; every byte at or beyond its
// end reads as NUL. Reads go through a window of the file, so reading field after field costs no
// system call each and memory stays small whatever the file size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace plux {

// What opening does with a configuration file that does not exist.
enum class MissingFile {
  kCreate,      // create it empty, as the report does
  kLeaveAbsent  // create nothing: a file (or directory) that is missing reads
                // as empty, and exists() is false
};

// One open configuration file, read by byte position or by record.
class ConfigFile {
 public:
  // Opens `dos_name` through `files`; failures end the run, with an address
  // made of the location of `where` (the caller) and the failing operation.
  ConfigFile(std::string_view dos_name, const DosFileSystem& files,
             MissingFile missing = MissingFile::kCreate, CallSite where = CallSite::Here());
  // The same, creating a missing file.
  ConfigFile(std::string_view dos_name, const DosFileSystem& files, CallSite where)
      : ConfigFile(dos_name, files, MissingFile::kCreate, where) {}
  ~ConfigFile();
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  // Closing when already closed does nothing; a failing close ends the run.
  void Close();

  uint64_t Length() const { return length_; }
  // False only for a missing file opened with MissingFile::kLeaveAbsent.
  bool exists() const { return exists_; }

  // The number of complete records of `record_length` bytes.
  uint64_t RecordCount(size_t record_length) const { return length_ / record_length; }

  // Copies `length` bytes from `offset` into `out`, NUL beyond the end.
  void Read(uint64_t offset, size_t length, char* out);

  // The same read straight from the file, leaving the read window, and so
  // every view of it, as it is: for looking back at an earlier record while
  // a later one is in use.
  void ReadAside(uint64_t offset, size_t length, char* out);

  // The `length` bytes from `offset` as a view of the read window, NUL
  // beyond the end; valid until the next read. `length` is at most
  // kMaxView, which every record and field of the layouts is.
  std::string_view View(uint64_t offset, size_t length);
  static constexpr size_t kMaxView = 4096;

 private:
  void FillWindow(uint64_t offset);
  [[noreturn]] void Fail(ErrorCode code, FileOperation operation, int error_number,
                         std::string_view reason = "") const;

  static constexpr size_t kWindowSize = 64 * 1024;
  static_assert(kMaxView <= kWindowSize);
  Io& io_;
  std::string name_;  // as given
  std::string path_;  // as mapped
  CallSite where_;
  int fd_ = -1;
  uint64_t length_ = 0;
  bool exists_ = true;
  std::vector<char> window_;
  uint64_t window_start_ = 0;
  size_t window_length_ = 0;  // bytes of the window that hold file data
};

}  // namespace plux
