// The general lists' page and their run (see ListReport.h).
#include "lists/ListReport.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "dictionary/Dictionary.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/classlib/ViewFile.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/PreviewReport.h"
#include "shared/ReportFrame.h"

namespace vlk03 {

namespace {

// Widths and positions here are in thousandths of an inch. Bands start at x 500, so their right
// edge falls at 7500.
constexpr std::int32_t kWidth = 7000;
constexpr std::int32_t kLine = 156;
constexpr report::Font kTitleFont{"Arial", 12, report::FontBold, 0};

// Pictures come with or without the leading "@": "s40" becomes "@s40", while "@d17" and an empty
// picture pass unchanged.
std::string withMarker(const std::string& picture) {
    return picture.empty() || picture.front() == '@' ? picture : "@" + picture;
}

// How wide a picture prints in Arial 8: about 60 thousandths a character.
std::int32_t pictureWidth(const std::string& picture) {
    std::string p = picture.front() == '@' ? picture.substr(1) : picture;
    if (p.empty()) return 1000;
    if (p.front() == 'd' || p.front() == 'D') return 800;
    // The search starts after the type letter and takes the first run of digits, so "n13.3b"
    // counts 13 characters and gives 780. A picture without digits counts as 10 characters (600),
    // and "s2" would give 120 but is raised to 150.
    std::size_t digits = 1;
    while (digits < p.size() && !std::isdigit(static_cast<unsigned char>(p[digits]))) ++digits;
    const int characters = digits < p.size() ? std::atoi(p.c_str() + digits) : 10;
    return std::max(150, characters * 60);
}

class ListFrame : public shared::ReportFrame {
  public:
    ListFrame(const std::string& procedure, report::Report& layout, classlib::FileManager& file)
        : ReportFrame("vlk03", procedure, layout), file_(file) {}
    // The count is of the whole file, not of the records the view delivers.
    bool NoData() override { return file_.Records() == 0; }

  private:
    classlib::FileManager& file_;
};

}  // namespace

// The label is looked up once, when the layout is built, so an unknown label throws before
// anything prints. The function returned reads the file's buffer afresh at each call, and so
// follows the record as the run moves on.
std::function<report::Value()> fieldSource(const std::string& label) {
    const std::optional<dict::FieldInfo> field = dict::findField(label);
    if (!field) throw std::logic_error("no field " + label);
    const dict::FileInfo* file = field->file;
    const storage::FieldDeclaration* declaration = field->declaration;
    return [file, declaration]() -> report::Value {
        const auto* record = static_cast<const unsigned char*>(file->buffer());
        const unsigned char* bytes = record + declaration->offset;
        switch (declaration->type) {
            case storage::FieldType::SReal: {
                float value = 0;
                // Copied byte by byte because the field's offset in the record need not suit the
                // alignment of a float.
                std::memcpy(&value, bytes, sizeof value);
                return static_cast<double>(value);
            }
            case storage::FieldType::Real: {
                double value = 0;
                std::memcpy(&value, bytes, sizeof value);
                return value;
            }
            default:
                break;
        }
        const std::string text = classlib::ViewFile::fieldText(*declaration, record);
        switch (declaration->type) {
            case storage::FieldType::String:
            case storage::FieldType::CString:
            case storage::FieldType::PString:
            case storage::FieldType::Memo:
                return rt::clip(text);
            case storage::FieldType::Decimal:
            case storage::FieldType::PDecimal:
                // Built from the text rather than through a double, which would round fractions
                // such as 0.1.
                return rt::Decimal::fromText(text);
            default:
                // The remaining types go through their text as whole numbers. An empty text is
                // made "0" because stoll throws on it.
                return static_cast<std::int64_t>(std::stoll(text.empty() ? "0" : text));
        }
    };
}

// `frame` is a reference to the caller's pointer, which may still be null here: the user and
// today's date are read through it only when the fields are evaluated. The caller must set it
// before the run and keep the pointer variable alive as long as the report.
report::Band& listPageHeader(report::Report& report, const std::string& title, const shared::ReportFrame*& frame,
                             const std::vector<ListText>& headings, std::int32_t headerHeight,
                             std::int32_t lowerRule) {
    report.title = title;
    report::Band& header = report.pageHeader({500, 500, kWidth, headerHeight});
    header.string(title, {10, 10, 6969, 208}, "?String:Title").withFont(kTitleFont).aligned(report::Align::Center);
    header.field("?LOC:USER", {10, 240, 2600, 208}, "@s40", [&frame] { return report::Value{frame->user}; });
    header.pageNumber("?PAGECOUNT", {6365, 240, 615, 208}, "@pPage <<<#p").aligned(report::Align::Right);
    header.string("as at .:", {21, 458, 560, 208}, "?String:AsAt");
    header.field("?LOC:TODAY", {594, 458, 900, 208}, "@d17", [&frame] { return report::Value{frame->today}; });
    header.line({0, 677, kWidth, 0});
    for (std::size_t i = 0; i < headings.size(); ++i) {
        const ListText& heading = headings[i];
        std::int32_t width = heading.width;
        if (width == 0) {
            width = 1000;
            // Only headings later in the list are looked at and the first match wins, so a row's
            // headings must be listed from left to right. With texts at x 10 and 900 in one row,
            // the first gets a width of 890.
            for (std::size_t j = i + 1; j < headings.size(); ++j)
                if (headings[j].y == heading.y && headings[j].x > heading.x) {
                    width = headings[j].x - heading.x;
                    break;
                }
        }
        header.string(heading.text, {heading.x, heading.y, width, 208}).aligned(heading.align);
    }
    header.line({0, lowerRule, kWidth, 0});
    report.pageFooter({500, 10000, kWidth, 333}).line({0, 42, kWidth, 0});
    return header;
}

report::Control& placeField(report::Band& band, const ListField& field, std::int32_t lineHeight) {
    const std::string picture = withMarker(field.picture);
    const std::int32_t width = field.width != 0 ? field.width : pictureWidth(picture);
    // The list's own source goes first; without one, the name must be the label of a file field.
    std::function<report::Value()> source = field.source ? field.source : fieldSource(field.name);
    return band.field("?" + field.name, {field.x, field.y, width, lineHeight}, picture, std::move(source))
        .aligned(field.align);
}

void placeFields(report::Band& band, const std::vector<ListField>& fields, std::int32_t lineHeight) {
    for (const ListField& field : fields) {
        report::Control& control = placeField(band, field, lineHeight);
        // A width that was given stands. Fields not aligned left also keep theirs, since a wider
        // box would move their text.
        if (field.width != 0 || field.align != report::Align::Left) continue;
        std::int32_t room = band.rect.width - field.x;
        for (const ListField& other : fields)
            if (other.y == field.y && other.x > field.x) room = std::min(room, other.x - field.x);
        // The loop above sees fields of this list that are not placed yet; this one also sees
        // controls the band already held, such as labels.
        for (const report::Control& other : band.controls)
            if (other.rect.y == field.y && other.rect.x > field.x)
                room = std::min(room, other.rect.x - field.x);
        // The field only ever grows: a 600 wide field at x 100 with its neighbour at 1000 becomes
        // 900 wide, but with the neighbour at 500 it stays at 600.
        control.rect.width = std::max(control.rect.width, room);
    }
}

void printList(const ListDesign& design) {
    const dict::FileInfo* info = dict::findFile(design.file);
    if (!info) throw std::logic_error("no file " + design.file);
    const int fileIndex = dict::indexOf(*info);
    dict::FileRelateClass& relation = dict::relate(fileIndex);
    if (design.openRelated) relation.SetOpenRelated();
    // A file that cannot be opened was reported by the error object: the
    // report ends there, without a "no data" message or a preview.
    if (relation.Open() != 0) {
        classlib::GlobalResponse() = report::ResponseCancelled;
        return;
    }
    {
        // Declared before the layout, whose header fields refer to it. The inner block ends the
        // process, frame, view and layout before the relation is closed.
        const shared::ReportFrame* frame = nullptr;
        report::Report layout;
        // For another header height the body runs from 1725 to 10000, where the footer begins. The
        // header starts at 500, so it has room for a height of up to 1225.
        if (design.headerHeight != 1000) layout.body = {500, 1725, kWidth, 8275};
        listPageHeader(layout, design.title, frame, design.headings, design.headerHeight, design.lowerRule);
        report::Band& detail = layout.detail("Detail", kWidth, design.detailHeight);
        placeFields(detail, design.fields);
        for (const ListRule& rule : design.rules) detail.line({0, rule.y, kWidth, 0});

        std::vector<int> viewFields;
        for (const std::string& label : design.order) viewFields.push_back(shared::fieldIndex(label));
        classlib::RelationManagerView view(relation, viewFields);
        classlib::SortOrder order;
        // The sort order names fields by their position in `viewFields`, not by their index in the
        // file.
        for (std::size_t i = 0; i < viewFields.size(); ++i) order.push_back({static_cast<int>(i), false});
        view.setOrder(order);
        ListFrame manager(design.procedure, layout, dict::access(fileIndex));
        // Must come before Run, as the header's user and date are read through this pointer.
        frame = &manager;
        shared::DetailProcess process(view, manager, detail, design.prepare);
        manager.Run(process);
    }
    relation.Close();
}

}  // namespace vlk03
