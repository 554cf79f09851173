// Versions to give back after a rollback (see RewrittenVersions.h).
#include "platform/storage/RewrittenVersions.h"

#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace storage::rewritten {
namespace {

struct Kept {
    std::int64_t version;
    Restore restore;
};
using Key = std::tuple<const Connection*, void*, std::int64_t>;  // by connection first

// The records rewritten by the transactions now running (a cascade: many).
struct Rewrites {
    std::mutex mutex;
    std::map<Key, Kept> kept;
    // How many of `kept` each open has: closing an open without any (a code
    // table looked up and closed again inside a long transaction) must not
    // walk every record the transaction rewrote.
    std::unordered_map<const void*, std::size_t> perOpen;
};

Rewrites& rewrites() {
    static auto* r = new Rewrites;
    return *r;
}

}  // namespace

void note(const Connection& connection, void* open, std::int64_t rid, std::int64_t version, Restore restore) {
    Rewrites& r = rewrites();
    std::lock_guard lock(r.mutex);
    if (r.kept.try_emplace(Key{&connection, open, rid}, Kept{version, restore}).second) ++r.perOpen[open];
}

void settle(const Connection& connection, bool rolledBack) {
    std::vector<std::pair<Key, Kept>> ended;
    {
        Rewrites& r = rewrites();
        std::lock_guard lock(r.mutex);
        const auto first = r.kept.lower_bound(Key{&connection, nullptr, INT64_MIN});
        auto last = first;
        while (last != r.kept.end() && std::get<0>(last->first) == &connection) ++last;
        if (first == last) return;
        for (auto it = first; it != last; ++it) {
            const auto count = r.perOpen.find(std::get<1>(it->first));
            if (--count->second == 0) r.perOpen.erase(count);
        }
        if (rolledBack) ended.assign(first, last);
        r.kept.erase(first, last);
    }
    for (const auto& [key, kept] : ended) kept.restore(std::get<1>(key), std::get<2>(key), kept.version);
}

void forget(const void* open) {
    Rewrites& r = rewrites();
    std::lock_guard lock(r.mutex);
    if (r.perOpen.erase(open) == 0) return;
    std::erase_if(r.kept, [open](const auto& entry) { return std::get<1>(entry.first) == open; });
}

}  // namespace storage::rewritten
