// Where the checks put what they find: one message being made at a time, and
// the sink each finished finding is handed to, in the order they are made.
// Configuration bytes in a message are shown as the PC shows them, in UTF-8.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "check/finding.h"
#include "config/node_address.h"
#include "platform/cp437.h"
#include "platform/decimal.h"

namespace plux {

// Receives each finding; what it throws ends the check.
using FindingSink = std::function<void(const Finding&)>;

// The message of the finding being made, and its sink.
class FindingOutput {
 public:
  explicit FindingOutput(const FindingSink& sink) : sink_(sink) {}

  // The message, made afresh for each finding.
  std::string& message() { return message_; }

  // Hands over a finding whose message is message().
  void Emit(std::string_view file, uint64_t record, Check check) {
    sink_(Finding{file, record, check, message_});
  }
  void Emit(std::string_view file, uint64_t record, Check check, std::string_view message) {
    message_.assign(message);
    Emit(file, record, check);
  }

 private:
  const FindingSink& sink_;
  std::string message_;
};

// Appends configuration bytes as the PC shows them, as UTF-8.
inline void AppendShown(std::string_view bytes, std::string& out) {
  for (const char byte : bytes) out += Cp437Glyph(static_cast<unsigned char>(byte));
}

inline std::string Shown(std::string_view bytes) {
  std::string text;
  AppendShown(bytes, text);
  return text;
}

}  // namespace plux
