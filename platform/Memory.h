#pragma once
// Memory that the program has freed, given back to the system.

namespace qor {

// Gives back to the system what the C library keeps of freed memory: a large file read and
// dropped again (a result file's columns, the points of a plot) would otherwise stay with the
// program, for reuse by it alone, until it ends. Called where such data has just been freed.
void ReturnFreedMemory();

} // namespace qor
