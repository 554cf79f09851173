// The window model and its event loop (see Window.h).
#include "platform/classlib/Window.h"

#include <algorithm>
#include <any>
#include <optional>
#include <stdexcept>

#include "platform/classlib/ImageFile.h"
#include "platform/classlib/Picture.h"
#include "platform/classlib/WindowHost.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"

namespace classlib {

namespace {

// The runtime event kind that carries window events between fibers and hosts.
constexpr int kWindowEventKind = 7001;

// Names the window by serial, not by pointer, so an event still queued when its window closes
// matches nothing and no dead pointer is followed.
struct RoutedEvent {
    std::uint64_t window = 0;
    WindowEvent event;
};

// The open windows of each thread, oldest first; allOpen below holds those of all threads
// together.
rt::ThreadSlot<std::vector<Window*>> threadStack;
std::vector<Window*> allOpen;
// Each open() takes a new serial, so a window closed and opened again does not receive events sent
// to it the first time.
std::uint64_t nextSerial = 1;
WindowHost* currentHost = nullptr;
std::vector<rt::ThreadId> watchers;  // threads told when windows close or wait again

void tellWatchers() {
    for (rt::ThreadId thread : watchers) rt::post(thread, rt::Event{Window::kWindowsChanged, {}});
}

// Numeric values match by amount, so "1" equals "1.00"; text must match in case as well.
bool sameValue(const UseBinding& use, const std::string& a, const std::string& b) {
    if (use.numeric()) return rt::Decimal::fromText(a) == rt::Decimal::fromText(b);
    return rt::clip(a) == rt::clip(b);
}

// An entry with a range check takes only values inside it (a blank is no value).
bool inRange(const Control& c, const std::string& value) {
    if (!c.rangeChecked || c.type != ControlType::Entry || rt::trim(c.screen).empty()) return true;
    rt::Decimal number;
    // Text that does not parse as a number fails the check.
    if (!rt::Decimal::parse(rt::trim(value), number)) return false;
    // Both ends belong to the range: with 1 to 10, the values 1 and 10 pass and 10.5 does not.
    return !(number < rt::Decimal(static_cast<std::int64_t>(c.rangeLow))) &&
           !(rt::Decimal(static_cast<std::int64_t>(c.rangeHigh)) < number);
}

}  // namespace

// The switch has no default, which lets a compiler warn when a new control type lacks a code.
// Graph gives 0 too, so 0 does not identify a type.
int controlTypeCode(ControlType type) {
    switch (type) {
        case ControlType::List:
            return 14;
        case ControlType::Combo:
            return 15;
        case ControlType::Menu:
            return 19;
        case ControlType::Item:
            return 20;
        case ControlType::MenuBar:
            return 22;
        case ControlType::DropList:
            return 33;
        case ControlType::DropCombo:
            return 34;
        case ControlType::Toolbar:
            return 128;
        case ControlType::Prompt:
            return 1;
        case ControlType::String:
            return 2;
        case ControlType::Entry:
            return 3;
        case ControlType::Text:
            return 4;
        case ControlType::Button:
            return 5;
        case ControlType::Check:
            return 6;
        case ControlType::Option:
            return 7;
        case ControlType::Radio:
            return 8;
        case ControlType::Spin:
            return 9;
        case ControlType::Sheet:
            return 10;
        case ControlType::Tab:
            return 11;
        case ControlType::Progress:
            return 12;
        case ControlType::Group:
            return 13;
        case ControlType::Panel:
            return 16;
        case ControlType::Region:
            return 17;
        case ControlType::Image:
            return 18;
        case ControlType::Box:
            return 21;
        case ControlType::Line:
            return 23;
        case ControlType::Graph:
            return 0;  // an add-on's control: no platform code
    }
    return 0;
}

Window::Window(std::string title) : title_(std::move(title)) {}

Window::~Window() {
    // The global lists hold plain pointers to open windows, so an open window has to leave them
    // before it dies.
    if (open_) close();
}

// ---- building ---------------------------------------------------------------

int Window::add(ControlType type, std::string equate, std::string text, int parent) {
    return addAt(nextId_, type, std::move(equate), std::move(text), parent);
}

int Window::addAt(int id, ControlType type, std::string equate, std::string text, int parent) {
    // 0 is kept out because find(), focus_ and event fields use it to mean no control.
    if (id == 0 || exists(id)) throw std::logic_error("control number " + std::to_string(id) + " is taken");
    if (!equate.empty() && equate[0] != '?') equate.insert(0, "?");
    // The empty name is tested first, since find("") would match any control that has no equate.
    // Names that differ only in case count as the same.
    if (!equate.empty() && find(equate)) throw std::logic_error("equate " + equate + " is taken");
    Control c;
    c.id = id;
    c.equate = std::move(equate);
    c.type = type;
    c.text = std::move(text);
    c.parent = parent;
    if (type == ControlType::Sheet || type == ControlType::List) c.selection = 0;
    controls_.push_back(std::move(c));
    // Adding at number 50 makes the next automatic number 51; adding at a lower free number does
    // not move the counter back.
    if (id >= nextId_) nextId_ = id + 1;
    // The first tab added makes page 1 the chosen one. The sheet has to exist before its tabs,
    // because the lookup throws on an unknown parent.
    if (type == ControlType::Tab && parent) {
        Control& sheet = (*this)[parent];
        if (sheet.selection == 0) sheet.selection = 1;
    }
    return id;
}

void Window::destroy(int id) {
    controls_.erase(
        std::remove_if(controls_.begin(), controls_.end(), [id](const Control& c) { return c.id == id; }),
        controls_.end());
    // Otherwise focus_ would name a control that no longer exists.
    if (focus_ == id) focus_ = 0;
}

bool Window::exists(int id) const {
    return std::any_of(controls_.begin(), controls_.end(), [id](const Control& c) { return c.id == id; });
}

// Takes the name with or without its leading question mark and returns 0 when nothing matches.
int Window::find(std::string_view equate) const {
    std::string wanted(equate);
    if (!wanted.empty() && wanted[0] != '?') wanted.insert(0, "?");
    for (const Control& c : controls_)
        if (rt::equalNoCase(c.equate, wanted)) return c.id;
    return 0;
}

Control* Window::findControl(int id) {
    for (Control& c : controls_)
        if (c.id == id) return &c;
    return nullptr;
}

// Throws on an unknown number; code that may meet a destroyed control uses findControl() and tests
// for null.
Control& Window::operator[](int id) {
    if (Control* c = findControl(id)) return *c;
    throw std::out_of_range("no control " + std::to_string(id) + " in window \"" + title_ + "\"");
}

const Control& Window::operator[](int id) const {
    // Borrows the non-const lookup, which changes nothing, and hands the result back as const.
    return const_cast<Window&>(*this)[id];
}

Control& Window::control(std::string_view equate) {
    const int id = find(equate);
    if (!id) throw std::out_of_range("no control " + std::string(equate) + " in window \"" + title_ + "\"");
    return (*this)[id];
}

int Window::lastControl() const {
    int last = 0;
    // addAt() can place numbers out of sequence, so the last element need not hold the highest.
    for (const Control& c : controls_) last = std::max(last, c.id);
    return last;
}

// ---- properties -------------------------------------------------------------

void Window::touch(int id) {
    // The version grows with each change, so whoever remembers an earlier number can tell that the
    // control is different now. An unknown number is ignored.
    if (Control* c = findControl(id)) ++c->version;
}

void Window::setTitle(std::string title) {
    title_ = std::move(title);
}

// Sets the link alone; the screen text keeps its old value until display() runs.
void Window::setUse(int id, UseBinding use) {
    (*this)[id].use = std::move(use);
    touch(id);
}

void Window::setFormat(int id, std::string format) {
    Control& c = (*this)[id];
    // Parsed before the text is moved away on the next line.
    c.format = ListFormat::parse(format);
    c.formatText = std::move(format);
    touch(id);
}

void Window::setText(int id, std::string text) {
    (*this)[id].text = std::move(text);
    touch(id);
}

void Window::hide(int id, bool hidden) {
    (*this)[id].hidden = hidden;
    // A hidden control cannot keep the focus. Showing it again does not give the focus back.
    if (hidden && focus_ == id) focus_ = 0;
    touch(id);
}

void Window::disable(int id, bool disabled) {
    (*this)[id].disabled = disabled;
    touch(id);
}

void Window::setReadOnly(int id, bool readOnly) {
    (*this)[id].readOnly = readOnly;
    touch(id);
}

void Window::setDefaultButton(int id) {
    defaultButton_ = id;
}

void Window::setItems(int id, std::vector<std::pair<std::string, std::string>> items) {
    Control& c = (*this)[id];
    c.items = std::move(items);
    // A selection past the new end is dropped, not moved to the last item as setRows() does.
    if (c.selection > static_cast<int>(c.items.size())) c.selection = 0;
    touch(id);
}

void Window::setRows(int id, std::vector<ListRow> rows) {
    Control& c = (*this)[id];
    c.rows = std::move(rows);
    const int count = static_cast<int>(c.rows.size());
    // With row 5 selected, three new rows leave row 3 selected and no rows leave 0. When rows
    // arrive and nothing was selected, row 1 is.
    if (c.selection > count) c.selection = count;
    if (c.selection == 0 && count > 0) c.selection = 1;
    touch(id);
}

void Window::setSelection(int id, int selection) {
    (*this)[id].selection = selection;
    touch(id);
}

void Window::setRange(int id, long low, long high) {
    Control& c = (*this)[id];
    c.rangeLow = low;
    // Keeps low from passing high, which std::clamp requires in setProgress() and display(). A
    // call with 10 and 5 gives the range 10 to 10.
    c.rangeHigh = std::max(low, high);
    c.rangeChecked = true;
    touch(id);
}

void Window::setPosition(int id, int x, int y, int width, int height) {
    Control& c = (*this)[id];
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    touch(id);
}

void Window::setGraph(int id, GraphData graph) {
    Control& c = (*this)[id];
    c.graph = std::move(graph);
    touch(id);
}

void Window::setBusy(bool busy) {
    const bool was = busy_ > 0;
    // Calls nest: busy, busy, idle, idle tells the host twice, at the first and the last. An extra
    // idle call stays at 0.
    busy_ = busy ? busy_ + 1 : std::max(0, busy_ - 1);
    if (was != (busy_ > 0) && currentHost) currentHost->busyChanged(*this, busy_ > 0);
}

std::vector<std::pair<std::string, double>> paretoOrder(const GraphData& graph) {
    std::vector<std::pair<std::string, double>> bars = graph.points;
    // The stable sort leaves bars of equal height in the order the graph gave them.
    std::stable_sort(bars.begin(), bars.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return bars;
}

// Running percentages that line up with the bars of paretoOrder(): points 20, 50 and 30 sort to
// 50, 30, 20 and give 50, 80 and 100. A total of zero or less gives zeros, so nothing is divided
// by zero.
std::vector<double> paretoShares(const GraphData& graph) {
    const auto bars = paretoOrder(graph);
    double total = 0;
    for (const auto& bar : bars) total += bar.second;
    std::vector<double> shares;
    double running = 0;
    for (const auto& bar : bars) {
        running += bar.second;
        shares.push_back(total > 0 ? running * 100.0 / total : 0.0);
    }
    return shares;
}

void Window::setProgress(int id, long value) {
    Control& c = (*this)[id];
    // The range must be set beforehand, since later changes to it do not adjust a value already
    // stored.
    c.progress = std::clamp(value, c.rangeLow, c.rangeHigh);
    touch(id);
}

namespace {

// Rows and columns count from 1. Callers test this before they subtract 1 to index.
bool isCell(const Control& c, int row, int column) {
    return row >= 1 && row <= static_cast<int>(c.rows.size()) && column >= 1 &&
           column <= static_cast<int>(c.format.columns.size());
}

// A number a row carries in one of its fields (1-based); none when the field
// is missing or blank.
std::optional<long> rowNumber(const ListRow& row, int field) {
    if (field < 1 || static_cast<std::size_t>(field) > row.fields.size()) return std::nullopt;
    const std::string& text = row.fields[static_cast<std::size_t>(field - 1)];
    // A blank is kept apart from 0, so callers can fall back on the column's own setting.
    if (rt::clip(text).empty()) return std::nullopt;
    return static_cast<long>(rt::Decimal::fromText(text).toInt64());
}

}  // namespace

std::string Window::cellText(int id, int row, int column) const {
    const Control& c = (*this)[id];
    if (!isCell(c, row, column)) return {};
    const ListColumn& col = c.format.columns[static_cast<std::size_t>(column - 1)];
    const auto& fields = c.rows[static_cast<std::size_t>(row - 1)].fields;
    // A value field of 0 wraps round to a huge index, which the next test turns into an empty
    // text.
    const auto index = static_cast<std::size_t>(col.valueField - 1);
    if (index >= fields.size()) return {};
    // A style with a picture of its own shows the cell through it.
    const int style = cellStyle(id, row, column);
    const std::string& stylePicture = style ? c.styles[static_cast<std::size_t>(style - 1)].picture : col.picture;
    // A style without a picture leaves the column's picture in force.
    return formatPicture(fields[index], stylePicture.empty() ? col.picture : stylePicture);
}

void Window::setListStyle(int id, int style, ListStyle look) {
    if (style < 1) return;
    Control& c = (*this)[id];
    // Styles count from 1, so setting style 3 first also creates default styles 1 and 2.
    if (static_cast<std::size_t>(style) > c.styles.size()) c.styles.resize(static_cast<std::size_t>(style));
    c.styles[static_cast<std::size_t>(style - 1)] = std::move(look);
    touch(id);
}

int Window::cellStyle(int id, int row, int column) const {
    const Control& c = (*this)[id];
    if (!isCell(c, row, column)) return 0;
    const ListColumn& col = c.format.columns[static_cast<std::size_t>(column - 1)];
    long style = col.styleNumber;
    // A number in the row's style field goes before the column's style, and a blank or missing
    // field falls back to it.
    if (col.styleField)
        style = rowNumber(c.rows[static_cast<std::size_t>(row - 1)], col.styleField).value_or(style);
    // A number with no style behind it counts as no style: with two styles set, 5 gives 0.
    return style >= 1 && style <= static_cast<long>(c.styles.size()) ? static_cast<int>(style) : 0;
}

// Builds the look in layers, each over the one before: the control's font, the cell's style, then
// the colours held in the row. The order decides which wins.
CellLook Window::cellLook(int id, int row, int column) const {
    const Control& c = (*this)[id];
    CellLook look;
    look.font = c.font;
    if (!isCell(c, row, column)) return look;
    look.style = cellStyle(id, row, column);
    if (look.style) {
        const ListStyle& style = c.styles[static_cast<std::size_t>(look.style - 1)];
        // Each part of the style's font replaces the control's only when it is set, so a style may
        // change just the size.
        if (!rt::clip(style.font.name).empty()) look.font.name = style.font.name;
        if (style.font.size > 0) look.font.size = style.font.size;
        if (style.font.style >= 0) look.font.style = style.font.style;
        if (style.font.charset >= 0) look.font.charset = style.font.charset;
        look.textColour = style.font.colour;
        look.backColour = style.backColour;
        look.selectedTextColour = style.selectedTextColour;
        look.selectedBackColour = style.selectedBackColour;
    }
    const ListColumn& col = c.format.columns[static_cast<std::size_t>(column - 1)];
    if (col.colourField) {
        const ListRow& cells = c.rows[static_cast<std::size_t>(row - 1)];
        long* colours[] = {&look.textColour, &look.backColour, &look.selectedTextColour,
                           &look.selectedBackColour};
        // Four fields in a row are read: a colour field of 3 takes text, background, selected text
        // and selected background from fields 3 to 6. Blank, missing or negative ones leave the
        // colour from the style.
        for (int i = 0; i < 4; ++i)
            if (const auto colour = rowNumber(cells, col.colourField + i); colour && *colour >= 0)
                *colours[i] = *colour;
    }
    // A negative text colour means none was chosen, so the control's own font colour stands in.
    look.font.colour = look.textColour >= 0 ? look.textColour : c.font.colour;
    return look;
}

int Window::cellIcon(int id, int row, int column) const {
    const Control& c = (*this)[id];
    if (!isCell(c, row, column)) return 0;
    const ListColumn& col = c.format.columns[static_cast<std::size_t>(column - 1)];
    // An icon field of 0, or a blank one, gives icon 0.
    return static_cast<int>(rowNumber(c.rows[static_cast<std::size_t>(row - 1)], col.iconField).value_or(0));
}

bool Window::setImage(int id, std::string file) {
    Control& c = (*this)[id];
    const std::optional<ImageSize> size = imageFileSize(file);
    // When the size cannot be read, the earlier image is cleared too and the call returns false.
    c.imageFile = size ? std::move(file) : std::string();
    c.imageWidth = size ? size->width : 0;
    c.imageHeight = size ? size->height : 0;
    touch(id);
    return size.has_value();
}

void Window::mapKey(int id, int key, int button) {
    auto& keys = (*this)[id].keyButtons;
    // The old mapping goes first, so a key has one button at most; passing button 0 just removes
    // it.
    std::erase_if(keys, [key](const auto& mapped) { return mapped.first == key; });
    if (button) keys.emplace_back(key, button);
}

void Window::setProperty(int number, std::string value, int id) {
    properties_[{id, number}] = std::move(value);
    // Number 0 means the window itself, which has its own version counter.
    if (id)
        touch(id);
    else
        ++windowVersion_;
}

void Window::setCentred(bool centred) {
    centred_ = centred;
    ++windowVersion_;
}

void Window::setWindowHidden(bool hidden) {
    windowHidden_ = hidden;
    ++windowVersion_;
}

void Window::placeBeside(int id, int field) {
    (*this)[id].beside = field;
    touch(id);
}

void Window::setMinimumSize(int width, int height) {
    minimumWidth_ = std::max(0, width);
    minimumHeight_ = std::max(0, height);
    ++windowVersion_;
}

void Window::maximize() {
    placeRequest_ = PlaceRequest::Maximize;
    // The serial makes a repeated request stand out, as the request kind alone would look
    // unchanged.
    ++placeRequestSerial_;
    ++windowVersion_;
}

void Window::recentre(const WindowPlace& before) {
    // There is one request slot, so this replaces an earlier maximize and the other way round.
    placeRequest_ = PlaceRequest::Recentre;
    recentreFrom_ = before;
    ++placeRequestSerial_;
    ++windowVersion_;
}

WindowPlace recentred(const WindowPlace& before, const WindowPlace& now) {
    WindowPlace place = now;
    // Keeps the old centre: x 100 and width 400 shrinking to 200 gives x 200, so the middle stays
    // at 300. Growth that would push the edge below 0 stops at 0. An earlier x of 0 or less leaves
    // the present x.
    if (before.x > 0) place.x = std::max(0, before.x + (before.width - now.width) / 2);
    if (before.y > 0) place.y = std::max(0, before.y + (before.height - now.height) / 2);
    return place;
}

std::string Window::property(int number, int id) const {
    const auto it = properties_.find({id, number});
    // A property never set and one set to an empty text read the same.
    return it == properties_.end() ? std::string() : it->second;
}

void Window::setDragIds(int id, std::vector<std::string> ids) {
    (*this)[id].dragIds = std::move(ids);
    ++(*this)[id].version;
}

void Window::setDropIds(int id, std::vector<std::string> ids) {
    (*this)[id].dropIds = std::move(ids);
    ++(*this)[id].version;
}

void Window::addAlert(int key) {
    // Each key is held once, however often it is added.
    if (!isAlert(key)) alerts_.push_back(key);
}

void Window::removeAlert(int key) {
    alerts_.erase(std::remove(alerts_.begin(), alerts_.end(), key), alerts_.end());
}

bool Window::isAlert(int key) const {
    return std::find(alerts_.begin(), alerts_.end(), key) != alerts_.end();
}

void Window::setTimer(std::uint32_t hundredths) {
    timerInterval_ = hundredths;
    // On a closed window the interval is just remembered, and open() starts the timer. On an open
    // one the running timer is stopped first; 0 leaves none.
    if (!open_) return;
    if (timerId_) rt::stopTimer(timerId_);
    timerId_ = hundredths ? rt::startTimer(hundredths, thread_) : 0;
}

// ---- run-time operations ----------------------------------------------------

void Window::display(int id) {
    for (Control& c : controls_) {
        if ((id && c.id != id) || !c.use.bound()) continue;
        const std::string value = c.use.get();
        switch (c.type) {
            case ControlType::Check:
                // The screen text "1" stands for checked, whatever value the variable uses;
                // update() turns it back into the true or false value.
                c.screen = sameValue(c.use, value, c.trueValue) ? "1" : "";
                break;
            case ControlType::Option:
                c.screen = value;
                break;
            case ControlType::DropList: {
                // The first item whose value matches is chosen. With no match, nothing is selected
                // and the screen text is empty.
                c.selection = 0;
                for (std::size_t i = 0; i < c.items.size(); ++i)
                    if (sameValue(c.use, c.items[i].second, value)) {
                        c.selection = static_cast<int>(i) + 1;
                        break;
                    }
                // Holds the item's value, not its listed text, because update() writes this text
                // straight to the variable.
                c.screen =
                    c.selection ? c.items[static_cast<std::size_t>(c.selection - 1)].second : std::string();
                break;
            }
            case ControlType::Sheet:
                c.selection = static_cast<int>(rt::Decimal::fromText(value).toInt64());
                break;
            case ControlType::Progress:
                c.progress =
                    std::clamp<long>(rt::Decimal::fromText(value).toInt64(), c.rangeLow, c.rangeHigh);
                break;
            case ControlType::List:
                break;
            default:
                c.screen = formatPicture(value, c.picture);
                break;
        }
        ++c.version;
    }
}

// A refused control does not stop the rest: the others are still stored, and the result is false
// if one or more failed.
bool Window::update(int id) {
    bool ok = true;
    for (Control& c : controls_) {
        if ((id && c.id != id) || !c.use.bound() || c.readOnly) continue;
        switch (c.type) {
            case ControlType::Check:
                c.use.set(c.screen == "1" ? c.trueValue : c.falseValue);
                break;
            case ControlType::Option:
            case ControlType::DropList:
                c.use.set(c.screen);
                break;
            case ControlType::Sheet:
                c.use.set(std::to_string(c.selection));
                break;
            case ControlType::Entry:
            case ControlType::Spin:
            case ControlType::Combo:
            case ControlType::DropCombo:
            case ControlType::Text: {
                // Raised to capitals on screen before decoding, so screen and variable agree.
                if (c.upper) c.screen = rt::upper(c.screen);
                std::string value;
                // The order matters: the text is decoded, the decoded value is checked, and only
                // then stored. A decoding or range failure leaves the variable as it was.
                if (!deformatPicture(c.screen, c.picture, value) || !inRange(c, value) || !c.use.set(value)) {
                    ok = false;
                    break;
                }
                // A spin value outside the range is corrected, not refused: with 1 to 10, typing
                // 15 stores 10 and shows it. inRange() checks entries alone.
                if (c.type == ControlType::Spin && c.use.numeric()) {
                    const long n = static_cast<long>(rt::Decimal::fromText(c.use.get()).toInt64());
                    const long clamped = std::clamp(n, c.rangeLow, std::max(c.rangeLow, c.rangeHigh));
                    if (clamped != n) c.use.set(std::to_string(clamped));
                    c.screen = formatPicture(c.use.get(), c.picture);
                }
                break;
            }
            default:
                break;
        }
    }
    return ok;
}

void Window::select(int id, int row) {
    Control& c = (*this)[id];
    focus_ = id;
    focusAccepted_ = false;
    ++selects_;
    // A row outside the list is ignored and the earlier selection stays, but the control still
    // takes the focus.
    if (row > 0 && c.type == ControlType::List && row <= static_cast<int>(c.rows.size())) c.selection = row;
    ++c.version;
    post(Event::Selected, id);
}

void Window::change(int id, std::string_view value) {
    Control& c = (*this)[id];
    // A bound control goes through its variable and back, so the screen shows the value as
    // formatted by display().
    if (c.use.bound()) {
        c.use.set(value);
        display(id);
    } else {
        c.screen = std::string(value);
        ++c.version;
    }
}

void Window::post(int event, int field, int key) {
    WindowEvent e{event, field, key, 0};
    // Events posted before the window opens wait in pending_, to be handled after OpenWindow.
    if (!open_) {
        pending_.push_back(e);
        return;
    }
    deliver(e);
}

void Window::deliver(WindowEvent event) {
    if (!open_) return;
    // Sent through the owning thread's queue, not put straight into pending_, so a post from
    // another thread also wakes accept().
    rt::post(thread_, rt::Event{kWindowEventKind, RoutedEvent{serial_, event}});
}

// ---- the loop -----------------------------------------------------------------

void Window::open() {
    if (open_) return;
    open_ = true;
    // Events and timer ticks go to this thread, so the thread that opens the window must be the
    // one that calls accept().
    thread_ = rt::ThreadContext::current().id();
    serial_ = nextSerial++;
    threadStack->push_back(this);
    allOpen.push_back(this);
    // Put at the front so the procedure sees it before events posted earlier.
    pending_.push_front(WindowEvent{Event::OpenWindow, 0, 0, 0});
    // A control selected before opening keeps the focus; otherwise the first in tab order gets it.
    if (!focus_) {
        const std::vector<int> order = tabOrder();
        if (!order.empty()) focus_ = order.front();
    }
    if (timerInterval_) timerId_ = rt::startTimer(timerInterval_, thread_);
    // Told last, when the window is already in both lists and has its serial and focus.
    if (currentHost) currentHost->windowOpened(*this);
}

void Window::close() {
    // Makes a second close harmless, such as the destructor's after an explicit one.
    if (!open_) return;
    if (timerId_) rt::stopTimer(timerId_);
    timerId_ = 0;
    open_ = false;
    pending_.clear();
    drags_.clear();
    // The calling thread's stack is searched, so close() belongs on the thread that opened the
    // window.
    auto& stack = threadStack.in(rt::ThreadContext::current());
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
    allOpen.erase(std::remove(allOpen.begin(), allOpen.end(), this), allOpen.end());
    // By now the window has left both lists, so a host that reads them no longer finds it.
    if (currentHost) currentHost->windowClosed(*this);
    tellWatchers();
}

void Window::watchWindows(bool watch) {
    const rt::ThreadId self = rt::ThreadContext::current().id();
    // Removed first in either case, so a thread that asks twice is still told once.
    watchers.erase(std::remove(watchers.begin(), watchers.end(), self), watchers.end());
    if (watch) watchers.push_back(self);
}

struct WindowRouting {
    // Files a runtime event with the window of this thread it is for; events
    // for windows that have closed are dropped.
    static void route(const rt::Event& e) {
        if (e.kind == kWindowEventKind) {
            const auto* routed = std::any_cast<RoutedEvent>(&e.payload);
            if (!routed) return;
            // The whole stack is searched, not just the top window. An event for a window lower
            // down waits in its pending_ until that window's own loop runs again.
            for (Window* w : *threadStack)
                if (w->serial_ == routed->window) w->pending_.push_back(routed->event);
        } else if (e.kind == rt::kTimerEvent) {
            const auto* timer = std::any_cast<rt::TimerId>(&e.payload);
            if (!timer) return;
            // A tick is dropped while an earlier one waits, so a slow procedure does not find a
            // pile of them. A tick from a replaced timer carries an old id and matches no window.
            for (Window* w : *threadStack)
                if (w->timerId_ == *timer && !w->timerPending_) {
                    w->timerPending_ = true;
                    w->pending_.push_back(WindowEvent{Event::Timer, 0, 0, 0});
                }
        }
    }
};

bool Window::accept() {
    if (!open_) return false;
    // Waits until route() files something for this window; an event meant for another window only
    // brings the loop round again.
    while (pending_.empty()) {
        waiting_ = true;
        tellWatchers();
        rt::Event next = rt::waitForEvent();
        waiting_ = false;
        WindowRouting::route(std::move(next));
        // The window may have been closed during the wait, and close() empties pending_, so there
        // would be no front to take.
        if (!open_) return false;
    }
    current_ = pending_.front();
    pending_.pop_front();
    // Lets the next tick be queued once this one is taken.
    if (current_.event == Event::Timer) timerPending_ = false;
    // May turn the event into Rejected, so the caller must read it from current_ after accept()
    // returns.
    prepare(current_);
    return true;
}

// What the runtime does before the procedure sees an event: a control's new
// value is taken into its variable when the control is accepted or changes.
void Window::prepare(WindowEvent& e) {
    if (e.event == Event::Dragged || e.event == Event::Dropped) {
        // A drag's two events name its identifier; the text the source's
        // procedure set on Dragged is what the target reads on Dropped.
        if (drags_.empty()) return;
        // The identifier stays at the front through Dragged and is removed on Dropped, so both
        // events of one drag name the same one and the next drag follows.
        dragId_ = drags_.front();
        if (e.event == Event::Dragged)
            dropText_.clear();
        else
            drags_.pop_front();
        return;
    }
    // Window events carry field 0, which update() would take to mean every control.
    if (!e.field) return;
    // The control may have been destroyed while the event was waiting.
    Control* c = findControl(e.field);
    if (!c) return;
    // Typed controls hand over their value when accepted; drop lists, spins, sheets and options do
    // so on a new selection too. Other events leave the variables alone.
    const bool takesValue = (e.event == Event::Accepted &&
                             (c->type == ControlType::Entry || c->type == ControlType::Spin ||
                              c->type == ControlType::Check || c->type == ControlType::Option ||
                              c->type == ControlType::DropList || c->type == ControlType::DropCombo ||
                              c->type == ControlType::Combo || c->type == ControlType::Text)) ||
                            (e.event == Event::NewSelection &&
                             (c->type == ControlType::DropList || c->type == ControlType::Spin ||
                              c->type == ControlType::Sheet || c->type == ControlType::Option));
    if (takesValue && e.event == Event::Accepted && c->type == ControlType::DropCombo && c->mustMatch &&
        !rt::clip(c->screen).empty()) {
        // Typed text that is no listed entry is cleared and the cursor stays.
        bool listed = false;
        // With an item shown as "Germany" and valued "DE", typing "germany" or "de" leaves "DE" on
        // screen, which update() then stores.
        for (const auto& [text, value] : c->items)
            if (rt::equalNoCase(rt::clip(text), rt::clip(c->screen)) ||
                rt::equalNoCase(rt::clip(value), rt::clip(c->screen))) {
                c->screen = value;
                listed = true;
                break;
            }
        if (!listed) {
            c->screen.clear();
            ++c->version;
            e.event = Event::Rejected;
            return;
        }
    }
    // A value that cannot be stored turns the event into Rejected, so the procedure does not treat
    // it as accepted.
    if (takesValue && !update(e.field)) {
        e.event = Event::Rejected;
        return;
    }
}

// Gives a copy, so the caller may close windows while going through it.
std::vector<Window*> Window::threadWindows() {
    return *threadStack;
}

// Gives the live list, which changes as windows open and close; copy it before a loop that does
// either.
const std::vector<Window*>& Window::openWindows() {
    return allOpen;
}

// ---- host ------------------------------------------------------------------------

void setWindowHost(WindowHost* host) {
    currentHost = host;
    // A new host learns the language but is not told of windows already open; null detaches the
    // host.
    if (host) host->setLanguage(userLanguage());
}
WindowHost* windowHost() {
    return currentHost;
}

}  // namespace classlib
