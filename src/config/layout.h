// A field of a binary record layout: where it starts and how long it is. The
// layouts of the configuration files are tables of these, one per file.
#pragma once

#include <cstddef>

namespace plux {

// A byte range, 0-based, within a file or a record.
struct Field {
  size_t offset;
  size_t length;

  constexpr size_t end() const { return offset + length; }

  // Entry `index` (from 0) of an array of entries `size` bytes long that
  // this field holds.
  constexpr Field Entry(size_t size, size_t index) const {
    return Field{offset + size * index, size};
  }
};

}  // namespace plux
