// PRORESIZECLASS: the change in the window's size shared out to its
// controls by their rules.
#include "tablebrowser/classes/PRORESIZECLASS.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/classlib/WindowMetrics.h"
#include "tablebrowser/classes/PROFONTCLASS.h"
#include "tablebrowser/classes/PROQCLASS.h"

namespace tablebrowser {

namespace {

// Turns each change in the window's size into new places for the controls. The ADD methods fill
// one rule list through rule(). INIT takes the starting size, from which the first RESIZE measures
// its change; until INIT has set the window, RESIZE does nothing. VIEW copies the figures and
// rules into record queues for display.
int share(std::int32_t change, double percent) {
    // lround takes halves away from zero, so equal growth and shrinkage cancel out: a change of 25
    // at 50 percent gives 13, and -25 gives -13.
    return static_cast<int>(std::lround(change * percent / 100.0));
}

}  // namespace

// Finds the control's rule or appends one with all factors zero, so ADDMOVEX(5, 100) and then
// ADDRESIZEY(5, 50) fill the same entry. The reference points into the vector, and a later
// addition may move the entries, so use it at once.
RESIZECONTROLQTYPE& PRORESIZECLASS::rule(std::int32_t feq) {
    for (RESIZECONTROLQTYPE& entry : RESIZECONTROLQ)
        if (entry.FEQ == feq) return entry;
    RESIZECONTROLQTYPE entry;
    entry.FEQ = feq;
    return RESIZECONTROLQ.emplace_back(entry);
}

void PRORESIZECLASS::ADDMOVEXY(std::int32_t feq, double x, double y) {
    RESIZECONTROLQTYPE& entry = rule(feq);
    entry.MOVEX = x;
    entry.MOVEY = y;
}
void PRORESIZECLASS::ADDMOVEX(std::int32_t feq, double x) {
    rule(feq).MOVEX = x;
}
void PRORESIZECLASS::ADDMOVEY(std::int32_t feq, double y) {
    rule(feq).MOVEY = y;
}
void PRORESIZECLASS::ADDRESIZEXY(std::int32_t feq, double x, double y) {
    RESIZECONTROLQTYPE& entry = rule(feq);
    entry.RESIZEX = x;
    entry.RESIZEY = y;
}
void PRORESIZECLASS::ADDRESIZEX(std::int32_t feq, double x) {
    rule(feq).RESIZEX = x;
}
void PRORESIZECLASS::ADDRESIZEY(std::int32_t feq, double y) {
    rule(feq).RESIZEY = y;
}

void PRORESIZECLASS::windowSize(std::int32_t& width, std::int32_t& height) const {
    const classlib::CellSize cell = classlib::standardCell(windowFont(*RESIZEWINDOW));
    // Multiplying before the integer division keeps precision; the remainder is dropped. With a
    // cell width of 200, 801 pixels give 80100 / 200 = 400.
    width = RESIZEWINDOW->place().width * 100 / cell.width;
    height = RESIZEWINDOW->place().height * 100 / cell.height;
}

void PRORESIZECLASS::INIT(classlib::Window& window, bool fixMinimum, bool fixWidth, bool fixHeight) {
    RESIZEWINDOW = &window;
    FIXMINIMUM = fixMinimum;
    FIXWIDTH = fixWidth;
    FIXHEIGHT = fixHeight;
    windowSize(WINDOWWIDTH, WINDOWHEIGHT);
    MINWIDTH = PREVIOUSWIDTH = CURRENTWIDTH = WINDOWWIDTH;
    MINHEIGHT = PREVIOUSHEIGHT = CURRENTHEIGHT = WINDOWHEIGHT;
    // A direction that is not held passes 0: with only fixWidth set, the minimum is MINWIDTH by 0.
    if (FIXMINIMUM || FIXWIDTH || FIXHEIGHT)
        window.setMinimumSize(FIXMINIMUM || FIXWIDTH ? MINWIDTH : 0, FIXMINIMUM || FIXHEIGHT ? MINHEIGHT : 0);
}

void PRORESIZECLASS::RESIZE() {
    if (!RESIZEWINDOW) return;
    classlib::Window& window = *RESIZEWINDOW;
    windowSize(CURRENTWIDTH, CURRENTHEIGHT);
    // A window held at its size takes the least one back; its controls stay.
    if ((FIXMINIMUM && CURRENTWIDTH < MINWIDTH) || (FIXWIDTH && CURRENTWIDTH != MINWIDTH))
        CURRENTWIDTH = MINWIDTH;
    // The held figure must be in place before the change is worked out: with FIXMINIMUM and
    // MINHEIGHT 200, a measured 180 counts as 200.
    if ((FIXMINIMUM && CURRENTHEIGHT < MINHEIGHT) || (FIXHEIGHT && CURRENTHEIGHT != MINHEIGHT))
        CURRENTHEIGHT = MINHEIGHT;
    // The change is counted from the last RESIZE, not from INIT. From 400 to 440 it is 40, so
    // MOVEX 100 moves a control by 40 and RESIZEX 50 widens it by 20.
    WIDTHCHANGE = CURRENTWIDTH - PREVIOUSWIDTH;
    HEIGHTCHANGE = CURRENTHEIGHT - PREVIOUSHEIGHT;
    for (RESIZECONTROLQTYPE& entry : RESIZECONTROLQ) {
        // A rule whose control the window does not have is skipped, and its recorded place stays
        // as it was.
        if (!window.exists(entry.FEQ)) continue;
        classlib::Control& control = window[entry.FEQ];
        int x = control.x, y = control.y, width = control.width, height = control.height;
        if (WIDTHCHANGE != 0 && entry.MOVEX != 0) x += share(WIDTHCHANGE, entry.MOVEX);
        if (HEIGHTCHANGE != 0 && entry.MOVEY != 0) y += share(HEIGHTCHANGE, entry.MOVEY);
        if (WIDTHCHANGE != 0 && entry.RESIZEX != 0) width += share(WIDTHCHANGE, entry.RESIZEX);
        if (HEIGHTCHANGE != 0 && entry.RESIZEY != 0) height += share(HEIGHTCHANGE, entry.RESIZEY);
        if (x != control.x || y != control.y || width != control.width || height != control.height)
            window.setPosition(entry.FEQ, x, y, width, height);
        entry.XPOS = x;
        entry.YPOS = y;
        entry.WIDTH = width;
        entry.HEIGHT = height;
    }
    // Without this step the next call would apply the same change again to controls already moved.
    PREVIOUSWIDTH = CURRENTWIDTH;
    PREVIOUSHEIGHT = CURRENTHEIGHT;
}

void PRORESIZECLASS::VIEW() {
    using storage::FieldType;
    // Static storage matters because RecordQueue keeps a span over the declarations, not a copy.
    // The fields are packed without gaps: 20 + 4 gives the record length of 24 used below.
    static constexpr storage::FieldDeclaration kPropertyFields[] = {
        {.label = "NAME", .type = FieldType::String, .offset = 0, .size = 20},
        {.label = "VALUE", .type = FieldType::Long, .offset = 20, .size = 4},
    };
    static constexpr storage::FieldDeclaration kRuleFields[] = {
        {.label = "FEQ", .type = FieldType::Long, .offset = 0, .size = 4},
        {.label = "MOVEX", .type = FieldType::Real, .offset = 4, .size = 8},
        {.label = "MOVEY", .type = FieldType::Real, .offset = 12, .size = 8},
        {.label = "RESIZEX", .type = FieldType::Real, .offset = 20, .size = 8},
        {.label = "RESIZEY", .type = FieldType::Real, .offset = 28, .size = 8},
        {.label = "XPOS", .type = FieldType::Long, .offset = 36, .size = 4},
        {.label = "YPOS", .type = FieldType::Long, .offset = 40, .size = 4},
        {.label = "WIDTH", .type = FieldType::Long, .offset = 44, .size = 4},
        {.label = "HEIGHT", .type = FieldType::Long, .offset = 48, .size = 4},
    };
    PROQCLASS viewer;
    RecordQueue properties(kPropertyFields, 24);
    const std::pair<const char*, std::int32_t> figures[] = {
        {"WindowWidth", WINDOWWIDTH},     {"WindowHeight", WINDOWHEIGHT},
        {"PreviousWidth", PREVIOUSWIDTH}, {"PreviousHeight", PREVIOUSHEIGHT},
        {"CurrentWidth", CURRENTWIDTH},   {"CurrentHeight", CURRENTHEIGHT},
        {"WidthChange", WIDTHCHANGE},     {"HeightChange", HEIGHTCHANGE},
        {"MinWidth", MINWIDTH},           {"MinHeight", MINHEIGHT}};
    for (const auto& [name, value] : figures) {
        properties.clearRecord();
        properties.setText(0, name);
        properties.setText(1, std::to_string(value));
        properties.add();
    }
    viewer.VIEW(properties, "Properties");
    RecordQueue rules(kRuleFields, 52);
    for (const RESIZECONTROLQTYPE& entry : RESIZECONTROLQ) {
        rules.clearRecord();
        rules.setText(0, std::to_string(entry.FEQ));
        const double factors[] = {entry.MOVEX, entry.MOVEY, entry.RESIZEX, entry.RESIZEY};
        // Factors go to fields 1 to 4 and the place to 5 to 8, so both arrays must follow the
        // order of kRuleFields.
        for (std::size_t f = 0; f < 4; ++f) rules.setText(1 + f, std::to_string(factors[f]));
        const std::int32_t place[] = {entry.XPOS, entry.YPOS, entry.WIDTH, entry.HEIGHT};
        for (std::size_t f = 0; f < 4; ++f) rules.setText(5 + f, std::to_string(place[f]));
        rules.add();
    }
    viewer.VIEW(rules, "ResizeControlQ");
}

}  // namespace tablebrowser
