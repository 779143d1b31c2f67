// The low-level pieces of writing a file safely that the PC's saves and the hosts' own files
// share: one way to write every byte, one way to know the mode of a player's new file, one way
// to know a temporary by its name, and the errors that mean a folder's locks do not work at all.
#pragma once

#include <sys/types.h>

#include <string_view>

namespace quellix::pc {

// Writes bytes whole, again after an interrupted write; false with errno when it could not.
bool write_all(int fd, std::string_view bytes);

// The permissions a new file of the player's gets: everyone may read and write it, less what
// the player's umask takes away.
mode_t new_file_mode();

// A name mkstemp or mkdtemp made from prefix: prefix and then six letters or digits.
bool is_temporary_name(std::string_view name, std::string_view prefix);

// An error of flock that says the file system gives no locks here (fcntl's emulation on NFS
// refuses a descriptor not open for writing, some mounts have no locks at all), not that
// another holder has the lock.
bool locks_unavailable(int error);

}  // namespace quellix::pc
