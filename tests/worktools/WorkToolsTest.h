// The fixture of the work tools' window tests: the records fixture (a
// data-set folder with the code files, the headless host, cows and bulls)
// with writers of the cycle and calving records the raw lists show.
#pragma once

#include <string>

#include "tests/records/RecordsTest.h"

namespace worktoolstest {

class WorkToolsTest : public recordstest::RecordsTest {
  protected:
    void SetUp() override {
        RecordsTest::SetUp();
        seedCodes();
        dict::GLO::CS08 = (folder_ / "seeds" / "ZkS08").string();
        dict::GLO::CS03 = (folder_ / "seeds" / "ZkS03").string();
    }
    static void cycle(std::uint32_t cow, std::uint16_t lactation, std::int32_t date, std::uint16_t type,
                      std::uint32_t sire = 0) {
        add(dict::file::ZTA10, {{"A10:ANIMALNUMBER", std::to_string(cow)},
                                {"A10:LACTNUMBER", std::to_string(lactation)},
                                {"A10:CYCLEDATE", std::to_string(date)},
                                {"A10:TYPEOFCYCLE", std::to_string(type)},
                                {"A10:SIRENUMBER", std::to_string(sire)},
                                {"A10:CYCLEDAYS", "21"}});
    }
    static void calving(std::uint32_t number, std::uint32_t cow, std::uint16_t lactation, std::int32_t date,
                        std::uint32_t sire = 0) {
        add(dict::file::ZTC15, {{"C15:CALVINGNUMBER", std::to_string(number)},
                                {"C15:ANIMALNUMBER", std::to_string(cow)},
                                {"C15:LACTNUMBER", std::to_string(lactation)},
                                {"C15:CALVINGDATE", std::to_string(date)},
                                {"C15:SIRENUMBER", std::to_string(sire)}});
    }
    static void calf(std::uint32_t calving, const std::string& code, std::uint16_t sex) {
        add(dict::file::ZTC16, {{"C16:CALVINGNUMBER", std::to_string(calving)},
                                {"C16:CALFCODE", code},
                                {"C16:SEX", std::to_string(sex)}});
    }
    // Puts the cycle record of the cow at `date` into the thread's buffer.
    static void loadCycle(std::uint32_t cow, std::uint16_t lactation, std::int32_t date) {
        dict::FileAccessClass& cycles = dict::Access::ZTA10();
        cycles.UseFile();
        cycles.ClearBuffer();
        dict::A10().ANIMALNUMBER = cow;
        dict::A10().LACTNUMBER = lactation;
        dict::A10().CYCLEDATE = date;
        ASSERT_EQ(cycles.TryFetch(shared::keyIndex("A10:ANIMALNUMBERKEY")), 0);
    }
};

}  // namespace worktoolstest
