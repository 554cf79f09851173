// The fixture of the records library's window tests: a data-set folder with
// the code files in it, the headless host, writers of cows and bulls with
// their ancestry, and a minimal picker a test can register under a name the
// records windows look up (removed again when the test ends).
#pragma once

#include <string>
#include <vector>

#include "platform/classlib/Procedures.h"
#include "platform/runtime/Date.h"
#include "shared/StraightWrite.h"
#include "tests/codetables/CodeTableTest.h"

namespace recordstest {

using codetabletest::Fields;

class RecordsTest : public codetabletest::CodeTableTest {
  protected:
    void TearDown() override {
        for (const std::string& name : pickers_) classlib::unregisterProcedure(name);
        rt::fixNow(std::nullopt);
        CodeTableTest::TearDown();
    }

    // A picker under `name` that answers with the record of `file` whose key
    // `key` matches what `choose` puts in the buffer; cancelled when `choose`
    // is empty.
    void registerPicker(const std::string& name, std::function<bool()> choose) {
        pickers_.push_back(name);
        classlib::registerProcedure(name, [choose] {
            classlib::GlobalRequest() = 0;
            classlib::GlobalResponse() =
                choose && choose() ? classlib::RequestCompleted : classlib::RequestCancelled;
        });
    }

    // A cow with her recorded sire (0 none) and maternal sire code.
    static void cow(std::uint32_t number, const std::string& code, std::uint32_t sire = 0,
                    const char* maternalSire = "") {
        animal(number, code.c_str());
        changeAnimal(number, [&](dict::ZTC10Record& c) {
            c.SIRENUMBER = sire;
            c.MATERNALSIRECODE = maternalSire;
            c.NAME = "Cow " + code;
        });
    }
    static void bull(std::uint32_t number, const std::string& code, std::uint32_t sire = 0) {
        animal(number, code.c_str(), 0, 2);
        changeAnimal(number, [&](dict::ZTC10Record& c) {
            c.SIRENUMBER = sire;
            c.NAME = "Bull " + code;
        });
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : host.shown()) out.push_back(s.box.text);
        return out;
    }

  private:
    std::vector<std::string> pickers_;
};

}  // namespace recordstest
