#include "platform/key_reader.h"

namespace plux {
namespace {

constexpr int kEscape = 0x1B;

bool IsFinalByte(int byte) { return byte >= 0x40 && byte <= 0x7E; }

}  // namespace

Key ReadKey(KeyByteSource& source) {
  const int first = source.Next();
  if (first < 0) return Key{Key::Kind::kEndOfInput};
  if (first != kEscape) return Key{Key::Kind::kCharacter, static_cast<char>(first)};

  const Key no_character{Key::Kind::kNoCharacter};
  const int second = source.NextWithin(kEscapeSequenceMilliseconds);
  if (second == '[') {
    // CSI: parameters and intermediates up to a final byte. The Linux console
    // sends F1 to F5 as ESC [ [ A to ESC [ [ E, so a '[' right after the
    // introducer is part of the sequence too.
    int byte = source.NextWithin(kEscapeSequenceMilliseconds);
    if (byte == '[') byte = source.NextWithin(kEscapeSequenceMilliseconds);
    while (byte >= 0 && !IsFinalByte(byte)) byte = source.NextWithin(kEscapeSequenceMilliseconds);
  } else if (second == 'O') {
    source.NextWithin(kEscapeSequenceMilliseconds);  // SS3: one more byte
  }
  // A lone ESC, or ESC with one other byte (an Alt combination): one key.
  return no_character;
}

}  // namespace plux
