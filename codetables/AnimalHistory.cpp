/*
 * Opens a window on one animal and supplies the keyed reads its history lists are built from. The
 * window works on the animal already in the ZTC10 buffer: Init copies its code, lets the base
 * class open everything under one read pass, and then puts the code in the title. The free
 * functions walk the calvings and calves of that animal through the shared ZTC15 and ZTC16
 * buffers, so a caller must expect those buffers to change. The code look-ups go through
 * fieldByKey instead, which works in the driver's own record and hands back a pointer into it.
 */
#include "codetables/AnimalHistory.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/WindowRequests.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/ReadPass.h"
#include "shared/HerdCalculations.h"
#include "shared/StraightWrite.h"

namespace vlk02 {

// The controls are left to the derived constructors, which add their lists and buttons after this
// one has run.
AnimalHistoryWindow::AnimalHistoryWindow(std::string procedure, std::string title, int file, Options options)
    : FileListWindow(std::move(procedure), std::move(title), file), options_(options) {
    StyleKind = 1;
}

classlib::Level AnimalHistoryWindow::Init() {
    // The request is replaced before the base Init runs, so the opening already works with the
    // viewing request.
    if (options_.viewOnly) classlib::GlobalRequest() = classlib::ViewRecord;
    // Copied before the opening reads any files, so the title shows the animal the caller had in
    // the buffer.
    const std::string code =
        options_.clipCode ? dict::C10().ANIMALCODE.clipped() : dict::C10().ANIMALCODE.str();
    classlib::Level level;
    {
        // The opening reads a dozen files statement by statement: each keeps
        // its shared lock through it instead of taking it at every statement
        // (the first wait for the user lets them go).
        storage::ReadPass pass;
        level = FileListWindow::Init();
    }
    // The title is extended only when the opening succeeded; a window that stayed shut is left
    // alone.
    if (Opened) {
        window.setTitle(window.title() + " (" + code + ")");
        window.display();
    }
    return level;
}

classlib::Level AnimalHistoryWindow::TakeEvent() {
    const classlib::Level level = FileListWindow::TakeEvent();
    // A zero spin_ means that the window has no calving spin, and the test keeps such windows out
    // of the update.
    if (spin_ != 0 && window.field() == spin_ &&
        (window.event() == classlib::Event::Accepted || window.event() == classlib::Event::NewSelection))
        window.update(spin_);
    return level;
}

// The upper limit is read from the ZTC10 buffer at the time of this call, so the animal must be in
// the buffer when the window is constructed.
void AnimalHistoryWindow::addLactationSpin(const std::string& prompt, std::uint16_t& lactation) {
    window.add(classlib::ControlType::Prompt, "?Loc:LactationNumber:Prompt", prompt);
    spin_ = window.add(classlib::ControlType::Spin, "?Loc:LactationNumber");
    window.setUse(spin_, classlib::UseBinding::of(lactation));
    window[spin_].picture = "@n2";
    window[spin_].rangeLow = 0;
    window[spin_].rangeHigh = dict::C10().LACTATIONNUMBER;
}

void AnimalHistoryWindow::addCloseButton() {
    const int close = window.add(classlib::ControlType::Button, "?Close", "Close");
    window[close].icon = "Close.ico";
    SetCloseControl(close);
}

// The caller fills the key's first component in the file's buffer beforehand, because both the
// order and the range start from it. The 1 limits the range to that single leading component.
int setKeyRange(dict::FileAccessClass& file, int key) {
    if (int rc = file.SetOrderFromBuffer(key)) return rc;
    return file.File()->setRange(key, 1);
}

int setKeyRange(dict::FileAccessClass& file, int key, const std::vector<int>& fields) {
    if (int rc = file.SetOrderFromBuffer(key)) return rc;
    return file.File()->setRange(key, 1, fields);
}

// Two nested range reads: the calvings of the cow outside, the calves of the current calving
// inside. The cow's number is copied first, so a visit that moves the ZTC10 buffer does not change
// which cow is walked.
void forEachCalf(const std::vector<int>& calvingFields, const std::vector<int>& calfFields,
                 const std::function<void(bool hasCalf)>& visit) {
    const std::uint32_t cow = dict::C10().ANIMALNUMBER;
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    dict::FileAccessClass& calves = dict::Access::ZTC16();
    dict::ZTC15Record& calving = dict::C15();
    dict::ZTC16Record& calf = dict::C16();
    static const int byCow = shared::keyIndex("C15:ANIMALNUMBERKEY");
    static const int byCalving = shared::keyIndex("C16:CALVINGNUMBERKEY");
    // The calving's number, which finds its calves, is read whatever the visit reads.
    static const int calvingNumber = shared::fieldIndex("C15:CALVINGNUMBER");
    std::vector<int> calvingRead = calvingFields;
    // Added only when the caller did not ask for it, so the field is not listed twice.
    if (std::find(calvingRead.begin(), calvingRead.end(), calvingNumber) == calvingRead.end())
        calvingRead.push_back(calvingNumber);
    // Clearing comes before the key value is set; the other way round would wipe the cow's number
    // and range over the wrong records.
    calvings.ClearBuffer();
    calving.ANIMALNUMBER = cow;
    if (setKeyRange(calvings, byCow, calvingRead) != 0) return;
    while (calvings.TryNext() == 0 && calving.ANIMALNUMBER == cow) {
        // Kept apart from the buffer, so the inner loop's test does not depend on what a visit
        // does to the calving record.
        const std::uint32_t number = calving.CALVINGNUMBER;
        calves.ClearBuffer();
        calf.CALVINGNUMBER = number;
        bool any = false;
        if (setKeyRange(calves, byCalving, calfFields) == 0)
            while (calves.TryNext() == 0 && calf.CALVINGNUMBER == number) {
                any = true;
                visit(true);
            }
        // A calving with two calves is visited twice with true, one without calves once with
        // false. A calf range that cannot be set also ends here, as a calving without calves.
        if (!any) visit(false);
    }
}

// The indexes come back in the order of the names below, whichever of the two files the prefix
// selects.
std::vector<int> phaseRecordFields(const std::string& prefix) {
    std::vector<int> fields;
    for (const char* name : {"ANIMALNUMBER", "SIRENUMBER", "PHASENUMBER", "RECORDDATE", "MASS", "MASSDAYS",
                             "CORRECTEDMASS", "CORRECTEDADG", "CORRECTEDADA", "CORRECTIONFACTOR", "PHASEINDEX",
                             "OFFICIALINDEX"})
        fields.push_back(shared::fieldIndex(prefix + ":" + name));
    return fields;
}

namespace {

// A file of animals looked up by code for the number: its key and fields.
struct NumberByCode {
    int key, code, number;
};

// The number of the first animal of `file` whose code is `code`, none when
// there is no such animal.
std::optional<std::uint32_t> numberOf(dict::FileAccessClass& file, const NumberByCode& by,
                                      const std::string& code) {
    // The pointer leads into the driver's record, so the number is copied out at once; memcpy also
    // spares the code any assumption about alignment.
    const unsigned char* found = fieldByKey(file, by.key, by.code, code, by.number);
    if (!found) return std::nullopt;
    std::uint32_t number = 0;
    std::memcpy(&number, found, sizeof number);
    return number;
}

}  // namespace

const unsigned char* fieldByKey(dict::FileAccessClass& file, int key, int by, std::string_view value, int wanted) {
    if (file.UseFile() != 0 || !file.File()) return nullptr;
    storage::KeyedFile& driver = *file.File();
    const auto& fields = driver.declaration().fields;
    const storage::FieldDeclaration& byField = fields[static_cast<std::size_t>(by)];
    // The look-up reads the key's field alone, so the rest of the record
    // stays as it is.
    unsigned char* field = driver.record() + byField.offset;
    // A code of 4 characters in a field of 10 gives 4 copied bytes and 6 blanks; one of 12 is cut
    // to 10. A number passed as its full bytes fills the field, so no blanks are added to it.
    const std::size_t length = std::min<std::size_t>(value.size(), byField.size);
    std::memcpy(field, value.data(), length);
    std::memset(field + length, ' ', byField.size - length);
    if (driver.getFields(key, {wanted}) != 0) return nullptr;
    return driver.record() + fields[static_cast<std::size_t>(wanted)].offset;
}

// A blank code returns 0 without a read. The herd is tried first, so a code found in both files
// gives the herd animal's number.
std::uint32_t calfNumber(const std::string& code, bool orDeparted) {
    if (rt::clip(code).empty()) return 0;
    static const NumberByCode herd{shared::keyIndex("C10A:ANIMALCODEKEY"),
                                   shared::fieldIndex("C10A:ANIMALCODE"),
                                   shared::fieldIndex("C10A:ANIMALNUMBER")};
    if (const auto number = numberOf(dict::Access::ZTC10A(), herd, code)) return *number;
    if (!orDeparted) return 0;
    static const NumberByCode departed{shared::keyIndex("C90:ANIMALCODEKEY"),
                                       shared::fieldIndex("C90:ANIMALCODE"),
                                       shared::fieldIndex("C90:ANIMALNUMBER")};
    return numberOf(dict::Access::ZTC90(), departed, code).value_or(0);
}

std::string icpText(std::uint16_t lactation, std::int32_t cowBirth, std::int32_t calvingDate,
                    std::uint16_t interCalvingPeriod) {
    // Lactation 1 has no earlier calving to count from, so the age is shown. Lactation 3 with a
    // period of 385 gives " 385".
    if (lactation == 1) return shared::FCAGE(cowBirth, calvingDate);
    return rt::format(rt::Decimal(interCalvingPeriod), "@n4");
}

}  // namespace vlk02
