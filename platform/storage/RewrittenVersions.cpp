// Versions to give back after a rollback (see RewrittenVersions.h).
#include "platform/storage/RewrittenVersions.h"

#include <map>
#include <mutex>
#include <tuple>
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
};

Rewrites& rewrites() {
    static auto* r = new Rewrites;
    return *r;
}

}  // namespace

void note(const Connection& connection, void* open, std::int64_t rid, std::int64_t version, Restore restore) {
    Rewrites& r = rewrites();
    std::lock_guard lock(r.mutex);
    r.kept.try_emplace(Key{&connection, open, rid}, Kept{version, restore});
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
        if (rolledBack) ended.assign(first, last);
        r.kept.erase(first, last);
    }
    for (const auto& [key, kept] : ended) kept.restore(std::get<1>(key), std::get<2>(key), kept.version);
}

void forget(const void* open) {
    Rewrites& r = rewrites();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.kept, [open](const auto& entry) { return std::get<1>(entry.first) == open; });
}

}  // namespace storage::rewritten
