#pragma once
// Only one runner at a time per user: an exclusive flock on a lock file in the user's own runtime
// directory (XDG_RUNTIME_DIR) or, without a usable one, in a private directory that the runner
// makes for the user under the temporary directory. No other user can create, replace or open
// the file in either, so no one else can block a run. The operating system drops the lock
// however the process ends (_Exit, a crash, a kill), so a lock is never left behind stale.
#include "platform/text/Result.h"

#include <string>

namespace qor {

inline constexpr const char* kInstanceLockName = "QORSIM32.lock";

// The directory of the lock file, made when it is the private one and missing; or why there is
// no directory that only this user can write.
TResult<std::string> InstanceLockDirectory();

// Who holds the lock once it could be made: that another runner holds it is the answer the
// lock is there for, not a failure.
enum class LockHolder {
  ThisProcess,    // also when it held the lock already
  AnotherRunner,  // of this user
};
// Who holds the lock, having taken it when free; or why no lock file could be made.
TResult<LockHolder> AcquireInstanceLock();
// Drops the lock this process holds, if any.
void ReleaseInstanceLock();

} // namespace qor
