// corvane.dat, the system settings, and the three report sections drawn from
// it: System, Path and Archiver Configuration. The file holds one record at
// offset 0; only bytes 0 to 1350 are read.
#pragma once

#include <string>

#include "console/report_target.h"
#include "platform/dos_names.h"
#include "config/layout.h"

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
inline constexpr Field kArchivers{739, 10 * 41};  // compress/uncompress for ZIP ARJ LHA ARC PAK
inline constexpr size_t kArchiverLength = 41;
inline constexpr Field kAkas{1151, 25 * 8};
inline constexpr size_t kAkaCount = 25;
inline constexpr size_t kBytesRead = kAkas.end();  // 1351
}  // namespace system_record

// Writes the System, Path and Archiver sections, each followed by its section
// break, and returns the Node 1 path as read (for the conference names).
std::string ReportSystemConfiguration(ReportTarget& report, const DosFileSystem& files);

}  // namespace plux
