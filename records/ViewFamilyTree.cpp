// The family tree: the animal in the caller's ZTC10 buffer and three
// generations of its ancestors in fifteen boxes, each sire above and each dam
// below its child, joined by lines. A box that gets the cursor opens the
// photos of the animal it names; a box without an ancestor ("None") opens
// nothing. OK has the cursor when the window opens; Cancel closes as OK does.
#include <array>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/Procedures.h"
#include "platform/classlib/WindowManager.h"
#include "platform/classlib/WindowRequests.h"
#include "records/Vlk05.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"

namespace vlk05 {

namespace {

using classlib::ControlType;
using classlib::Level;

// Looked up by name at run time, so the tree still opens where no procedure is registered under
// it; the boxes then open nothing.
constexpr const char* kPhotos = "AnimalPhotos";

// A box: the code, two spaces and the name cut to 25, all cut to 39; "None"
// (Afrikaans "Geen") without an ancestor.
std::string familyTreeBox(std::string_view code, std::string_view name, bool afrikaans) {
    const std::string clipped = rt::clip(std::string(code));
    if (clipped.empty()) return afrikaans ? "Geen" : "None";
    // The name gives way to a long code: a 12-character code leaves room for all 25 characters (12
    // + 2 + 25 = 39), a 14-character one for 23.
    std::string shownName = rt::clip(std::string(name)).substr(0, 25);
    shownName.resize(25, ' ');
    return rt::clip((clipped + "  " + shownName).substr(0, 39));
}

// An empty code means no ancestor, whatever the name holds: the box then shows "None" and opens no
// photos.
struct Ancestor {
    std::string code, name;
};

// Reads an animal into the alias `file` by number; a miss leaves it cleared.
template <class Record>
void readByNumber(int file, Record& record, std::uint32_t number) {
    dict::FileAccessClass& alias = dict::access(file);
    alias.ClearBuffer();
    // Number 0 is a missing link, so the record stays cleared and nothing is read.
    if (number == 0) return;
    record.ANIMALNUMBER = number;
    // The key label is built from the alias's own prefix, as in "C10CV:ANIMALNUMBERKEY", so one
    // template serves each alias.
    const int key = shared::keyIndex(std::string(alias.Declaration().prefix) + ":ANIMALNUMBERKEY");
    if (alias.TryFetch(key) != 0) alias.ClearBuffer();
}

// Fills the boxes by number: the sire of box n is 2n and its dam 2n + 1, so box 5, the sire's dam,
// has her parents in 10 and 11. Index 0 stays empty. Dams and maternal grandparents come from the
// codes and names held in the descendant's record, so they show even when those animals have no
// record of their own; the sire line is followed by number through the aliases.
std::array<Ancestor, 16> pedigree() {
    std::array<Ancestor, 16> p;
    const dict::ZTC10Record& c = dict::C10();
    const auto clip = [](auto& field) { return field.clipped(); };
    p[1] = {clip(c.ANIMALCODE), clip(c.PREFIX) + " " + clip(c.NAME)};
    const auto& sire = dict::C10A();
    readByNumber(dict::file::ZTC10A, dict::C10A(), c.SIRENUMBER);
    p[2] = {clip(sire.ANIMALCODE), clip(sire.NAME)};
    p[5] = {clip(sire.DAMCODE), clip(sire.DAMNAME)};
    p[10] = {clip(sire.MATERNALSIRECODE), clip(sire.MATERNALSIRENAME)};
    p[11] = {clip(sire.MATERNALDAMCODE), clip(sire.MATERNALDAMNAME)};
    const auto& sireSire = dict::C10AI();
    readByNumber(dict::file::ZTC10AI, dict::C10AI(), sire.SIRENUMBER);
    p[4] = {clip(sireSire.ANIMALCODE), clip(sireSire.NAME)};
    p[9] = {clip(sireSire.DAMCODE), clip(sireSire.DAMNAME)};
    auto& other = dict::C10CV();
    readByNumber(dict::file::ZTC10CV, other, sireSire.SIRENUMBER);
    p[8] = {clip(other.ANIMALCODE), clip(other.NAME)};
    p[3] = {clip(c.DAMCODE), clip(c.DAMNAME)};
    p[6] = {clip(c.MATERNALSIRECODE), clip(c.MATERNALSIRENAME)};
    p[7] = {clip(c.MATERNALDAMCODE), clip(c.MATERNALDAMNAME)};
    // The dam, her sire and his sire, read in turn into the one alias.
    dict::FileAccessClass& alias = dict::Access::ZTC10CV();
    // The alias still holds the sire's paternal grandsire from box 8. Without this clear, an
    // animal with no dam would show his ancestors in boxes 12 to 15.
    alias.ClearBuffer();
    if (!c.DAMCODE.clipped().empty()) {
        other.ANIMALCODE = c.DAMCODE.view();
        if (alias.TryFetch(shared::keyIndex("C10CV:ANIMALCODEKEY")) != 0) alias.ClearBuffer();
    }
    // Taken before the next read replaces the dam in the alias.
    p[14] = {clip(other.MATERNALSIRECODE), clip(other.MATERNALSIRENAME)};
    p[15] = {clip(other.MATERNALDAMCODE), clip(other.MATERNALDAMNAME)};
    // The number is passed by value, which matters here: the call clears the very record it came
    // from before using it.
    readByNumber(dict::file::ZTC10CV, other, other.SIRENUMBER);
    p[13] = {clip(other.DAMCODE), clip(other.DAMNAME)};
    readByNumber(dict::file::ZTC10CV, other, other.SIRENUMBER);
    p[12] = {clip(other.ANIMALCODE), clip(other.NAME)};
    return p;
}

// Layout in dialog units: four columns of 1, 2, 4 and 8 boxes.
constexpr int kBoxWidth = 120, kBoxHeight = 12, kColumnStep = 136, kTreeHeight = 8 * 16;

// Box 1 is generation 0, boxes 2-3 are 1, 4-7 are 2 and 8-15 are 3.
int generationOf(int box) {
    return box >= 8 ? 3 : box >= 4 ? 2 : box >= 2 ? 1 : 0;
}
int boxX(int box) {
    return generationOf(box) * kColumnStep;
}
// Splits the tree height evenly among the boxes of a column, which centres each child between its
// parents: boxes 4 and 5 lie at 16 and 48, and their child, box 2, at 32.
int boxMiddle(int box) {
    const int g = generationOf(box);
    const int index = box - (1 << g);
    return (2 * index + 1) * kTreeHeight / (2 << g);
}

class FamilyTreeWindow : public classlib::WindowManager {
  public:
    FamilyTreeWindow() : WindowManager("ViewFamilyTree", "View Family Tree") {
        StyleKind = 2;
        const int tree = window.add(ControlType::Region, "?Tree");
        for (int box = 1; box <= 15; ++box) {
            boxes_[box] = window.add(ControlType::Entry, "?Naam" + std::to_string(box), {}, tree);
            window[boxes_[box]].readOnly = true;
            window.setPosition(boxes_[box], boxX(box), boxMiddle(box) - kBoxHeight / 2, kBoxWidth,
                               kBoxHeight);
        }
        // Each child joined to its sire and dam by an elbow of lines.
        int line = 0;
        const auto addLine = [&](int x, int y, int width, int height) {
            const int id = window.add(ControlType::Line, "?Line" + std::to_string(++line), {}, tree);
            window.setPosition(id, x, y, width, height);
        };
        // Only boxes 1 to 7 have parents in the tree. For box 1 the stub runs from x 120 to the
        // joint at 128, the upright from y 32 to 96, and two arms reach the parents' column at
        // 136.
        for (int child = 1; child <= 7; ++child) {
            const int right = boxX(child) + kBoxWidth, joint = right + (kColumnStep - kBoxWidth) / 2;
            const int sireY = boxMiddle(2 * child), damY = boxMiddle(2 * child + 1);
            addLine(right, boxMiddle(child), joint - right, 1);
            addLine(joint, sireY, 1, damY - sireY);
            addLine(joint, sireY, boxX(2 * child) - joint, 1);
            addLine(joint, damY, boxX(2 * child) - joint, 1);
        }
        ok_ = window.add(ControlType::Button, "?OK", "OK");
        cancel_ = window.add(ControlType::Button, "?Cancel", "Cancel");
        SetOkControl(ok_);
        SetCancelControl(cancel_);
    }

    void OpenFiles() override {
        for (int file : kFiles) dict::relate(file).Open();
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // Kept aside because ClearBuffer wipes it; the caller's animal is then read again by this
        // number, now that the file is open.
        const std::uint32_t number = dict::C10().ANIMALNUMBER;
        animals.ClearBuffer();
        dict::C10().ANIMALNUMBER = number;
        if (animals.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) animals.ClearBuffer();
        const std::array<Ancestor, 16> p = pedigree();
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        for (int box = 1; box <= 15; ++box)
            window[boxes_[box]].text = window[boxes_[box]].screen = familyTreeBox(
                p[static_cast<std::size_t>(box)].code, p[static_cast<std::size_t>(box)].name, afrikaans);
        // The bare codes are kept for openPhotos, since the box text also carries the name or
        // "None".
        codes_ = p;
    }
    void CloseFiles() override {
        for (int file : kFiles) dict::relate(file).Close();
    }

    Level Init() override {
        const Level level = WindowManager::Init();
        // Selecting a box opens photos, so the cursor has to start on a control that is not a box.
        if (level == Level::Benign && Opened) window.select(ok_);
        return level;
    }

    Level TakeAccepted() override {
        if (window.field() == cancel_) {
            CloseWith(classlib::RequestCompleted);
            return Level::Benign;
        }
        return WindowManager::TakeAccepted();
    }

    // Fires when a control gets the cursor, not when it is pressed, so tabbing through the boxes
    // opens photos as well.
    Level TakeSelected() override {
        for (int box = 1; box <= 15; ++box)
            if (window.field() == boxes_[box]) {
                openPhotos(box);
                return Level::Benign;
            }
        return WindowManager::TakeSelected();
    }

  private:
    static constexpr int kFiles[] = {dict::file::ZTC10, dict::file::ZTC10A, dict::file::ZTC10AI,
                                     dict::file::ZTC10CV};

    // The photos of the box's animal, with ZTC10 as it was afterwards.
    void openPhotos(int box) {
        // The look-up goes by code because some boxes come from a descendant's record and have no
        // animal number.
        const std::string code = codes_[static_cast<std::size_t>(box)].code;
        if (code.empty() || !classlib::isRegistered(kPhotos)) return;
        dict::FileAccessClass& animals = dict::Access::ZTC10();
        // Paired with the RestoreFile at the end; a return added in between would leave ZTC10 on
        // the box's animal, and the caller's animal would be lost.
        int saved = animals.SaveFile();
        animals.ClearBuffer();
        dict::C10().ANIMALCODE = code;
        if (animals.TryFetch(shared::keyIndex("C10:ANIMALCODEKEY")) != 0) {
            animals.ClearBuffer();
            // An ancestor without a record still reaches the photos procedure by its code, with
            // the rest of the buffer cleared.
            dict::C10().ANIMALCODE = code;
        }
        const int request = classlib::GlobalRequest();
        // The photos procedure starts with no request pending, and the caller's request is put
        // back after it.
        classlib::GlobalRequest() = 0;
        classlib::callProcedure(kPhotos);
        classlib::GlobalRequest() = request;
        animals.RestoreFile(saved);
    }

    // Control ids by box number; index 0 is unused, so the loops start at 1.
    std::array<int, 16> boxes_{};
    std::array<Ancestor, 16> codes_{};
    int ok_ = 0, cancel_ = 0;
};

}  // namespace

void ViewFamilyTree() {
    FamilyTreeWindow window;
    window.Run();
    // The caller's animal, read afresh.
    dict::FileAccessClass& animals = dict::Access::ZTC10();
    // The window has closed its files by now, so ZTC10 is opened just for this read, which uses
    // the animal number still in the buffer.
    dict::relate(dict::file::ZTC10).Open();
    if (animals.TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0) animals.ClearBuffer();
    dict::relate(dict::file::ZTC10).Close();
}

}  // namespace vlk05
