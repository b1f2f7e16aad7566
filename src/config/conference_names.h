// The conference name file, MWORK\MCONF.DAT below the Node 1 path, and the
// table of conference names by number that echo areas refer to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "config/file_names.h"
#include "config/layout.h"
#include "platform/dos_names.h"

namespace plux {

// Layout of MCONF.DAT: records of 256 bytes, no header; record n names
// conference n.
//     0   20  not read
//    20   41  conference name (ends before the first NUL)
//    61  195  not read
namespace conference_record {
inline constexpr size_t kSize = 256;
inline constexpr Field kName{20, 41};
}  // namespace conference_record

// Conference names for the numbers 1 to 9999; every other number, and every
// number without a record, has the empty name.
class ConferenceNames {
 public:
  static constexpr int kHighest = 9999;

  ConferenceNames();
  std::string_view Lookup(int number) const;
  void Set(int number, std::string_view name);

 private:
  std::vector<char> text_;  // kName.length bytes per number
  std::vector<unsigned char> lengths_;
};

// Reads the names from `file`, an open conference name file, into `names`
// (all empty before), and closes the file.
void ReadConferenceNames(ConfigFile& file, ConferenceNames& names);

}  // namespace plux
