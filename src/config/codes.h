// What the configuration's small codes mean: the group letter of an area or
// an uplink, a link's group flags, archive type, routing flag and the mailer
// type. A code outside its table has no name (the empty text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace plux {

// A group number g is the letter with character code 65 + g (0 is A, 25 is Z,
// 26 is "["); from 191 on there is no such character.
constexpr bool HasGroupLetter(unsigned char group) { return group < 191; }
constexpr char GroupLetterCode(unsigned char group) { return static_cast<char>(65 + group); }

// The group letter as text, empty from 191 on.
struct GroupLetter {
  explicit constexpr GroupLetter(unsigned char group)
      : letter(GroupLetterCode(group)), length(HasGroupLetter(group) ? 1 : 0) {}
  std::string_view view() const { return {&letter, length}; }
  char letter;
  size_t length;
};

// The number of group letters a link's flags can grant: A to Z.
inline constexpr int kGroupFlagCount = 26;

// Whether bit `letter` (0 for A) of a link's group flags is set.
constexpr bool HasGroupFlag(uint32_t flags, int letter) { return (flags >> letter & 1u) != 0; }

// 26 letters A to Z, upper case where the flags grant the group.
struct GroupLetterText {
  char letters[32];  // the 26, and room to make them eight at a time
  std::string_view view() const { return {letters, kGroupFlagCount}; }
};
GroupLetterText GroupLetters(uint32_t flags);

// The archivers the processor knows, in the order of their codes and of their
// commands in corvane.dat.
inline constexpr std::string_view kArchiverNames[] = {"ZIP", "ARJ", "LHA", "ARC", "PAK"};
inline constexpr size_t kArchiverKinds = std::size(kArchiverNames);

// The archive type's name (kArchiverNames), empty from 5 on.
constexpr std::string_view ArchiveTypeName(unsigned char code) {
  return code < kArchiverKinds ? kArchiverNames[code] : std::string_view();
}

// The routing flag's name ("Normal", "Hold", "Direct", "Crash"), empty from
// 4 on.
constexpr std::string_view RoutingFlagName(unsigned char code) {
  constexpr std::string_view kNames[] = {"Normal", "Hold", "Direct", "Crash"};
  return code < std::size(kNames) ? kNames[code] : std::string_view();
}

// The mailer type: 1 is "Binkley", every other code "Front Door".
constexpr std::string_view MailerName(unsigned char code) {
  return code == 1 ? "Binkley" : "Front Door";
}

}  // namespace plux
