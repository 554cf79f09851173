// What the files of QtWindow share (and no other file includes): the model's
// names they use, how an edit-in-place entry is known and how dialog units
// become pixels of a widget's font.
#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QWidget>

#include "platform/classlib/BrowseCells.h"
#include "platform/classlib/Window.h"
#include "platform/runtime/Text.h"

namespace qthost {

using classlib::Control;
using classlib::ControlType;
namespace Key = classlib::Key;
namespace Event = classlib::Event;

// A list's cell editor: an entry or a drop list that names the list it edits
// over, or the entry "?EditInPlace" of the window's last list.
inline bool isEditInPlace(const classlib::Window& w, const classlib::Control& c) {
    if (c.type != classlib::ControlType::Entry && c.type != classlib::ControlType::DropList) return false;
    return !w.property(classlib::Prop::EditInPlaceOf, c.id).empty() ||
           (c.type == classlib::ControlType::Entry && rt::equalNoCase(c.equate, "?EditInPlace"));
}

// A size in dialog units as pixels of the widget's font (x: a quarter of the
// average character width, y: an eighth of the line height).
inline QSize dialogUnits(const QWidget& widget, int width, int height) {
    const QFontMetrics metrics(widget.font());
    return {width * metrics.averageCharWidth() / 4, height * metrics.height() / 8};
}

}  // namespace qthost
