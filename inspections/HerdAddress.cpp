// The breeder's address lines (see HerdAddress.h).
#include "inspections/HerdAddress.h"

namespace vlk07 {

// Joins the filled address lines with the post code, dropping an empty line: "" and "Box 5" with
// "1234" give "Box 5  1234" and "". With neither filled, both results are empty.
void herdAddressLines(const dict::ZTH10Record& herd, std::string& add1, std::string& add2) {
    const std::string first = herd.ADD1.clipped(), second = herd.ADD2.clipped();
    const std::string post = "  " + herd.POSTCODE.clipped();
    add1.clear();
    add2.clear();
    if (!first.empty() && !second.empty()) {
        add1 = first;
        add2 = second + post;
    } else if (!first.empty() || !second.empty()) {
        add1 = (first.empty() ? second : first) + post;
    }
}

}  // namespace vlk07
