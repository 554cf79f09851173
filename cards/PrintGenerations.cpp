// PrintGenerations: "Animal Generation Tree" — one page per animal of the
// thread's work file: its particulars (six of them for females only) and its
// pedigree over five generations in 31 boxes, each "(code) name" with the
// grading-up suffix of that animal's breed generation beside the boxes of the
// first four generations.
//
// The tree is data: which records are read (each from its child, by sire
// number or dam code) and, per position, whether its box shows a record read
// or the code and name stored on the child's record. A record that cannot be
// read is blank, and so are the boxes built from it.
#include <array>
#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "cards/CardReport.h"
#include "cards/Vlk3a.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/classlib/RelationManagerView.h"
#include "platform/runtime/Text.h"
#include "shared/FileListWindow.h"
#include "shared/Globals.h"
#include "shared/Pickers.h"
#include "shared/ReportFrame.h"
#include "shared/StraightWrite.h"

namespace vlk3a {

namespace {

// The work runs in two stages for each row of the work file. TakeRecord fetches the animal into
// the C10 buffer, fills the lookup buffers and asks buildTree for the 31 box texts; then it prints
// the bands, whose fields run lambdas that read those buffers and the layout's members. Whatever a
// field shows must therefore be in place before its band is printed. The ancestors are read
// through the separate buffers C10S and C10A, so the animal in C10 stays put while the tree is
// built.
constexpr const char* kProcedure = "PrintGenerations";

// The records the tree reads, each from an earlier one.
enum Slot { A, S, SS, SSS, SSSS, SD, P10, P9, D, DS, DSS, DSSS, DD, P26, P25, Slots };
// Chooses the link followed from the child: Sire goes by the stored animal number, Dam by the
// stored animal code.
enum class By { Sire, Dam };
// One step of the pedigree walk: the record in `from` supplies the key, and the record found goes
// into `slot`.
struct SlotRead {
    Slot slot, from;
    By by;
};
// The order matters: a row's `from` must be A or the `slot` of an earlier row, otherwise the read
// starts from a record that is still blank. P9, for example, needs SD, then P10, before it.
constexpr SlotRead kReads[] = {
    {S, A, By::Sire},     {SS, S, By::Sire},   {SSS, SS, By::Sire},  {SSSS, SSS, By::Sire}, {SD, S, By::Dam},
    {P10, SD, By::Sire},  {P9, P10, By::Sire}, {D, A, By::Dam},      {DS, D, By::Sire},     {DSS, DS, By::Sire},
    {DSSS, DSS, By::Sire}, {DD, D, By::Dam},   {P26, DD, By::Sire},  {P25, P26, By::Sire},
};

// What a box shows: the animal itself, a record read, or a code and name
// stored on a record (its dam, its maternal grandsire or granddam).
enum class Form { Own, Record, StoredDam, StoredMaternalSire, StoredMaternalDam };
// `slot` names the record that supplies the text, which for the stored forms is a descendant of
// the animal shown, not that animal itself.
struct Box {
    int position;
    Form form;
    Slot slot;
};
// Positions number the tree from top to bottom, with the sire's side above and the dam's side
// below each box: 16 has parents 8 and 24, and 8 has 4 and 12. Box 12 takes its text from the dam
// stored on S, so it can be filled even when SD has no record; SD itself is read to supply boxes
// 13 and 15 and the way to P10.
constexpr Box kBoxes[] = {
    {16, Form::Own, A},
    {8, Form::Record, S},
    {24, Form::Record, D},
    {4, Form::Record, SS},
    {12, Form::StoredDam, S},
    {20, Form::Record, DS},
    {28, Form::StoredDam, D},
    {2, Form::Record, SSS},
    {6, Form::StoredDam, SS},
    {10, Form::StoredMaternalSire, S},
    {14, Form::StoredMaternalDam, S},
    {18, Form::Record, DSS},
    {22, Form::StoredDam, DS},
    {26, Form::StoredMaternalSire, D},
    {30, Form::StoredMaternalDam, D},
    {1, Form::Record, SSSS},
    {3, Form::StoredDam, SSS},
    {5, Form::StoredMaternalSire, SS},
    {7, Form::StoredMaternalDam, SS},
    {9, Form::Record, P9},
    {11, Form::StoredDam, P10},
    {13, Form::StoredMaternalSire, SD},
    {15, Form::StoredMaternalDam, SD},
    {17, Form::Record, DSSS},
    {19, Form::StoredDam, DSS},
    {21, Form::StoredMaternalSire, DS},
    {23, Form::StoredMaternalDam, DS},
    {25, Form::Record, P25},
    {27, Form::StoredDam, P26},
    {29, Form::StoredMaternalSire, DD},
    {31, Form::StoredMaternalDam, DD},
};

// Position 16 is generation 0, 8 and 24 generation 1 ... the odd positions generation 4.
int generationOf(int position) { return 4 - std::countr_zero(static_cast<unsigned>(position)); }

// An ancestor into the sire alias by number or code; cleared when not on file.
dict::ZTC10Record readAncestor(const dict::ZTC10Record& child, By by) {
    // This goes through the sire alias, so the buffer of the animal being printed is not
    // disturbed. `child` must not refer to the C10S buffer itself, because the clearing below
    // would wipe the key before it is used.
    dict::FileAccessClass& alias = dict::Access::ZTC10S();
    alias.ClearBuffer();
    auto& record = dict::C10S();
    if (by == By::Sire) {
        record.ANIMALNUMBER = child.SIRENUMBER;
        // A sire number of 0 means no sire and skips the fetch. Clearing after a failed fetch also
        // removes the key just set, so the result carries no number or code and later reads from
        // it end blank in turn.
        if (child.SIRENUMBER == 0 || alias.TryFetch(shared::keyIndex("C10S:ANIMALNUMBERKEY")) != 0) alias.ClearBuffer();
    } else {
        record.ANIMALCODE = child.DAMCODE.view();
        // An empty dam code is not looked up, for the same reason as a zero sire number above.
        if (child.DAMCODE.clipped().empty() || alias.TryFetch(shared::keyIndex("C10S:ANIMALCODEKEY")) != 0)
            alias.ClearBuffer();
    }
    // The record is returned by value, a copy the caller can keep while the next read overwrites
    // the alias buffer.
    return record;
}

// "[" + the first two characters of the breed generation's description + "]".
std::string suffixOf(const std::string& breed, const std::string& generation) {
    // Both key parts are set after the clearing, which would otherwise erase them. If no appendix
    // record matches, the description is cleared and the result is "[]".
    dict::FileAccessClass& appendix = dict::Access::ZTB16();
    appendix.ClearBuffer();
    dict::B16().BREEDCODE = breed;
    dict::B16().GENERATION = generation;
    if (appendix.TryFetch(shared::keyIndex("B16:KEYBREEDAPPENDIX")) != 0) appendix.ClearBuffer();
    // The cut comes before the clipping, so a description "A grade" is cut to "A " and then gives
    // "[A]".
    return "[" + rt::clip(dict::B16().DESCRIPTION.clipped().substr(0, 2)) + "]";
}

// The text and the suffix are kept apart because the layout prints them as two fields, with the
// suffix to the right of the text.
struct TreeBox {
    std::string text, suffix;
};

// The result is indexed by position, so it has 32 entries and entry 0 stays empty. The ancestors
// are read first, in table order, and then each box is composed from the copies. The alias buffers
// are overwritten on the way, but nothing in the result refers to them.
std::array<TreeBox, 32> buildTree(const dict::ZTC10Record& animal) {
    std::array<dict::ZTC10Record, Slots> records{};
    records[A] = animal;
    for (const SlotRead& read : kReads) records[read.slot] = readAncestor(records[read.from], read.by);
    std::array<TreeBox, 32> tree;
    for (const Box& box : kBoxes) {
        const dict::ZTC10Record& r = records[box.slot];
        TreeBox& out = tree[static_cast<std::size_t>(box.position)];
        std::string code, name, breed, generation;
        switch (box.form) {
            case Form::Own:
                out.text = "(" + r.ANIMALCODE.clipped() + ") " + r.NAME.clipped();
                breed = r.BREEDCODE.clipped();
                generation = r.GENERATION.clipped();
                break;
            case Form::Record:
                out.text = "(" + r.ANIMALCODE.clipped() + ") " + r.PREFIX.clipped() + " " + r.NAME.clipped();
                breed = r.BREEDCODE.clipped();
                generation = r.GENERATION.clipped();
                break;
            default: {
                // The stored forms differ only in which code and name pair they take from the
                // record; the lookup after them is common to the three.
                if (box.form == Form::StoredDam) {
                    code = r.DAMCODE.clipped();
                    name = r.DAMNAME.clipped();
                } else if (box.form == Form::StoredMaternalSire) {
                    code = r.MATERNALSIRECODE.clipped();
                    name = r.MATERNALSIRENAME.clipped();
                } else {
                    code = r.MATERNALDAMCODE.clipped();
                    name = r.MATERNALDAMNAME.clipped();
                }
                out.text = "(" + code + ") " + name;
                // The stored animal's own record gives its breed and generation.
                dict::FileAccessClass& byCode = dict::Access::ZTC10A();
                byCode.ClearBuffer();
                dict::C10A().ANIMALCODE = code;
                // A stored code that is empty or not on file still leaves the stored name in the
                // box; only breed and generation become blank, and with them the key for the
                // suffix.
                if (code.empty() || byCode.TryFetch(shared::keyIndex("C10A:ANIMALCODEKEY")) != 0) byCode.ClearBuffer();
                breed = dict::C10A().BREEDCODE.clipped();
                generation = dict::C10A().GENERATION.clipped();
            }
        }
        // 50 characters matches the "@s50" picture of the wider fields; the generation 4 fields
        // cut the text further, to 27.
        out.text = out.text.substr(0, 50);
        out.suffix = suffixOf(breed, generation);
    }
    return tree;
}

// The layout (portrait, Arial), in thousandths of an inch.
struct GenerationsReport {
    // The frame arrives as a reference to a pointer because it is built from this layout's report
    // and so cannot exist yet. The lambdas follow the pointer when a field is evaluated, so it
    // must be set before printing. Other lambdas hold `this`, so the layout must stay at its
    // address and not be copied or moved while the report is in use.
    explicit GenerationsReport(const shared::ReportFrame*& frame) {
        report.title = "Animal Generation Tree";
        report.font = report::Font{"Arial", 7};
        report.body = {400, 1200, 7500, 10000};
        report::Band& header = report.pageHeader({400, 400, 7500, 750});
        header.string("Animal Generation Tree", {0, 0, 4000, 250}, "?STRING2").withFont(report::Font{"Arial", 12, report::FontBold});
        header.field("?LOC:USER", {0, 300, 4000, 180}, "@s40", [&frame] { return report::Value{frame->user}; });
        header.pageNumber("?PAGECOUNT", {5500, 0, 2000, 180}, "@pPage <<<#p").aligned(report::Align::Right);
        header.string("as at .:", {5500, 300, 800, 180});
        header.field("?LOC:TODAY", {6350, 300, 1100, 180}, "@d17", [&frame] { return report::Value{frame->today}; });
        header.line({0, 650, 7500, 0});

        report::Band& particulars = report.detail("PARTICULARS", 7500, 2500);
        const auto& c = dict::C10();
        using V = report::Value;
        const auto row = [&particulars](const char* prompt, int column, int line, const char* name, const char* picture,
                                        std::function<V()> value, std::int32_t width = 1400, bool femaleOnly = false) {
            const std::int32_t x = column == 0 ? 0 : 3800;
            const std::int32_t y = line * 200;
            particulars.string(prompt, {x, y, 1400, 180}, femaleOnly ? std::string(name) + ":PROMPT" : std::string());
            particulars.field(name, {x + 1450, y, width, 180}, picture, std::move(value));
        };
        row("Animal Code .:", 0, 0, "?C10:ANIMALCODE", "@s14", [&c] { return V{c.ANIMALCODE.clipped()}; });
        row("Bolus nr .:", 1, 0, "?C10:BOLUSNUMBER", "@s20", [&c] { return V{c.BOLUSNUMBER.clipped()}; });
        row("Name .:", 0, 1, "?C10:NAME", "@s25", [&c] { return V{c.NAME.clipped()}; }, 2300);
        row("F Generation .:", 1, 1, "?C10:GENERATION", "@s3", [&c] { return V{c.GENERATION.clipped()}; });
        row("Breed .:", 0, 2, "?C10:BREEDCODE", "@s3", [&c] { return V{c.BREEDCODE.clipped()}; }, 400);
        particulars.field("?B10:BREEDDESCRIPTION", {1900, 400, 1850, 180}, "@s40",
                          [] { return V{dict::B10().BREEDDESCRIPTION.clipped()}; });
        particulars.string("Appendix .:", {3800, 400, 1400, 180});
        row("Date of birth .:", 0, 3, "?C10:DATEOFBIRTH", "@d17", [&c] { return V{std::int64_t{c.DATEOFBIRTH}}; });
        row("Calfbook # .:", 1, 3, "?C10:CALFBOOKNUMBER", "@s12", [&c] { return V{c.CALFBOOKNUMBER.clipped()}; });
        row("Sex .:", 0, 4, "?C10:SEX", "@n1", [&c] { return V{std::int64_t{c.SEX}}; }, 200);
        particulars.field("?CS03:DESCRIPTION", {1700, 800, 2000, 180}, "@s40",
                          [] { return V{dict::CS03().DESCRIPTION.clipped()}; });
        row("Ave ICP .:", 0, 5, "?C10:AVEICP", "@n4b", [&c] { return V{std::int64_t{c.AVEICP}}; }, 1400, true);
        row("Ave Birth mass .:", 1, 5, "?C10:AVEBIRTHMASS", "@n4b", [&c] { return V{std::int64_t{c.AVEBIRTHMASS}}; },
            1400, true);
        // The sire's code and name come from the layout's own members, filled by TakeRecord, not
        // from the C10S buffer, which the tree's reads overwrite.
        row("Sire .:", 0, 6, "?C10S:ANIMALCODE", "@s14", [this] { return V{sireCode}; });
        particulars.field("?LOC:SIRENAME", {2600, 1200, 4900, 180}, "@s50", [this] { return V{sireName}; });
        row("Dam .:", 0, 7, "?C10:DAMCODE", "@s14", [&c] { return V{c.DAMCODE.clipped()}; });
        particulars.field("?C10:DAMNAME", {2600, 1400, 4900, 180}, "@s50", [&c] { return V{c.DAMNAME.clipped()}; });
        row("Birth mass .:", 0, 8, "?C10:BIRTHMASS", "@n4", [&c] { return V{std::int64_t{c.BIRTHMASS}}; });
        row("Registration # .:", 1, 8, "?C10:REGISTRATIONNUMBER", "@s12",
            [&c] { return V{c.REGISTRATIONNUMBER.clipped().substr(0, 12)}; });
        row("Last mass .:", 0, 9, "?C10:LASTMASS", "@n4", [&c] { return V{std::int64_t{c.LASTMASS}}; });
        row("Last Breed date .:", 1, 9, "?C10:LASTBREDDATE", "@d17b", [&c] { return V{std::int64_t{c.LASTBREDDATE}}; },
            1400, true);
        row("Last Calving date .:", 0, 10, "?C10:LASTCALVINGDATE", "@d17b",
            [&c] { return V{std::int64_t{c.LASTCALVINGDATE}}; }, 1400, true);
        row("Last Calving # .:", 1, 10, "?C10:LACTATIONNUMBER", "@n2b",
            [&c] { return V{std::int64_t{c.LACTATIONNUMBER}}; }, 1400, true);
        row("Expected Calving date .:", 0, 11, "?C10:EXPECTEDCALVINGDATE", "@d17b",
            [&c] { return V{std::int64_t{c.EXPECTEDCALVINGDATE}}; }, 1400, true);
        particulars.line({0, 2430, 7500, 0});

        // The tree: one row per position, one column per generation.
        report::Band& tree = report.detail("ANIMALGENERATIONS", 7500, 31 * 200 + 100);
        for (int p = 1; p <= 31; ++p) {
            const int g = generationOf(p);
            const std::int32_t x = g * 1500, y = (p - 1) * 200;
            const std::string n = std::to_string(p);
            // Generation 4 prints no suffix, so its boxes use the full 1500 column width and reach
            // the band's right edge at 7500. Names are captured by position, and the text is
            // looked up when the band prints.
            tree.field("?GQ:AN" + n, {x, y, g == 4 ? 1500 : 1180, 180}, g == 4 ? "@s27" : "@s50", [this, p, g] {
                const std::string& text = boxes[static_cast<std::size_t>(p)].text;
                return V{g == 4 ? text.substr(0, 27) : text};
            });
            if (g < 4) {
                tree.field("?GQ:GEN" + n, {x + 1190, y, 280, 180}, "@s4",
                           [this, p] { return V{boxes[static_cast<std::size_t>(p)].suffix}; });
                // The rules from this box to its parents' boxes.
                const int d = 1 << (3 - g);
                const std::int32_t join = x + 1480;
                // The upright runs between the middles of the parents' rows, 90 being half the box
                // height. For position 16, d is 8: it starts at 7 * 200 + 90 = 1490, level with
                // box 8, and is 3200 long, ending at 4690, level with box 24. The two short rules
                // lead from its ends to the next column.
                tree.line({join, (p - d - 1) * 200 + 90, 0, 2 * d * 200});
                tree.line({join, (p - d - 1) * 200 + 90, 20, 0});
                tree.line({join, (p + d - 1) * 200 + 90, 20, 0});
            }
        }
        // An empty band whose sole effect is the page break, kept separate so that TakeRecord can
        // leave it out.
        report.detail("DETAILBREAK", 7500, 0).pageBreak = true;
        report.pageFooter({400, 11000, 7500, 50}).line({0, 0, 7500, 0});
    }
    report::Report report;
    std::array<TreeBox, 32> boxes{};
    std::string sireCode, sireName;
};

// These names must match the field names given in the layout exactly, since a control is found by
// comparing strings; the prompt is matched by the same name with ":PROMPT" added.
constexpr const char* kFemaleOnly[] = {"?C10:AVEICP", "?C10:AVEBIRTHMASS", "?C10:LASTBREDDATE",
                                       "?C10:LASTCALVINGDATE", "?C10:LACTATIONNUMBER", "?C10:EXPECTEDCALVINGDATE"};

// Handles one work file row per TakeRecord call. It holds references to the frame and the layout
// and owns neither, so both must outlive it.
class GenerationsProcess : public report::ViewProcess {
  public:
    GenerationsProcess(classlib::ViewSource& view, shared::ReportFrame& frame, GenerationsReport& layout)
        : ViewProcess(view), frame_(frame), layout_(layout) {}

    // Prints the particulars and the tree of the animal on the current row. An animal number that
    // is not on file does not stop the run: the buffer is cleared and the bands print with blank
    // particulars.
    int TakeRecord() override {
        const auto& row = dict::W50();
        dict::Access::ZTC10().ClearBuffer();
        dict::C10().ANIMALNUMBER = row.ANIMALNUMBER;
        if (dict::Access::ZTC10().TryFetch(shared::keyIndex("C10:ANIMALNUMBERKEY")) != 0)
            dict::Access::ZTC10().ClearBuffer();
        // A copy serves as the source for the lookups and the tree, while the C10 buffer itself
        // must keep the animal until PARTICULARS is printed, because its fields read from there.
        const dict::ZTC10Record animal = dict::C10();
        lookUp(dict::Access::ZKS05(), [&] { dict::CS05().REGCLASS = animal.REGCLASS; }, "CS05:REGCLASSKEY");
        lookUp(dict::Access::ZKS03(), [&] { dict::CS03().SEX = animal.SEX; }, "CS03:SEXKEY");
        lookUp(dict::Access::ZTB10(), [&] { dict::B10().BREEDCODE = animal.BREEDCODE.view(); }, "B10:BREEDCODEKEY");
        // The flag is written for each animal in both directions, since the controls are shared by
        // the whole run: a female after a male must get her fields back.
        const bool female = animal.SEX == 1;
        for (report::Band& band : layout_.report.bands())
            for (report::Control& control : band.controls)
                for (const char* name : kFemaleOnly)
                    if (control.name == name || control.name == std::string(name) + ":PROMPT")
                        control.hidden = !female;
        layout_.boxes = buildTree(animal);
        // A blank record carrying just the sire number lets readAncestor serve here too. The
        // number is the one on the work file row, whereas the tree takes it from the animal's
        // record.
        dict::ZTC10Record parent{};
        parent.SIRENUMBER = row.SIRENUMBER;
        const dict::ZTC10Record sire = readAncestor(parent, By::Sire);
        layout_.sireCode = sire.ANIMALCODE.clipped();
        // The prefix and its space are added only when there is a prefix, so a name without one
        // starts at the field's left edge.
        layout_.sireName = sire.PREFIX.clipped().empty() ? sire.NAME.clipped()
                                                         : sire.PREFIX.clipped() + " " + sire.NAME.clipped();
        frame_.Print(*layout_.report.band("PARTICULARS"));
        frame_.Print(*layout_.report.band("ANIMALGENERATIONS"));
        // The break goes between animals: with three rows in the work file it is printed while the
        // processed count is below 3 and left out once it reaches 3.
        if (recordsProcessed() < frame_.workFileCount) frame_.Print(*layout_.report.band("DETAILBREAK"));
        return report::LevelBenign;
    }

  private:
    // `prime` sets the key fields and has to run after the clearing, which would erase them.
    // Clearing again on failure keeps the previous animal's description from being printed for
    // this one.
    template <class Prime>
    static void lookUp(dict::FileAccessClass& file, Prime prime, const char* key) {
        file.ClearBuffer();
        prime();
        if (file.TryFetch(shared::keyIndex(key)) != 0) file.ClearBuffer();
    }

    shared::ReportFrame& frame_;
    GenerationsReport& layout_;
};

}  // namespace

// The order of construction matters: the layout needs the address of the pointer, the frame needs
// the layout's report, and the pointer can be set only when the frame exists. It must be set
// before the run starts, as the page header reads the user and date through it.
void PrintGenerations() {
    const shared::ReportFrame* framePointer = nullptr;
    GenerationsReport layout(framePointer);
    // Covers the files that TakeRecord and the tree fetch from, with the two aliases of the animal
    // file listed separately; a lookup in a further file needs its entry here.
    constexpr int kFiles[] = {dict::file::ZTC10, dict::file::ZTC10S, dict::file::ZTC10A, dict::file::ZTB16,
                              dict::file::ZKS05, dict::file::ZKS03, dict::file::ZTB10};
    shared::ReportFrame frame("vlk3a", kProcedure, layout.report);
    framePointer = &frame;
    runOverWorkFile(frame, kFiles, [&](classlib::ViewSource& view) {
        return std::make_unique<GenerationsProcess>(view, frame, layout);
    });
}

}  // namespace vlk3a
