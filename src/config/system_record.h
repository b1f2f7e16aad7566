// corvane.dat, the system settings: one record at offset 0, of which bytes 0
// to 1350 are read. Decoded into a SystemRecord whose texts keep the bytes
// as stored; bytes beyond the end of a short file read as NUL.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/codes.h"
#include "config/config_file.h"
#include "config/layout.h"
#include "config/node_address.h"
#include "config/read_field.h"
#include "platform/dos_names.h"

namespace plux {

// Layout of corvane.dat (offsets from the start of the file):
//     0  81  Node 1 path             486  81  echo list file name
//    81  81  NetMail directory       567  81  origin line
//   162  81  InEcho directory        648  81  sysop name
//   243  81  OutEcho directory       729   2  mailer type (first byte 1: Binkley)
//   324  81  BadEcho directory       731   8  main address
//   405  81  log file name           739  410  ten archiver commands, 41 each
//  1149   2  not read               1151  200  25 AKAs, 8 each
namespace system_record {
inline constexpr Field kNode1Path{0, 81};
inline constexpr Field kNetMailDirectory{81, 81};
inline constexpr Field kInEchoDirectory{162, 81};
inline constexpr Field kOutEchoDirectory{243, 81};
inline constexpr Field kBadEchoDirectory{324, 81};
inline constexpr Field kLogFileName{405, 81};
inline constexpr Field kEchoListFileName{486, 81};
inline constexpr Field kOriginLine{567, 81};
inline constexpr Field kSysopName{648, 81};
inline constexpr Field kMailerType{729, 2};
inline constexpr Field kMainAddress{731, 8};
// Compress and uncompress, in turn, for each archiver of kArchiverNames.
inline constexpr Field kArchivers{739, 10 * 41};
inline constexpr size_t kArchiverLength = 41;
inline constexpr size_t kArchiverCount = 10;
inline constexpr Field kAkas{1151, 25 * 8};
inline constexpr size_t kAkaCount = 25;
inline constexpr size_t kBytesRead = kAkas.end();  // 1351
static_assert(kArchivers.length == kArchiverCount * kArchiverLength);
static_assert(kArchiverCount == 2 * kArchiverKinds);
static_assert(kAkas.length == kAkaCount * kNodeAddressSize);

constexpr Field Archiver(size_t index) { return kArchivers.Entry(kArchiverLength, index); }
constexpr Field Aka(size_t index) { return kAkas.Entry(kNodeAddressSize, index); }

// The system's paths, in the order its settings show them (the echo list
// before the log file, although the log file comes first in the file).
struct PathField {
  enum class Kind { kNode1Path, kDirectory, kFile };
  Field field;
  std::string_view name;  // as the settings call it
  std::string_view key;   // a stable lower-case name for it
  Kind kind;
};
inline constexpr PathField kPathFields[] = {
    {kNode1Path, "Node 1 Path", "node1_path", PathField::Kind::kNode1Path},
    {kNetMailDirectory, "NetMail directory", "netmail_directory", PathField::Kind::kDirectory},
    {kInEchoDirectory, "InEcho directory", "inecho_directory", PathField::Kind::kDirectory},
    {kOutEchoDirectory, "OutEcho directory", "outecho_directory", PathField::Kind::kDirectory},
    {kBadEchoDirectory, "BadEcho directory", "badecho_directory", PathField::Kind::kDirectory},
    {kEchoListFileName, "EchoList filename", "echo_list_file", PathField::Kind::kFile},
    {kLogFileName, "LogFile filename", "log_file", PathField::Kind::kFile},
};
}  // namespace system_record

// The decoded system settings.
class SystemRecord {
 public:
  // `bytes` holds the first kBytesRead bytes of the file, NUL past its end;
  // `file_length` is the file's real length.
  SystemRecord(std::string bytes, uint64_t file_length);

  // A text field as stored, all its bytes.
  std::string_view Bytes(Field field) const { return FieldBytes(bytes_, field); }
  // A text field up to its first NUL.
  std::string_view Text(Field field) const { return FieldText(bytes_, field); }

  std::string_view node1_path() const { return Text(system_record::kNode1Path); }
  unsigned char mailer_type() const { return mailer_type_; }
  const NodeAddress& main_address() const { return main_address_; }
  const std::array<NodeAddress, system_record::kAkaCount>& akas() const { return akas_; }
  // The compress (`uncompress` false) or uncompress command of archiver
  // `kind`, in the order of kArchiverNames.
  std::string_view archiver(size_t kind, bool uncompress) const {
    return Text(system_record::Archiver(2 * kind + (uncompress ? 1 : 0)));
  }
  uint64_t file_length() const { return file_length_; }

 private:
  std::string bytes_;
  uint64_t file_length_;
  unsigned char mailer_type_;
  NodeAddress main_address_;
  std::array<NodeAddress, system_record::kAkaCount> akas_;
};

// Reads the system settings from `file`, an open corvane.dat, and closes it.
SystemRecord ReadSystemRecord(ConfigFile& file);

}  // namespace plux
