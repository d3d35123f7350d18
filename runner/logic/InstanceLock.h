#pragma once
// Only one runner at a time per user: an exclusive flock on a lock file in the user's own runtime
// directory (XDG_RUNTIME_DIR) or, without a usable one, in a private directory that the runner
// makes for the user under the temporary directory. No other user can create, replace or open
// the file in either, so no one else can block a run. The operating system drops the lock
// however the process ends (_Exit, a crash, a kill), so a lock is never left behind stale.
#include <string>

namespace qor {

inline constexpr const char* kInstanceLockName = "QORSIM32.lock";

// The directory of the lock file, made when it is the private one and missing; empty, with the
// reason in problem, when there is no directory that only this user can write.
std::string InstanceLockDirectory(std::string& problem);

enum class LockResult {
  Acquired,  // this process holds the lock (also when it held it already)
  Busy,      // another runner of this user holds it
  Failed,    // no lock file could be made: problem says why
};
LockResult AcquireInstanceLock(std::string& problem);
// Drops the lock this process holds, if any.
void ReleaseInstanceLock();

} // namespace qor
