// How the cow and animal cards run: one card per row of the thread's work file
// ZTW50, read by the numeric part of the animal code when the user sorts by
// number, else by the code, on the report frame; every card but the last is
// followed by DETAILBREAK, so each starts on a new page.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "cards/CardLayout.h"
#include "shared/ReportFrame.h"

namespace vlk3a {

struct CardOptions {
    bool departures = false;  // calves' left-herd codes, retained figures and left-herd lines
    // The breeding values of the card's scheme: the animal's own block and,
    // on the progeny-values cards, each calf's (none: no values at all).
    std::function<BreedingValues(std::uint32_t)> values{};
    bool ownEmptyCheck = false;  // an empty work file says "Data shortage" instead of "No Records"
};

// Runs a report on the frame over the thread's work file ZTW50 in the card
// order, with the files it reads open; `process` makes its process over the
// view. The response is left in GlobalResponse.
void runOverWorkFile(shared::ReportFrame& frame, std::span<const int> files,
                     const std::function<std::unique_ptr<report::ViewProcess>(classlib::ViewSource&)>& process);

// Runs the card report `procedure` with the layout; the response is left in GlobalResponse.
void runCardReport(const std::string& procedure, CardLayout& layout, CardOptions options);

}  // namespace vlk3a
