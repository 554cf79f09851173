// The register's list tests: a stored animal's field by its code, and a
// button pressed on the row of a code.
#pragma once

#include <string>
#include <vector>

#include "tests/codetables/CodeTableTest.h"

namespace registertest {

class RegisterListTest : public codetabletest::CodeTableTest {
  protected:
    // The field `label` of the stored animal with code `code`; "(none)" without one.
    static std::string animalField(const char* code, const char* label) {
        const std::vector<std::string> codes = column(dict::file::ZTC10, "C10:ANIMALCODE"),
                                       values = column(dict::file::ZTC10, label);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) return values[i];
        return "(none)";
    }
    // Highlights the row whose first column shows `code` and presses `button`.
    void act(classlib::Window& w, const char* code, const char* button) {
        const std::vector<std::string> codes = shown(w, 0);
        for (std::size_t i = 0; i < codes.size(); ++i)
            if (codes[i] == code) host_.pick(w, "?Browse:1", static_cast<int>(i) + 1);
        host_.press(w, button);
    }
};

}  // namespace registertest
