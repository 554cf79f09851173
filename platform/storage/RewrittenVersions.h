// The versions records had before a transaction rewrote them.
//
// A put raises the record's version in the row and in the open that wrote
// it, so the open's next put can tell whether anyone else changed the record
// meanwhile. When the transaction then rolls back (or its commit fails and is
// undone), the row's version goes back with it; the open's must go back too,
// or the same user's next put of that record (OK pressed again after a
// failed save) would be taken for a change by another station.
#pragma once

#include <cstdint>

namespace storage {

class Connection;

namespace rewritten {

// Gives `open` back the version `version` of record `rid`.
using Restore = void (*)(void* open, std::int64_t rid, std::int64_t version);

// Before `open`'s rewrite of record `rid` in `connection`'s transaction: the
// first call for that open and record keeps the record's version before it,
// to be given back should the transaction roll back; later calls change
// nothing.
void note(const Connection& connection, void* open, std::int64_t rid, std::int64_t version, Restore restore);
// `connection`'s transaction ended: when it rolled back, every version kept
// for it is given back; either way they are dropped.
void settle(const Connection& connection, bool rolledBack);
// `open` is closed: nothing is given back to it any more.
void forget(const void* open);

}  // namespace rewritten
}  // namespace storage
