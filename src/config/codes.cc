#include "config/codes.h"

namespace plux {

GroupLetterText GroupLetters(uint32_t flags) {
  GroupLetterText text;
  for (int m = 0; m < kGroupFlagCount; ++m) {
    text.letters[m] = static_cast<char>((HasGroupFlag(flags, m) ? 'A' : 'a') + m);
  }
  return text;
}

}  // namespace plux
