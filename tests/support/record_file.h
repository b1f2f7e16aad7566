// Records of a configuration file held in memory and read again as the
// walk's open file reads them, for tests that drive a visitor with decoded
// values and hand it the reader the walk would.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "config/walk.h"
#include "support/config_builder.h"

namespace plux::testing {

class RecordFile final : public RecordReader {
 public:
  explicit RecordFile(const std::vector<ConfigBytes>& records) : records_(records) {}

  void ReadAgain(uint64_t number, Field field, char* out) override {
    std::memset(out, 0, field.length);
    if (number == 0 || number > records_.size()) return;
    const ConfigBytes& record = records_[number - 1];
    if (field.offset >= record.size()) return;
    std::memcpy(out, record.bytes().data() + field.offset,
                std::min(field.length, record.size() - field.offset));
  }
  uint64_t RecordCount() const override { return records_.size(); }

 private:
  const std::vector<ConfigBytes>& records_;
};

}  // namespace plux::testing
