// The end of a logical thread's scratch files (declarationFor in
// Dictionary.h gives each thread its own copies).
#pragma once

namespace dict {

// Called when the thread's file managers are gone: each copy the thread made
// is emptied and kept for the next thread that asks for the same file, or
// removed when it cannot be emptied. The copies kept are removed at process
// end.
void releaseThreadCopies();

}  // namespace dict
