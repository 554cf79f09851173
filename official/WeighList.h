// The one design of the performance-testing weigh lists of a birth group: a
// landscape list of the work rows the set-up left in ZTW50, each herd and
// breed under a head of its own (the breeder's address, then the list's own
// block, then the numbered column heads), one line an animal. A list is data:
// its title, the order its rows are read in, its head block and its columns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/Report.h"
#include "platform/report/Value.h"

namespace vlk3b {

struct WeighListColumn {
    std::string number;             // "" none
    std::vector<std::string> head;  // one or two lines, the last just above the column
    std::int32_t x = 0, width = 0;
    std::string picture;
    std::function<report::Value()> value;
};

struct WeighListDesign {
    std::string procedure, title;
    std::vector<std::string> order{};  // ZTW50 fields the rows are read in
    // Draws the list's own block of the head (y from 800 to 1400) of each herd and breed.
    std::function<void(report::Band& head)> headBlock{};
    std::vector<WeighListColumn> columns{};
    // Runs for each row once its animal, herd and breed are in the buffers, before the line prints.
    std::function<void()> takeRow{};
};

// Prints the list over the thread's ZTW50 (an empty file says "Data shortage").
void runWeighList(const WeighListDesign& design);

}  // namespace vlk3b
