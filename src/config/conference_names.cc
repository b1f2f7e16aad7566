#include "config/conference_names.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "config/config_file.h"
#include "config/read_field.h"

namespace plux {

using conference_record::kName;

// One slot more than the highest number, so a number indexes directly; zeroed lengths leave unset
// names empty.
ConferenceNames::ConferenceNames() : text_((kHighest + 1) * kName.length), lengths_(kHighest + 1) {}

std::string_view ConferenceNames::Lookup(int number) const {
  if (number < 1 || number > kHighest) return {};
  return std::string_view(text_.data() + number * kName.length, lengths_[number]);
}

void ConferenceNames::Set(int number, std::string_view name) {
  if (number < 1 || number > kHighest) return;
  const size_t length = std::min(name.size(), kName.length);
  std::memcpy(text_.data() + number * kName.length, name.data(), length);
  lengths_[number] = static_cast<unsigned char>(length);
}

void ReadConferenceNames(ConfigFile& file, ConferenceNames& names) {
  const uint64_t records =
      std::min<uint64_t>(file.RecordCount(conference_record::kSize), ConferenceNames::kHighest);
  for (uint64_t n = 1; n <= records; ++n) {
    // Records count from 1: the name in record 2 starts at 256 + 20 = 276.
    const uint64_t offset = conference_record::kSize * (n - 1) + kName.offset;
    char name[kName.length];
    names.Set(static_cast<int>(n), ReadField(file, offset, kName.length, name));
  }
  file.Close();
}

}  // namespace plux
