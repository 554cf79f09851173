// The pieces of a query result's sort key (see SortPieces.h).
#include "queries/SortPieces.h"

#include <algorithm>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Number.h"

namespace vlk06 {

std::string sortPiece(std::string_view text, char type, int length, int places) {
    if (length <= 0) return {};
    const auto width = static_cast<std::size_t>(length);
    if (type == 'N') {
        rt::Decimal magnitude = rt::takenAsNumber(text);
        bool negative = magnitude < rt::Decimal();
        if (negative) magnitude = -magnitude;
        const std::size_t digits = width - 1;
        // Scaled by the places while it can still fit (an exact decimal holds 38 digits).
        bool saturated = false;
        for (int i = 0; i < places && !saturated; ++i) {
            saturated = rt::numberText(magnitude.rounded(0)).size() > std::min<std::size_t>(digits, 36);
            if (!saturated) magnitude *= rt::Decimal(10);
        }
        magnitude = magnitude.rounded(0);
        if (magnitude.isZero()) negative = false;  // a value that rounds to 0 sorts as 0
        std::string whole = rt::numberText(magnitude);
        // Past the width every value saturates.
        if (saturated || whole.size() > digits) whole = std::string(digits, '9');
        whole.insert(0, digits - whole.size(), '0');
        if (negative) {
            // The complement 10^digits - magnitude, so larger magnitudes sort first: the
            // nines' complement plus one (a magnitude of 10^digits or more saturates at 1).
            for (char& c : whole) c = static_cast<char>('9' - (c - '0'));
            for (std::size_t i = whole.size(); i-- > 0;) {
                if (whole[i] != '9') {
                    ++whole[i];
                    break;
                }
                whole[i] = '0';
            }
        }
        return std::string(1, negative ? '0' : '1') + whole;
    }
    if (type == 'D') {
        std::string day = std::to_string(std::max<long>(0, rt::takenAsNumber<long>(text)));
        if (day.size() > width) day = std::string(width, '9');
        return std::string(width - day.size(), '0') + day;
    }
    std::string piece(text.substr(0, std::min(width, text.size())));
    piece.erase(0, std::min(piece.find_first_not_of(' '), piece.size()));
    piece.resize(width, ' ');
    return piece;
}

}  // namespace vlk06
