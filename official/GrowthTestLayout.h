// What the growth-test reports share: the portrait page header (title, user,
// page number, date) and the block that describes the test group in the
// thread's ZTP50 buffer with its test centre (ZKS50 buffer).
#pragma once

#include "platform/report/Report.h"
#include "shared/ReportFrame.h"

namespace vlk3b {

// The page header with `title`; `frame` is set before the report runs.
void addGrowthTestPageHeader(report::Report& report, const shared::ReportFrame* const& frame, const char* title);
// The ten labelled values of the test group from `top` in `band`, and a rule
// under them; returns the height they take.
std::int32_t addTestGroupBlock(report::Band& band, std::int32_t top);
// The test group's centre in the ZKS50 buffer (cleared when it is not on file).
void fetchTestCentre();

}  // namespace vlk3b
