/*
 * Reads the settings in one piece and closes the file before decoding; numbers are decoded once,
 * texts cut from the kept bytes on request.
 */
#include "config/system_record.h"

#include "config/config_file.h"
#include "config/file_names.h"

namespace plux {

using namespace system_record;

SystemRecord::SystemRecord(std::string bytes, uint64_t file_length)
    : bytes_(std::move(bytes)), file_length_(file_length) {
  // Shorter input is padded to 1351 bytes, so the fixed offsets below stay inside it.
  bytes_.resize(kBytesRead, '\0');
  mailer_type_ = static_cast<unsigned char>(bytes_[kMailerType.offset]);
  main_address_ = DecodeAddress(bytes_.data() + kMainAddress.offset);
  // The last, k = 24, takes bytes 1343 to 1350.
  for (size_t k = 0; k < kAkaCount; ++k) akas_[k] = DecodeAddress(bytes_.data() + Aka(k).offset);
}

SystemRecord ReadSystemRecord(ConfigFile& file) {
  std::string bytes(kBytesRead, '\0');
  file.Read(0, kBytesRead, bytes.data());
  const uint64_t length = file.Length();
  file.Close();
  return SystemRecord(std::move(bytes), length);
}

}  // namespace plux
