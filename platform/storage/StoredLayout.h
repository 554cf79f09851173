// What a keyed data file says of itself: the layout and key signatures that
// every database of ours keeps in its own table, read without opening the
// file under any declaration. A program that knows several layouts of one
// file (the current one and older ones) tells which one a file holds by
// comparing these with its candidates' signatures (RecordLayout), instead of
// trying an open under each.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace storage {

struct StoredLayout {
    enum class Found { Layout, Missing, NotOurs, NoSuchTable, Unreadable };
    Found found = Found::Unreadable;
    std::string layout, keys;  // the signatures, when found == Layout
    std::string problem;       // SQLite's text when Unreadable
};

// The signatures of `table` in the database at `database` ("" names the table
// of a file that holds one). A file that is not one of our databases (a file
// of another program's format, say) is NotOurs; nothing is ever written.
StoredLayout storedLayout(const std::filesystem::path& database, std::string_view table = {});

}  // namespace storage
