// A lock on a file's own inode, beside the locks on names in utxlib.h.
#pragma once

#include <string>

#include "foundation/utxlib.h"

namespace liskavor {

// An exclusive lock on the existing file PATH itself, for the rest of the
// process: on its inode, so that a second session reaching the same file
// through another name (a symbolic or a hard link) finds it Busy as well.
// The lock follows the file through a rename. Taking a file already held
// by this process is Taken; a missing file is Failed.
UxLockResult uxLockFile(const std::string& path);
// Lets go of the lock on PATH (tests).
void uxUnlockFile(const std::string& path);

}  // namespace liskavor
