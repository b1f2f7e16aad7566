// An in-memory byte sink for tests: every byte written is kept, nothing can
// fail.
#pragma once

#include <string>
#include <string_view>

#include "platform/fd_sink.h"

namespace plux {

// Keeps every byte in memory.
class StringSink : public ByteSink {
 public:
  void Write(std::string_view bytes) override { bytes_.append(bytes); }
  void Close() override {}
  void CloseQuietly() override {}
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace plux
