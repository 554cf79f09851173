// PROFONTCLASS: the layout recorded under the window's font, then every
// place and size worked out again in proportion to the new font's cell.
#include "tablebrowser/classes/PROFONTCLASS.h"

#include <algorithm>
#include <cstdlib>

#include "platform/classlib/WindowHost.h"
#include "platform/classlib/WindowMetrics.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Text.h"
#include "tablebrowser/classes/ClassMessages.h"
#include "tablebrowser/classes/PROQCLASS.h"

namespace tablebrowser {

namespace {

using classlib::ControlType;

// Upper limit for the styles that SAVELISTSTYLES records for one list.
constexpr int kMostStyles = 255;

// Multiplies before dividing, in 64 bits, so the product cannot overflow and only the final result
// is truncated: 120 under a cell going from 150 to 175 becomes 21000 / 150 = 140. An unmeasured
// old cell (0) returns the value unchanged instead of dividing by zero.
std::int32_t scaled(std::int32_t value, std::int32_t to, std::int32_t from) {
    return from == 0 ? value : static_cast<std::int32_t>(static_cast<std::int64_t>(value) * to / from);
}

// A dialog-unit figure as pixels of a cell.
std::int32_t pixels(int units, std::int32_t cell) {
    // `cell` is the pixel size of 100 dialog units, hence the division: 30 units with a cell of
    // 175 are 5250 / 100 = 52 pixels, the fraction dropped.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(units) * cell / 100);
}

}  // namespace

classlib::FontSpec windowFont(const classlib::Window& window) {
    // The first control with both a name and a positive size decides; one that has only half a
    // font is passed over.
    for (const classlib::Control& control : window.controls())
        if (!control.font.name.empty() && control.font.size > 0) return control.font;
    return classlib::FontSpec{"MS Sans Serif", 8};
}

bool isListType(ControlType type) {
    return type == ControlType::List || type == ControlType::Combo || type == ControlType::DropList ||
           type == ControlType::DropCombo;
}

PROFONTCLASS::~PROFONTCLASS() {
    // Only a font kept in the settings is written here; when the caller handed the font to INIT,
    // the flag stays false. The window is not touched, so it may already be gone when this object
    // dies.
    if (ATTRIBUTEINITIALIZED && settings_) {
        // A blank name or a size that is not positive is not written over the stored values, but
        // the settings are still closed down.
        if (!rt::clip(FONTNAME).empty() && FONTSIZE > 0) {
            settings_->SET("FontName", rt::clip(FONTNAME));
            settings_->SET("FontSize", std::to_string(FONTSIZE));
            settings_->SAVE();
        }
        settings_->KILL();
    }
}

void PROFONTCLASS::GETSTANDARDDIMENSIONS(std::int32_t& width, std::int32_t& height) {
    // A 100 x 100 dialog-unit cell measured in the window's font as it is now.
    classlib::FontSpec font = THEWINDOW ? windowFont(*THEWINDOW) : classlib::FontSpec{};
    // FONTNAME and FONTSIZE take precedence over the window's own font. INIT and SET therefore
    // store the new font in them before calling this; the other way round, the cell of the
    // previous font would be measured.
    if (!rt::clip(FONTNAME).empty()) font.name = rt::clip(FONTNAME);
    if (FONTSIZE > 0) font.size = FONTSIZE;
    const classlib::CellSize cell = classlib::standardCell(font);
    width = cell.width;
    height = cell.height;
}

// Runs in a fixed order: take the layout font, measure its cell, record every control in pixels of
// that cell, and only then apply another font through SET. Recording after SET would take the
// changed fonts for the layout. The window is kept by pointer and must stay alive for as long as
// SET or SELECT may be called.
void PROFONTCLASS::INIT(classlib::Window& window, std::string_view windowName, std::string_view fontName,
                        std::int32_t fontSize) {
    THEWINDOW = &window;
    const classlib::FontSpec layout = windowFont(window);
    // The current font starts out equal to the layout font, so the measurement below gives the old
    // cell that all later scaling divides by.
    DEFAULTFONTNAME = FONTNAME = layout.name.substr(0, 80);
    DEFAULTFONTSIZE = FONTSIZE = layout.size;
    GETSTANDARDDIMENSIONS(POLDWIDTH, POLDHEIGHT);
    PWINDOWWIDTH = window.place().width;
    PWINDOWHEIGHT = window.place().height;
    // At this point the control list has not been refilled and, on a first INIT, the new cell is
    // still 0 x 0; the recorded controls are shown after the loop.
    if (DEBUGON) VIEWPROPERTIES();

    FONTCONTROLQ.clear();
    for (const classlib::Control& control : window.controls()) {
        // SET finds each control again by its number, so controls without a positive one are not
        // recorded.
        if (control.id <= 0) continue;
        FONTCONTROLQTYPE entry;
        entry.FEQ = control.id;
        entry.CONTROLTYPE = classlib::controlTypeCode(control.type);
        entry.OLDFONTNAME = control.font.name.substr(0, std::min<std::size_t>(control.font.name.size(), 80));
        entry.OLDFONTSIZE = control.font.size;
        // Positions and sizes go from dialog units to pixels once, here: with an old cell width of
        // 150, an x of 20 is recorded as 30. Horizontal figures use the cell's width, vertical
        // ones its height.
        entry.OLDXPOS = pixels(control.x, POLDWIDTH);
        entry.OLDYPOS = pixels(control.y, POLDHEIGHT);
        entry.OLDWIDTH = pixels(control.width, POLDWIDTH);
        entry.OLDHEIGHT = pixels(control.height, POLDHEIGHT);
        if (isListType(control.type)) {
            // A list without a line height of its own shows rows of the font's line (8 units).
            entry.OLDLINEHEIGHT = pixels(control.lineHeight > 0 ? control.lineHeight : 8, POLDHEIGHT);
            // Column numbers count from 1. The new width stays 0 until SET works it out.
            for (std::size_t c = 0; c < control.format.columns.size(); ++c)
                entry.LISTCOLUMNQ.push_back(LISTCOLUMNQTYPE{
                    static_cast<std::int32_t>(c + 1), pixels(control.format.columns[c].width, POLDWIDTH), 0});
            SAVELISTSTYLES(control.id, entry.LISTSTYLEQ);
        }
        FONTCONTROLQ.push_back(std::move(entry));
    }
    if (DEBUGON)
        showControls("Init: FontControlQ - " + rt::clip(DEFAULTFONTNAME) + " [" +
                     std::to_string(DEFAULTFONTSIZE) + "]");

    // A font from the caller needs both a name and a size. It is applied without opening any
    // settings, so it is not kept for the next time; with either one missing, the stored font is
    // used.
    if (!rt::clip(fontName).empty() && fontSize != 0) {
        SET(fontName, fontSize);
        return;
    }
    // Set before the call to SET at the end, which looks at this flag to decide whether to save
    // the font.
    ATTRIBUTEINITIALIZED = true;
    settings_ = std::make_unique<PROATTRIBUTECLASS>();
    const std::string name = rt::clip(windowName);
    // A window named "Orders" uses the set "font_Orders". Windows without a name all use "font"
    // and so share one stored font when they run in the same folder.
    settings_->INIT(name.empty() ? std::string("font") : "font_" + name, rt::currentFolder().string());
    // The layout's font is put in first, so there is something to read back when no font has been
    // kept yet.
    settings_->ADD("FontName", rt::clip(FONTNAME));
    settings_->ADD("FontSize", std::to_string(FONTSIZE));
    settings_->SAVE();
    // The set is a file the user can edit: a blank name or a size that is no
    // positive number keeps the layout's.
    const std::string storedName = settings_->VALUE("FontName");
    const std::string storedSize = settings_->VALUE("FontSize");
    // Text that is not numeric counts as 0, and 0 or less falls back to the layout's size. Name
    // and size fall back separately: a blank name with "12" gives the layout's font name at size
    // 12.
    const int size = rt::isNumeric(storedSize) ? std::atoi(rt::trim(storedSize).c_str()) : 0;
    SET(storedName.empty() ? rt::clip(FONTNAME) : storedName, size > 0 ? size : FONTSIZE);
}

// Scales each recorded figure by new cell over old cell and gives the live controls the font. The
// OLD figures are only read, so going from 8 to 12 and back to 8 returns exactly what INIT
// recorded.
void PROFONTCLASS::SET(std::string_view fontName, std::int32_t fontSize) {
    if (!THEWINDOW) return;
    const std::string name = rt::clip(fontName).substr(0, 80);
    // Names are compared without regard to case. When INIT ends with the layout's own font, this
    // return leaves the NEW figures of the fresh entries at 0.
    if (rt::lower(name) == rt::lower(rt::clip(FONTNAME)) && fontSize == FONTSIZE) return;
    classlib::Window& window = *THEWINDOW;
    // Must come before the measurement, which reads FONTNAME and FONTSIZE.
    FONTNAME = name;
    FONTSIZE = fontSize;
    GETSTANDARDDIMENSIONS(PNEWWIDTH, PNEWHEIGHT);
    if (DEBUGON) VIEWPROPERTIES();
    for (FONTCONTROLQTYPE& entry : FONTCONTROLQ) {
        entry.NEWXPOS = scaled(entry.OLDXPOS, PNEWWIDTH, POLDWIDTH);
        entry.NEWYPOS = scaled(entry.OLDYPOS, PNEWHEIGHT, POLDHEIGHT);
        entry.NEWWIDTH = scaled(entry.OLDWIDTH, PNEWWIDTH, POLDWIDTH);
        entry.NEWHEIGHT = scaled(entry.OLDHEIGHT, PNEWHEIGHT, POLDHEIGHT);
        // The line height is above 0 only for list-type controls, the only ones for which INIT
        // records it.
        if (entry.OLDLINEHEIGHT > 0)
            entry.NEWLINEHEIGHT = scaled(entry.OLDLINEHEIGHT, PNEWHEIGHT, POLDHEIGHT);
        for (LISTCOLUMNQTYPE& column : entry.LISTCOLUMNQ)
            column.NEWWIDTH = scaled(column.OLDWIDTH, PNEWWIDTH, POLDWIDTH);
        // A control may have gone since INIT. Its figures are still worked out, but the window is
        // not asked for it.
        if (!window.exists(entry.FEQ)) continue;
        classlib::Control& control = window[entry.FEQ];
        control.font.name = name;
        control.font.size = fontSize;
        // Every style keeps its font name and takes the new size.
        for (std::size_t s = 0; s < control.styles.size() && s < entry.LISTSTYLEQ.size(); ++s)
            control.styles[s].font.size = fontSize;
        window.touch(entry.FEQ);
    }
    // Saved at once, not just when the object is destroyed, so the choice does not depend on an
    // orderly close.
    if (ATTRIBUTEINITIALIZED && settings_) {
        settings_->SET("FontName", name);
        settings_->SET("FontSize", std::to_string(fontSize));
        settings_->SAVE();
    }
}

void PROFONTCLASS::SELECT() {
    if (!THEWINDOW) return;
    // Checked before the dialog opens, so the user does not choose a font that is then refused.
    if (THEWINDOW->place().maximized) {
        rt::message(said("Cannot set if window maximized||Reset size and ask again"), said("Denied"),
                    rt::Icon::Exclamation);
        return;
    }
    const std::optional<classlib::FontSpec> chosen =
        classlib::fontDialog(*THEWINDOW, "Select new font", classlib::FontSpec{rt::clip(FONTNAME), FONTSIZE});
    // Without a choice the font stays as it is; a chosen font without a positive size takes the
    // current size.
    if (chosen) SET(chosen->name, chosen->size > 0 ? chosen->size : FONTSIZE);
}

void PROFONTCLASS::SAVELISTSTYLES(std::int32_t feq, std::vector<LISTSTYLEQTYPE>& queue) {
    // Cleared before the checks, so a missing window or control leaves an empty queue and not the
    // styles of an earlier call.
    queue.clear();
    if (!THEWINDOW || !THEWINDOW->exists(feq)) return;
    const classlib::Control& control = (*THEWINDOW)[feq];
    for (std::size_t s = 0; s < control.styles.size() && s < kMostStyles; ++s) {
        const classlib::FontSpec& font = control.styles[s].font;
        // Stops here instead of skipping, so entry n of the queue is style n of the list. SET
        // relies on that when it walks both by the same index.
        if (font.name.empty()) break;
        queue.push_back(
            LISTSTYLEQTYPE{font.name.substr(0, std::min<std::size_t>(font.name.size(), 80)), font.size});
    }
}

void PROFONTCLASS::VIEWPROPERTIES() {
    rt::message(
        said("Window Width: %1|Window Height: %2|Old Width: %3|Old Height: %4|New Width: %5|New Height: %6",
             {std::to_string(PWINDOWWIDTH), std::to_string(PWINDOWHEIGHT), std::to_string(POLDWIDTH),
              std::to_string(POLDHEIGHT), std::to_string(PNEWWIDTH), std::to_string(PNEWHEIGHT)}),
        "", rt::Icon::Information);
    showControls("FontControlQ");
}

void PROFONTCLASS::showControls(const std::string& title) {
    using storage::FieldType;
    // Each offset is the one before plus its size, and the last, 140 + 8, gives the record length
    // of 148 used below. The code further down fills fields by position, so a field added or moved
    // here shifts those indexes too.
    static constexpr storage::FieldDeclaration kControlFields[] = {
        {.label = "FEQ", .type = FieldType::Long, .offset = 0, .size = 4},
        {.label = "CONTROLTYPE", .type = FieldType::Long, .offset = 4, .size = 4},
        {.label = "OLDFONTNAME", .type = FieldType::String, .offset = 8, .size = 80},
        {.label = "OLDFONTSIZE", .type = FieldType::Long, .offset = 88, .size = 4},
        {.label = "OLDXPOS", .type = FieldType::Long, .offset = 92, .size = 4},
        {.label = "OLDYPOS", .type = FieldType::Long, .offset = 96, .size = 4},
        {.label = "OLDWIDTH", .type = FieldType::Long, .offset = 100, .size = 4},
        {.label = "OLDHEIGHT", .type = FieldType::Long, .offset = 104, .size = 4},
        {.label = "OLDLINEHEIGHT", .type = FieldType::Long, .offset = 108, .size = 4},
        {.label = "NEWXPOS", .type = FieldType::Long, .offset = 112, .size = 4},
        {.label = "NEWYPOS", .type = FieldType::Long, .offset = 116, .size = 4},
        {.label = "NEWWIDTH", .type = FieldType::Long, .offset = 120, .size = 4},
        {.label = "NEWHEIGHT", .type = FieldType::Long, .offset = 124, .size = 4},
        {.label = "NEWLINEHEIGHT", .type = FieldType::Long, .offset = 128, .size = 4},
        {.label = "LISTCOLUMNQ",
         .type = FieldType::Real,
         .offset = 132,
         .size = 8,
         .picture = kQueueReference},
        {.label = "LISTSTYLEQ",
         .type = FieldType::Real,
         .offset = 140,
         .size = 8,
         .picture = kQueueReference},
    };
    static constexpr storage::FieldDeclaration kColumnFields[] = {
        {.label = "COLUMNNO", .type = FieldType::Long, .offset = 0, .size = 4},
        {.label = "OLDWIDTH", .type = FieldType::Long, .offset = 4, .size = 4},
        {.label = "NEWWIDTH", .type = FieldType::Long, .offset = 8, .size = 4},
    };
    static constexpr storage::FieldDeclaration kStyleFields[] = {
        {.label = "OLDFONTNAME", .type = FieldType::String, .offset = 0, .size = 80},
        {.label = "OLDFONTSIZE", .type = FieldType::Long, .offset = 80, .size = 4},
    };
    // The record lengths must match the tables above: 148 here, 12 for three column numbers, 84
    // for a style's 80-character name and its size.
    RecordQueue controls(kControlFields, 148);
    // Owns the column and style queues, to which the control records only refer. It must live
    // until the viewer returns; holding them by pointer keeps their addresses fixed while the
    // vector grows.
    std::vector<std::unique_ptr<RecordQueue>> nested;
    for (const FONTCONTROLQTYPE& entry : FONTCONTROLQ) {
        controls.clearRecord();
        const std::int32_t numbers[] = {entry.FEQ, entry.CONTROLTYPE};
        for (std::size_t f = 0; f < 2; ++f) controls.setText(f, std::to_string(numbers[f]));
        controls.setText(2, entry.OLDFONTNAME);
        const std::int32_t rest[] = {entry.OLDFONTSIZE, entry.OLDXPOS,      entry.OLDYPOS,
                                     entry.OLDWIDTH,    entry.OLDHEIGHT,    entry.OLDLINEHEIGHT,
                                     entry.NEWXPOS,     entry.NEWYPOS,      entry.NEWWIDTH,
                                     entry.NEWHEIGHT,   entry.NEWLINEHEIGHT};
        // The eleven figures fill fields 3 to 13, from OLDFONTSIZE to NEWLINEHEIGHT; 14 and 15 are
        // the two nested queues.
        for (std::size_t f = 0; f < std::size(rest); ++f) controls.setText(3 + f, std::to_string(rest[f]));
        if (!entry.LISTCOLUMNQ.empty()) {
            auto& columns = nested.emplace_back(std::make_unique<RecordQueue>(kColumnFields, 12));
            for (const LISTCOLUMNQTYPE& column : entry.LISTCOLUMNQ) {
                columns->clearRecord();
                columns->setText(0, std::to_string(column.COLUMNNO));
                columns->setText(1, std::to_string(column.OLDWIDTH));
                columns->setText(2, std::to_string(column.NEWWIDTH));
                columns->add();
            }
            controls.setReferencedQueue(14, columns.get());
        }
        if (!entry.LISTSTYLEQ.empty()) {
            auto& styles = nested.emplace_back(std::make_unique<RecordQueue>(kStyleFields, 84));
            for (const LISTSTYLEQTYPE& style : entry.LISTSTYLEQ) {
                styles->clearRecord();
                styles->setText(0, style.OLDFONTNAME);
                styles->setText(1, std::to_string(style.OLDFONTSIZE));
                styles->add();
            }
            controls.setReferencedQueue(15, styles.get());
        }
        controls.add();
    }
    PROQCLASS viewer;
    // Shown while `controls` and `nested` are still in scope, as the records point into them.
    viewer.VIEW(controls, title);
}

}  // namespace tablebrowser
