// MatchFindValue: a column's search over one value. Without "Case sensitive"
// both sides are compared in lower case.
#include <string>

#include "platform/expr/Function.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/FindReplace.h"

namespace tablebrowser {

bool MatchFindValue(std::string_view value, const ColumnSettings& settings) {
    std::string text = rt::clip(value);
    std::string wanted = rt::clip(settings.colfindstring);
    if (!settings.colfindcase) {
        text = rt::lower(text);
        wanted = rt::lower(wanted);
    }
    switch (settings.colfindtype) {
        case FindWhole:
            return text == wanted;
        case FindAnywhere:
            return text.find(wanted) != std::string::npos;
        case FindWildcard:
            return expr::matchPattern(text, wanted);
        default:
            return false;
    }
}

}  // namespace tablebrowser
