// The three weighing forms taken to the scale, one box design described by
// data: each animal in a box with its fields and an empty space for the mass,
// boxes side by side across the page, grouped by weigh group.
#pragma once

#include <cstdint>

namespace vlk3a {

struct WeighFormDesign;

extern const WeighFormDesign kGroupWeighForm;
extern const WeighFormDesign kAgeGroupWeighForm;
extern const WeighFormDesign kDamGroupWeighForm;

// The form over the thread's work file, dated `weighDate`.
void runWeighForm(const WeighFormDesign& design, std::int32_t weighDate);

}  // namespace vlk3a
