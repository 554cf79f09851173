// The request globals: one set per logical thread. A caller sets
// GlobalRequest and calls a window procedure; the callee copies and clears
// both globals; when its window closes it leaves GlobalResponse. VCRRequest
// carries a form's move-to-next/previous request back to its list.
#pragma once

namespace classlib {

struct RequestGlobals {
    int GlobalRequest = 0;
    int GlobalResponse = 0;
    long VCRRequest = 0;
};

// The calling logical thread's globals.
RequestGlobals& requestGlobals();
inline int& GlobalRequest() { return requestGlobals().GlobalRequest; }
inline int& GlobalResponse() { return requestGlobals().GlobalResponse; }
inline long& VCRRequest() { return requestGlobals().VCRRequest; }

}  // namespace classlib
