// Popup menu texts (see WindowPopup.h).
#include "platform/classlib/WindowPopup.h"

#include <cctype>

#include "platform/runtime/Text.h"

namespace classlib {

// Cuts the menu text at each bar and peels every piece from the front: icon prefix first, then the
// marks, so that what remains is the shown text. Looking up an item's text parses the whole menu
// again, which keeps its numbers the same as those of the parsed list. Nothing is stored between
// calls.
std::vector<PopupItem> parsePopup(std::string_view menu) {
    std::vector<PopupItem> items;
    int number = 0;
    std::size_t start = 0;
    // The bound includes the size itself, so an empty menu still gives one item, numbered 1 with
    // empty text, and a trailing bar adds an empty last item. After the last piece start is size +
    // 1, which ends the loop.
    while (start <= menu.size()) {
        const std::size_t bar = menu.find('|', start);
        std::string_view piece = menu.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        start = bar == std::string_view::npos ? menu.size() + 1 : bar + 1;
        PopupItem item;
        if (piece == "-") {
            item.separator = true;
            items.push_back(std::move(item));
            continue;
        }
        if (!piece.empty() && piece.front() == '[') {
            const std::size_t close = piece.find(']');
            if (close != std::string_view::npos) {
                const std::string_view inside = piece.substr(1, close - 1);
                const std::size_t open = inside.find('('), end = inside.rfind(')');
                // For "[X(a.ico)]~&Open" inside is "X(a.ico)", open is 1 and end is 7, so the icon
                // is the 5 characters "a.ico". A prefix without such brackets is still removed but
                // leaves the icon empty.
                if (open != std::string_view::npos && end != std::string_view::npos && end > open)
                    item.icon = std::string(inside.substr(open + 1, end - open - 1));
                piece.remove_prefix(close + 1);
            }
        }
        // Marks count only at the front, in either order.
        while (!piece.empty() && (piece.front() == '+' || piece.front() == '~')) {
            (piece.front() == '+' ? item.checked : item.disabled) = true;
            piece.remove_prefix(1);
        }
        item.text = std::string(piece);
        const std::size_t amp = piece.find('&');
        if (amp != std::string_view::npos && amp + 1 < piece.size())
            item.hotKey = static_cast<char>(std::toupper(static_cast<unsigned char>(piece[amp + 1])));
        item.number = ++number;
        items.push_back(std::move(item));
    }
    return items;
}

std::string popupItemText(std::string_view menu, int number) {
    for (const PopupItem& item : parsePopup(menu))
        if (!item.separator && item.number == number) {
            std::string text;
            for (std::size_t i = 0; i < item.text.size(); ++i)
                if (item.text[i] != '&') text += item.text[i];
            return text;
        }
    return {};
}

}  // namespace classlib
