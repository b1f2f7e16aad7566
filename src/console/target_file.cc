/*
 * Opens an output target with its old contents intact, and decides from the open descriptor
 * whether they may be discarded. ConfigurationInputs collects the identities to protect, Open or
 * StandardOutput supplies the descriptor, and Claim compares the two. Claim has to come before the
 * first write, because its truncation would discard anything already written.
 */
#include "console/target_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "config/file_names.h"
#include "platform/fatal_error.h"

namespace plux {

std::vector<InputFile> ConfigurationInputs(std::string_view node1_path,
                                           const DosFileSystem& files) {
  std::vector<InputFile> inputs;
  for (const std::string& name :
       {std::string(kSystemFileName), std::string(kEchoAreaFileName), std::string(kLinkFileName),
        std::string(kUplinkFileName), ConferenceFileName(node1_path)}) {
    // A name without an identity is skipped, so the list can be shorter than five or even empty.
    if (const auto identity = files.IdentityOf(name)) inputs.push_back({name, *identity});
  }
  return inputs;
}

TargetFile TargetFile::Open(std::string_view target_name, const DosFileSystem& files,
                            CallSite where) {
  const std::string path = files.Resolve(target_name, where);
  // Not O_TRUNC: the name may turn out to be a configuration file (see Claim).
  const int fd = files.io().Open(path, O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0600);
  // A negative result carries the negated errno: -13 is reported as error 13 (EACCES).
  if (fd < 0) {
    RaiseFileFatal(OpenErrorCode(-fd), FileDetail{std::string(target_name), path, -fd, ""}, where);
  }
  return TargetFile(fd, std::string(target_name), path, true);
}

TargetFile TargetFile::StandardOutput(std::string_view target_name) {
  return TargetFile(STDOUT_FILENO, std::string(target_name), "/dev/stdout", false);
}

void TargetFile::Claim(const std::vector<InputFile>& inputs, std::string_view output,
                       CallSite where, const std::function<void()>& before_refusal) const {
  struct stat info;
  // Asking the descriptor rather than the path means a rename since Open cannot change which file
  // is checked.
  if (fstat(fd_, &info) != 0) {
    RaiseFileFatal(WriteErrorCode(errno), FileDetail{name_, path_, errno, ""}, where,
                   FileOperation::kWrite);
  }
  for (const InputFile& input : inputs) {
    if (input.identity == FileIdentity{info.st_dev, info.st_ino}) {
      if (before_refusal) before_refusal();
      RaiseFileFatal(ErrorCode::kPathFileAccessError,
                     FileDetail{name_, path_, 0,
                                "is the configuration file " + input.name + "; " +
                                    std::string(output) + " is never written over it"},
                     where);
    }
  }
  // Only regular files have contents to cut; pipes, terminals and already empty files skip the
  // call.
  if (empty_when_claimed_ && S_ISREG(info.st_mode) && info.st_size != 0 && ftruncate(fd_, 0) != 0) {
    RaiseFileFatal(WriteErrorCode(errno), FileDetail{name_, path_, errno, ""}, where,
                   FileOperation::kWrite);
  }
}

}  // namespace plux
