// The private per-user folder that holds page files while reports run:
// $XDG_RUNTIME_DIR/kovantra/pages when the session has one, otherwise
// $TMPDIR (or /tmp)/kovantra-<uid>/pages. Only the user can enter it (0700);
// a folder of that name owned by someone else, or a link, is refused.
//
// Every report run gets a folder of its own, "<pid>-<n>", so two previews
// never share files, also when one report runs on two threads at once. The
// run folder goes when the run ends; sweepPageFolders, called at start-up,
// removes what runs of dead processes left behind (page images of herd data
// must not linger after a crash).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace report {

// The root folder, made when missing; empty when it cannot be made private.
std::filesystem::path pageRoot();
// Removes the run folders of processes that no longer run.
void sweepPageFolders();

class PageRun {
public:
    PageRun();  // makes the run folder; ok() tells whether that worked
    ~PageRun();  // removes the run folder and whatever is left in it
    PageRun(const PageRun&) = delete;
    PageRun& operator=(const PageRun&) = delete;

    bool ok() const noexcept { return !folder_.empty(); }
    const std::filesystem::path& folder() const noexcept { return folder_; }
    // "page-0001.kvp" ... in the run folder.
    std::filesystem::path pageFile(std::int32_t page) const;

private:
    std::filesystem::path folder_;
};

}  // namespace report
