// Work a logical thread does before other threads run: each hook runs on the
// thread that is about to be suspended (it waits for an event or yields),
// and on the main thread outside any fiber before it lets the ready threads
// run. The storage layer lets go of the file locks a read pass keeps.
#pragma once

namespace rt {

using SuspendHook = void (*)();
// Registers `hook` once; hooks run in registration order.
void addSuspendHook(SuspendHook hook);

}  // namespace rt
