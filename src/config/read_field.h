// Text fields of the configuration files. A field longer than 2 bytes ends
// before its first NUL byte (the NUL rule); fields of 1 or 2 bytes keep every
// byte, so that numbers and single-byte codes keep their value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "config/config_file.h"
#include "config/layout.h"

namespace plux {

// `bytes` (a whole field as stored) after the NUL rule.
std::string_view ApplyNulRule(std::string_view bytes);

// The field of `length` bytes at `offset` of the file, after the NUL rule,
// read into `buffer` (at least `length` bytes); the result points into it.
std::string_view ReadField(ConfigFile& file, uint64_t offset, size_t length, char* buffer);

// The field `field` of a record already read into memory, after the NUL rule.
inline std::string_view FieldText(std::string_view record, Field field) {
  return ApplyNulRule(record.substr(field.offset, field.length));
}

// The field's bytes exactly as stored, NUL bytes included.
inline std::string_view FieldBytes(std::string_view record, Field field) {
  return record.substr(field.offset, field.length);
}

}  // namespace plux
