// Keys for tests: bytes typed in advance, handed out one at a time; the input
// ends when they are used up.
#pragma once

#include <string>

#include "platform/key_reader.h"

namespace plux::testing {

// Keys already typed; -1 once they are used up.
class TypedKeys : public KeyByteSource {
 public:
  explicit TypedKeys(std::string keys = "") : keys_(std::move(keys)) {}
  int Next() override { return at_ < keys_.size() ? static_cast<unsigned char>(keys_[at_++]) : -1; }
  int NextWithin(int) override { return Next(); }
  size_t used() const { return at_; }

 private:
  std::string keys_;
  size_t at_ = 0;
};

}  // namespace plux::testing
