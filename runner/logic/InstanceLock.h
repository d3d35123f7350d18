#pragma once
// Only one runner at a time: an exclusive flock on a lock file in the temporary directory. The
// operating system drops the lock however the process ends (_Exit, a crash, a kill), so a lock
// is never left behind stale.
#include <QString>

namespace qor {

// The lock file of the current user.
QString InstanceLockPath();
// Takes the lock without waiting; false when another process holds it. A lock file that cannot
// be opened at all (no temporary directory) counts as free, so the runner still runs.
bool AcquireInstanceLock();
// Drops the lock this process holds, if any.
void ReleaseInstanceLock();

} // namespace qor
