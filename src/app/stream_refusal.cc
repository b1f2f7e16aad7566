/*
 * Finds out whether standard output or standard error is open on a configuration file, comparing
 * file identities (device and inode) instead of names. The list of configuration files is made
 * only when at least one of the two descriptors is a regular file, and the result names the stream
 * that is still free for the message.
 */
#include "app/stream_refusal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "config/file_names.h"
#include "platform/shown_text.h"

namespace plux {
namespace {

// A regular file open on `fd`, as only a configuration file can be.
std::optional<FileIdentity> RegularFileOn(int fd) {
  struct stat info;
  // A failed fstat, as on a closed descriptor, counts as no regular file, so a closed stream
  // causes no refusal.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

}  // namespace

std::optional<StreamRefusal> RefuseStandardStreams(const DosFileSystem& files) {
  const std::optional<FileIdentity> out = RegularFileOn(STDOUT_FILENO);
  const std::optional<FileIdentity> err = RegularFileOn(STDERR_FILENO);
  if (!out && !err) return std::nullopt;  // a terminal, a pipe, nowhere
  const InputFile* out_input = nullptr;
  const InputFile* err_input = nullptr;
  // The two pointers point into this vector, so it must stay unchanged until the messages have
  // taken the names.
  const std::vector<InputFile> inputs = ConfigurationInputs(files);
  for (const InputFile& input : inputs) {
    if (out && input.identity == *out) out_input = &input;
    if (err && input.identity == *err) err_input = &input;
  }
  if (out_input == nullptr && err_input == nullptr) return std::nullopt;
  if (err_input == nullptr) {
    return StreamRefusal{STDERR_FILENO, "plux: standard output is the configuration file " +
                                            ShownAsPcText(out_input->name) +
                                            "; nothing is written to it\n"};
  }
  if (out_input == nullptr) {
    return StreamRefusal{STDOUT_FILENO, "plux: standard error is the configuration file " +
                                            ShownAsPcText(err_input->name) +
                                            "; nothing is written to it\n"};
  }
  // Both streams are configuration files: say_on stays -1 and the line empty, because there is
  // nowhere left to say it.
  return StreamRefusal{};
}

}  // namespace plux
