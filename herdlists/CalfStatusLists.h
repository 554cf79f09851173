// The two twin lists of the herd's breeding females, certified in calf and
// not certified in calf: one set-up window and one report layout, each list a
// design of its own (titles, sort texts, selection, columns).
#pragma once

#include <cstdint>
#include <string>

namespace vlk3a {

struct CalfStatusDesign;

extern const CalfStatusDesign kInCalf;
extern const CalfStatusDesign kNotInCalf;

// The set-up window: a sort order (and, not in calf, a minimum age); Print
// fills the thread's work file and prints the design's report.
void runCalfStatusSetUp(const CalfStatusDesign& design);
// The report over the rows in the order `sort` chooses.
void runCalfStatusReport(const CalfStatusDesign& design, std::uint8_t sort);

}  // namespace vlk3a
