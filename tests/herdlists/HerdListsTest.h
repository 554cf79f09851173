// The fixture of the herd lists' tests: the cards' data-set folder with its
// recording preview (the text of every page), plus writers of birth groups
// and work-file rows.
#pragma once

#include <string>

#include "tests/cards/CardsTest.h"

namespace herdliststest {

using cardstest::Texts;
using codetabletest::Fields;

class HerdListsTest : public cardstest::CardsTest {
  protected:
    static void group(const std::string& code, const std::string& description, std::int32_t start = 0,
                      std::int32_t end = 0) {
        add(dict::file::ZTG10, {{"G10:GROUPCODE", code},
                                {"G10:GROUPDESCRIPTION", description},
                                {"G10:STARTINGDATE", std::to_string(start)},
                                {"G10:ENDINGDATE", std::to_string(end)}});
    }
    // Every text of every page of the last preview, in order.
    std::vector<std::string> allTexts() const {
        std::vector<std::string> out;
        for (const Texts& page : pageTexts) out.insert(out.end(), page.begin(), page.end());
        return out;
    }
};

}  // namespace herdliststest
