// What the animal form's tests and quick intake's share: a data set with the
// sex codes, the cow DAM1 (Vlakte Bella, out of GRAN, by BUL2, in her second
// lactation) and the bull BUL2, and the program folder's code files pointed
// at the test's own folder.
#pragma once

#include "tests/codetables/CodeTableTest.h"

namespace registertest {

class AnimalFormTest : public codetabletest::CodeTableTest {
  protected:
    void SetUp() override {
        CodeTableTest::SetUp();
        dict::GLO::CS02 = (folder_ / "ZkS02").string();
        dict::GLO::CS05 = (folder_ / "ZkS05").string();
        add(dict::file::ZKS03, {{"CS03:SEX", "1"}, {"CS03:DESCRIPTION", "Female"}});
        add(dict::file::ZKS03, {{"CS03:SEX", "2"}, {"CS03:DESCRIPTION", "Male"}});
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "1"},
                                {"C10:ANIMALCODE", "DAM1"},
                                {"C10:NAME", "Bella"},
                                {"C10:PREFIX", "Vlakte"},
                                {"C10:DAMCODE", "GRAN"},
                                {"C10:DAMNAME", "Granny"},
                                {"C10:SEX", "1"},
                                {"C10:ANIMALCLASS", "1"},
                                {"C10:LACTATIONNUMBER", "2"},
                                {"C10:SIRENUMBER", "2"}});
        add(dict::file::ZTC10, {{"C10:ANIMALNUMBER", "2"},
                                {"C10:ANIMALCODE", "BUL2"},
                                {"C10:NAME", "Bull"},
                                {"C10:SEX", "2"},
                                {"C10:ANIMALCLASS", "2"}});
    }
};

}  // namespace registertest
