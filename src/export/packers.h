// The Linux programs that pack and unpack mail bundles in place of the DOS
// archivers of the configuration, one row per archive type, and how a format
// writes their command lines and their recognition bytes in its own syntax.
// Every row round-trips a bundle with the Debian packages it names.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "config/codes.h"

namespace plux {

// A command line names the bundle as {archive}, the packets to pack as
// {files} and the directory to unpack into as {dir}; a format gives each
// placeholder its own spelling.
struct PackerPlaceholders {
  std::string_view archive;
  std::string_view files;
  std::string_view dir;
};

inline constexpr PackerPlaceholders kCrashMailPlaceholders{"%a", "%f", ""};
inline constexpr PackerPlaceholders kFidoconfigPlaceholders{"$a", "$f", "$p"};

struct LinuxPacker {
  std::string_view name;         // the archive type's name (kArchiverNames)
  std::string_view pack;         // adds {files} to {archive}, without their directories
  std::string_view unpack;       // unpacks {archive} into the current directory, no paths
  std::string_view unpack_into;  // the same into {dir}
  size_t offset;                 // where the recognition bytes begin in a bundle
  std::string_view signature;    // those bytes in hex, "??" for any byte
  std::string_view packages;     // the Debian packages that give the commands
};

// kArchiverNames' order. jlha's plain "e" restores the paths a bundle holds,
// so a bundle from another system would unpack where the tosser never looks:
// "ei" ignores them. arc writes its bundles readable by their owner only, so
// the tosser and the mailer that sends them must run as one user. No Debian
// package writes PAK's own methods: its bundles are made as ARC's, which
// every PAK reader unpacks.
inline constexpr std::array<LinuxPacker, kArchiverKinds> kLinuxPackers{{
    {"ZIP", "zip -j -q {archive} {files}", "unzip -j -o -q {archive}",
     "unzip -j -o -q {archive} -d {dir}", 0, "504b0304", "zip, unzip"},
    {"ARJ", "arj a -e -y {archive} {files}", "arj e -y {archive}", "arj e -y {archive} {dir}/", 0,
     "60ea", "arj"},
    {"LHA", "lha a {archive} {files}", "lha ei {archive}", "lha eiw={dir} {archive}", 2,
     "2d6c????2d", "jlha-utils"},
    {"ARC", "arc a {archive} {files}", "arc e {archive}", "cd {dir} && arc e {archive}", 0, "1a",
     "arc"},
    {"PAK", "arc a {archive} {files}", "arc e {archive}", "cd {dir} && arc e {archive}", 0, "1a",
     "arc"},
}};

// Appends `command` with each placeholder spelled as `marks` spells it.
void AppendPackerCommand(std::string_view command, const PackerPlaceholders& marks,
                         std::string& out);

// Appends the recognition bytes as CrashMail's PACKER line reads them: "?"
// for any byte (also before `offset`), a letter, digit or "-" as itself, any
// other byte as "$xx".
void AppendCrashMailRecognition(const LinuxPacker& packer, std::string& out);

}  // namespace plux
