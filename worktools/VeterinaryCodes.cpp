// The veterinary code fields of the treatment forms.
#include "worktools/VeterinaryCodes.h"

#include <algorithm>

#include "codetables/CodeForm.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/runtime/Text.h"
#include "shared/LeanPass.h"
#include "shared/StraightWrite.h"
#include "worktools/WorkTools.h"

namespace vlk06 {

namespace {

// One row per veterinary code: where it is stored (file, key, code and description fields), the
// registered picker that chooses one, and the equates, prompt and picture that addOne builds its
// controls from.
struct CodeTable {
    int file;
    const char* key;
    const char* codeField;
    const char* description;
    const char* picker;
    const char* equate;
    const char* lookupEquate;
    const char* prompt;
    const char* picture;
};
// The rows stand in the order of VetCode, because table() uses the enum value as the index; a new
// code needs its row at the same position.
const CodeTable kTables[] = {
    {dict::file::ZTV10, "V10:AILMENTCODEKEY", "V10:AILMENTCODE", "V10:AILMENTDESCRIPTION", "Ailments",
     "AILMENTCODE", "?LOOKUPAILMENT", "Di&sease .:", "@s3"},
    {dict::file::ZTV11, "V11:TREATMENTCODEKEY", "V11:TREATMENTCODE", "V11:TREATMENTDESCRIPTION", "Treatments",
     "TREATMENTCODE", "?LOOKUPTREATMENT", "&Treatment .:", "@s3"},
    {dict::file::ZTV15, "V15:CLASSCODEKEY", "V15:CLASSCODE", "V15:DESCRIPTION", "VeterinaryClasses", "CLASSCODE",
     "?LOOKUPCLASS", "&Class .:", "@s2"},
};

const CodeTable& table(VetCode code) { return kTables[static_cast<int>(code)]; }

}  // namespace

// Stores the control numbers by code for the other methods. Add all three codes before those run:
// they go through every code, and one not added still has control 0.
void VeterinaryCodeFields::addOne(classlib::Window& window, const std::string& prefix, VetCode code,
                                  classlib::UseBinding binding) {
    using classlib::ControlType;
    const CodeTable& t = table(code);
    const int i = static_cast<int>(code);
    std::string equate("?");
    // Prefix "ABC" with the ailment code gives "?ABC:AILMENTCODE", and its prompt
    // "?ABC:AILMENTCODE:Prompt".
    equate.append(prefix).append(":").append(t.equate);
    std::string promptEquate(equate);
    promptEquate.append(":Prompt");
    window.add(ControlType::Prompt, promptEquate, t.prompt);
    entry_[i] = window.add(ControlType::Entry, equate);
    window.setUse(entry_[i], std::move(binding));
    window[entry_[i]].picture = t.picture;
    window[entry_[i]].upper = true;
    lookup_[i] = window.add(ControlType::Button, t.lookupEquate, "...");
    std::string descriptionEquate("?");
    descriptionEquate.append(t.description);
    const int description = window.add(ControlType::String, descriptionEquate);
    // The description is bound to the code table's own field, not to a copy, so whatever record
    // fetch or a picker leaves in the buffer is what the next display shows.
    window.setUse(description, vlk02::fieldBinding(t.description));
    window[description].picture = "@s25";
}

std::string VeterinaryCodeFields::codeText(classlib::Window& window, VetCode code) const {
    return rt::clip(window[entry(code)].use.get());
}

void VeterinaryCodeFields::setCode(classlib::Window& window, VetCode code, const std::string& text) {
    window[entry(code)].use.set(text);
    window.display(entry(code));
}

bool VeterinaryCodeFields::fetch(VetCode code, const std::string& text) {
    const CodeTable& t = table(code);
    return fetchCode(t.file, t.key, t.codeField, text);
}

// A completed pick is read back from the table's buffer, so the entry gets the code exactly as
// stored, and the cursor moves to the control given by setNext.
void VeterinaryCodeFields::lookUp(classlib::Window& window, VetCode code) {
    const CodeTable& t = table(code);
    if (pickRegistered(t.picker)) {
        setCode(window, code, bufferText(t.file, t.codeField));
        window.display();
        window.select(next_[static_cast<int>(code)]);
        return;
    }
    // A cancelled pick: the typed code stays, its description (if any) shown.
    fetch(code, codeText(window, code));
    window.display();
}

// True means only that the field belongs to one of the codes, not that the code is known: a quiet
// check of an unknown code also returns true.
bool VeterinaryCodeFields::accepted(classlib::WindowManager& manager, int field, bool quiet) {
    classlib::Window& window = manager.window;
    for (VetCode code : {VetCode::Ailment, VetCode::Treatment, VetCode::Class}) {
        if (field == lookup(code)) {
            lookUp(window, code);
            return true;
        }
        if (field != entry(code)) continue;
        // The typed text has to reach the bound variable first, since codeText reads that variable
        // and not the screen.
        window.update(field);
        const std::string text = codeText(window, code);
        if (text.empty()) {
            // An empty code is accepted; clearing the buffer removes the description of the code
            // that stood there before.
            dict::access(table(code).file).ClearBuffer();
            window.display();
            return true;
        }
        if (fetch(code, text)) {
            setCode(window, code, bufferText(table(code).file, table(code).codeField));
            window.display();
            if (!quiet) window.select(next_[static_cast<int>(code)]);
        } else if (!quiet) {
            lookUp(window, code);
        }
        return true;
    }
    return false;
}

void VeterinaryCodeFields::showDescriptions(classlib::Window& window) {
    for (VetCode code : {VetCode::Ailment, VetCode::Treatment, VetCode::Class}) fetch(code, codeText(window, code));
    window.display();
}

void VeterinaryCodeFields::enableLookUps(classlib::Window& window, bool viewOnly) const {
    // The flag is passed both ways, so a later call with viewOnly false enables the buttons again
    // where the picker is registered.
    for (VetCode code : {VetCode::Ailment, VetCode::Treatment, VetCode::Class})
        window.disable(lookup(code), viewOnly || !classlib::isRegistered(table(code).picker));
}

// Walks the animal's calvings in key order and keeps the last one that qualifies. With lactation 1
// on day 100 and lactation 2 on day 500, day 300 gives 1, day 500 gives 2 and day 99 gives 0. The
// shared C15 buffer is overwritten on the way.
std::uint16_t lactationOnDate(std::uint32_t animal, std::int32_t date) {
    std::uint16_t lactation = 0;
    dict::FileAccessClass& calvings = dict::Access::ZTC15();
    calvings.UseFile();
    // Cleared before the animal number is set, so that no lactation left in the buffer makes the
    // walk start past the first calvings.
    calvings.ClearBuffer();
    dict::C15().ANIMALNUMBER = animal;
    calvings.SetOrderFromBuffer(shared::keyIndex("C15:ANIMALNUMBERKEY"));
    while (calvings.TryNext() == 0 && dict::C15().ANIMALNUMBER == animal)
        if (date >= dict::C15().CALVINGDATE) lactation = dict::C15().LACTNUMBER;
    return lactation;
}

int lactationsOnDate(std::int32_t date, std::unordered_map<std::uint32_t, std::uint16_t>& lactations) {
    lactations.clear();
    // The last calving in key order (number, lactation) is the highest lactation.
    return shared::leanPass<dict::ZTC15Record>(
        dict::Access::ZTC15(), "C15:ANIMALNUMBERKEY",
        {"C15:ANIMALNUMBER", "C15:LACTNUMBER", "C15:CALVINGDATE"}, [&](const dict::ZTC15Record& calving) {
            // Returning before the map is touched keeps animals without a qualifying calving out
            // of it, as operator[] would add them with 0.
            if (date < calving.CALVINGDATE) return;
            std::uint16_t& lactation = lactations[calving.ANIMALNUMBER];
            lactation = std::max<std::uint16_t>(lactation, calving.LACTNUMBER);
        });
}

}  // namespace vlk06
