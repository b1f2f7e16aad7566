// Turns the bytes a terminal sends into keys. Keys without a character
// (function and cursor keys) arrive as escape sequences; each is read whole and
// reported as one key without a character, so F1 (ESC O P) is never a P.
#pragma once

namespace plux {

// One key press, or the end of the input.
struct Key {
  enum class Kind { kCharacter, kNoCharacter, kEndOfInput };
  Kind kind;
  char character = 0;  // for kCharacter
};

// Where key bytes come from.
class KeyByteSource {
 public:
  virtual ~KeyByteSource() = default;
  // The next byte, waiting as long as it takes; -1 at the end of the input.
  virtual int Next() = 0;
  // The next byte if one arrives within `milliseconds`, else -1.
  virtual int NextWithin(int milliseconds) = 0;
  // Forgets bytes read ahead and not yet taken.
  virtual void DiscardBuffered() {}
};

// How long the rest of an escape sequence may take to arrive.
inline constexpr int kEscapeSequenceMilliseconds = 50;

Key ReadKey(KeyByteSource& source);

}  // namespace plux
