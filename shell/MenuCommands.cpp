// The frame's menu bar, toolbar and toolbar popups, and the procedures the
// commands start.
#include "shell/MenuCommands.h"

#include <map>
#include <stdexcept>

#include "platform/runtime/Text.h"

namespace shell {
namespace {

// Holds the frame's commands as one constant table, with the menus first and the toolbar after
// them, plus five popups that toolbar buttons open. Small helpers build the table's rows so that
// each kind of entry fills only the fields it uses. The frame walks menuEntries() to create its
// controls, numbers them through controlOf and later uses the same numbers to find the entry that
// was clicked. A popup button carries a number that toolbarPopup turns into captions in two
// languages and a list of procedure names. Position carries meaning throughout, so reordering rows
// changes nesting, control numbers and the link between caption and procedure.
constexpr MenuEntry menu(int depth, std::string_view text, std::string_view message = {}) {
    return {depth, EntryKind::Menu, text, Action::None, {}, {}, message, {}, 0};
}
// The target serves twice: the frame looks the procedure up by it, and equateFor names the control
// after it. A misspelt target still compiles and gives a command that stays disabled, because no
// procedure is registered under that name.
constexpr MenuEntry item(int depth, std::string_view text, std::string_view target, std::string_view library,
                         std::string_view message = {}) {
    return {depth, EntryKind::Item, text, Action::StartProcedure, target, library, message, {}, 0};
}
// For commands that runCommand carries out itself. The target stays empty, so no procedure is
// looked up and the control takes its name from the caption; changing the caption's letters
// therefore renames the control.
constexpr MenuEntry own(int depth, std::string_view text, Action action, std::string_view message = {}) {
    return {depth, EntryKind::Item, text, action, {}, {}, message, {}, 0};
}
// With neither text nor target, a separator is named by its index in the table. The first one in
// the File menu has index 2 and becomes "?Line2"; a row inserted above it changes that name.
constexpr MenuEntry line(int depth) { return {depth, EntryKind::Separator, {}, Action::None, {}, {}, {}, {}, 0}; }
// The tip travels in the text field, and the frame moves it to the control's tip. The depth of 1
// has no effect, since the frame hangs toolbar parts from the toolbar without reading it. A button
// that shares its target with a menu item is enabled and disabled together with it.
constexpr MenuEntry button(std::string_view icon, std::string_view tip, std::string_view target,
                           std::string_view library) {
    return {1, EntryKind::ToolButton, tip, Action::StartProcedure, target, library, {}, icon, 0};
}
// The popup number counts from 1, as toolbarPopup expects. Target and library stay empty because
// the procedures come from the popup's own list, so this button waits only for a data set, not for
// a registration.
constexpr MenuEntry popupButton(std::string_view icon, std::string_view tip, int popup) {
    return {1, EntryKind::ToolButton, tip, Action::Popup, {}, {}, {}, icon, popup};
}
// Carries no action and stands between groups of buttons. Like a separator it is named by its
// index in the table.
constexpr MenuEntry panel() { return {1, EntryKind::ToolPanel, {}, Action::None, {}, {}, {}, {}, 0}; }

// A menu at depth d takes the entries at depth d + 1 that follow it, until another menu at the
// same or a lower depth begins. No entry may lie more than one level below the menu it follows,
// because the frame reads parents[depth] without a range check. The menu bar's entries must all
// stand before the Toolbar row and the toolbar's parts after it, since controlOf numbers the two
// groups differently.
constexpr MenuEntry kEntries[] = {
    menu(0, "&File"),
    item(1, "&Select a Data Set", "DataSets", "mavro", "Select a Data set to work on"),
    line(1),
    own(1, "&Backup / Restore", Action::Backup, "The Backup / Restore Utility"),
    line(1),
    own(1, "&Convert Tarn Holt", Action::ConvertTarnHolt),
    line(1),
    own(1, "P&rint Setup...", Action::PrintSetup, "Setup Printer"),
    line(1),
    own(1, "F&onts", Action::Fonts),
    line(1),
    own(1, "E&xit", Action::Exit, "Exit this application"),

    menu(0, "&Edit"),
    own(1, "Cu&t", Action::EditCut, "Remove item to Windows Clipboard"),
    own(1, "&Copy", Action::EditCopy, "Copy item to Windows Clipboard"),
    own(1, "&Paste", Action::EditPaste, "Paste contents of Windows Clipboard"),

    menu(0, "&Tables"),
    item(1, "&Herds", "Herds", "VLKS1"),
    item(1, "&Breeds", "Breeds", "VLKS1"),
    item(1, "&Countries", "Countries", "VLK02"),
    line(1),
    item(1, "C&olours", "Colours", "VLK02"),
    item(1, "Patter&ns", "Patterns", "VLK02"),
    item(1, "E&ye Codes", "EyeCodes", "VLK02"),
    line(1),
    item(1, "&Left Herd Reasons", "LeftHerdReasons", "VLK04"),
    line(1),
    menu(1, "&Performance Testing"),
    item(2, "&Test Centres", "PerformanceTestCentres", "VLK02"),
    line(2),
    item(2, "&Phase Classes", "PhaseClasses", "VLK02"),
    line(2),
    item(2, "&Index Groups", "IndexGroups", "VLK02"),
    line(1),
    item(1, "Birth &Groups / Calving Seasons", "Groups", "VLK04"),
    line(1),
    item(1, "P&addocks", "Paddocks", "VLK02"),
    line(1),
    menu(1, "&Veterinary + Management"),
    item(2, "&Ailments", "Ailments", "VLK02"),
    line(2),
    item(2, "&Treatments", "Treatments", "VLK02"),
    line(2),
    item(2, "Happe&nings", "Happenings", "VLK04"),
    line(2),
    item(2, "&Veterinary Classes", "VeterinaryClasses", "VLK02"),
    line(1),
    item(1, "&User Marks", "UserMarks", "VLK04"),
    item(1, "Sta&ff", "HerdStaff", "VLK04"),
    item(1, "Cli&ents", "Clients", "VLK04"),
    line(1),
    item(1, "&Stock Register", "SetUpStockReg", "VLK05"),
    line(1),
    item(1, "Progra&m Specs", "UserSpecs", "VLK04"),
    line(1),
    item(1, "Identi&fication Methods", "IDMethods", "VLK02"),
    line(1),
    menu(1, "Animal &Traits"),
    item(2, "Linear &Traits", "Traits", "VLK02"),
    line(2),
    item(2, "&Bull Measurements", "BullMeasurements", "VLK04"),

    menu(0, "W&orks"),
    item(1, "&Main File", "Animals", "VLK04", "Enter all own herd animals"),
    line(1),
    item(1, "&Breeding Groups", "BreedingGroups", "VLK04"),
    item(1, "Gr&oup Animals (Breeding Groups)", "ReGroup", "VLK06"),
    item(1, "Shift Paddoc&ks", "PopulatePaddocks", "VLK05"),
    line(1),
    item(1, "&Calvings", "Calvings", "VLK05"),
    item(1, "C&ycles / Breeding", "Cycles", "VLK05"),
    item(1, "M&ass / Condition Scores", "MassRecordings", "VLK05"),
    item(1, "U&ser Marks", "AddUserMarks", "VLK04"),
    line(1),
    menu(1, "E&xternal data sources"),
    item(2, "Interg&is BLUP", "ReadIntergis", "VLK07"),
    item(2, "Inter&gis Index", "ReadIntergisIndex", "VLK07"),
    item(2, "Bree&d Plan", "ReadBreedPlan", "VLK07"),
    line(2),
    item(2, "LMI Wei&ghts", "ReadLMIWeights", "VLK07"),
    line(2),
    item(2, "Tar&vello", "Tarvello", "VLK06"),
    line(1),
    item(1, "Animal &Veterinary", "AnimalVeterinary", "VLK06"),
    line(1),
    menu(1, "&PerformanceTesting"),
    item(2, "&Weighing Dates", "WeighGroups", "VLK05"),
    line(2),
    item(2, "&Maintain All Tests", "PerformanceTesting", "VLK02"),
    line(2),
    item(2, "Official &Index Results", "PerformanceIndexes", "VLK05"),
    item(2, "Co&w Efficiency/Reproduction Index", "OffCowEfficiency", "VLK05"),
    item(2, "&Calculate Own Indexes", "CalculateIndexes", "VLK06"),
    line(2),
    item(2, "&Phase C / D", "BrowsePhaseCD", "VLK06"),
    line(1),
    item(1, "Sire &Evaluations", "SireEvaluations", "VLK06"),
    line(1),
    item(1, "&Delete Animals", "DeleteAnimals", "VLK06"),
    line(1),
    item(1, "&Historical Animals", "HistoricalAnimals", "VLK04"),
    item(1, "&Non Herd Animals", "NonHerdAnimals", "VLK04"),
    line(1),
    item(1, "Classi&fications", "TakeOnClassifications", "VLK07"),
    line(1),
    item(1, "&Inspections", "AnimalInspections", "VLK07"),
    line(1),
    item(1, "&Stock Register", "StockRegister", "VLK05"),
    line(1),
    item(1, "A&uctions", "BrowseAuctions", "VLK06"),

    menu(0, "&Utilities"),
    item(1, "&Generations", "Generations", "VLK06"),
    line(1),
    item(1, "&Calving Season Results", "CalvingSeasonResults", "VLK06"),
    line(1),
    item(1, "&Data Integrity", "CheckIntegrity", "VLK06"),
    line(1),
    item(1, "Querie&s", "ViewMainQuery", "VLK06"),
    line(1),
    item(1, "C&ycle Records", "CycleRecords", "VLK06"),
    item(1, "Cal&ving Records", "CalvingRecords", "VLK06"),
    line(1),
    menu(1, "&Animal Efficiency"),
    item(2, "Calculate &Simdex", "Simdex", "VLK07"),
    item(2, "&View Simdex", "AnimalSimdex", "VLK07"),
    line(1),
    item(1, "C&hange Birth Groups", "ChangeBirthGroups", "VLK05"),
    item(1, "Calc &Birth Groups", "AutoUpdateGroups", "VLK05"),
    line(1),
    item(1, "Browse Any Table", "CheckPassword", "VLK01"),

    menu(0, "&Reports"),
    menu(1, "&General"),
    item(2, "List of &Animals", "ListC10", "VLK03", "Print a List of Animals in the Main File"),
    line(2),
    item(2, "B&reeds", "PrintBreeds", "VLK03", "Print a list of breeds"),
    item(2, "&Countries", "PrintCountries", "VLK03", "Print a list of Countries"),
    item(2, "&Herds", "PrintHerds", "VLK03", "Print a list of Herds"),
    line(2),
    item(2, "Colo&urs", "PrintColours", "VLK03", "Print a list of the colours"),
    item(2, "&Patterns", "PrintPatterns", "VLK03", "Print a list of patterns"),
    item(2, "&Left Herd Reasons", "PrintLeftHerdReasons", "VLK03", "Print a list of left herd reasons"),
    line(2),
    item(2, "Performance &Testing Phases", "PrintPhaseClasses", "VLK03",
         "Print a list of Performance Testing Phases"),
    item(2, "Birt&h Groups / Calving Seasons", "PrintBirthGroups", "VLK03", "Print a list of Birth Groups / Calving Seasons"),
    line(2),
    item(2, "Ail&ments", "PrintAilments", "VLK03", "Print a list of Ailments"),
    item(2, "&Treatments", "PrintTreatments", "VLK03", "Print a list of Treatments"),
    item(2, "Happe&nings", "PrintHappenings", "VLK03", "Print a list of Happenings"),
    item(2, "&Veterinary Classes", "PrintVetClasses", "VLK03", "Print a list of Veterinary Classes"),
    line(2),
    item(2, "&User Marks", "PrintUserMarks", "VLK03", "Print a list of User Marks"),
    item(2, "Sta&ff", "PrintStaff", "VLK03", "Print a list of staff"),
    item(2, "&Clients", "PrintClients", "VLK03", "Print a list of clients"),
    line(2),
    item(2, "Tra&its", "PrintTraits", "VLK3A", "Print a list of traits"),
    line(2),
    item(2, "Paddoc&ks", "PrintPaddocks", "VLK03", "Print a list of paddocks"),
    line(1),
    menu(1, "&Management"),
    item(2, "&Breeding Groups", "ListG11", "VLK3A"),
    line(2),
    item(2, "Birth &Groups", "PrnBirthGroups", "VLK3A"),
    line(2),
    item(2, "&Animal Calvings", "PrnAnimalCalvings", "VLK3A"),
    item(2, "Anima&ls to Calf", "PrnCowsToCalf", "VLK3B"),
    item(2, "Herd Average ICP", "PrnHerdAveICP", "VLK3A"),
    line(2),
    item(2, "&Cow Cards", "PrnCowCard", "VLK3A"),
    item(2, "&Bull Cards", "PrnBullCard", "VLK3A"),
    item(2, "An&imal Cards", "PrnAnimalCard", "VLK3A"),
    item(2, "Bl&up Report (Intergis)", "PrnBlupReport", "VLK3A"),
    line(2),
    item(2, "Animal &Traits", "PrnAnimalTraits", "VLK3A"),
    item(2, "Animal &Notes", "PrnAnimalNotes", "VLK3B"),
    line(2),
    item(2, "Left &Herd Animals", "PrnLeftHerdAnimals", "VLK3B"),
    line(2),
    menu(2, "C&ycles / Breeding"),
    item(3, "&Certified in Calf", "PrnCicReport", "VLK3A"),
    line(3),
    item(3, "&Not Certified in Calf", "PrnNotCicReport", "VLK3A"),
    line(2),
    item(2, "Veterinar&y", "PrnAnimalVeterinary", "VLK3B"),
    line(2),
    item(2, "&Weighing Form", "PrnWeighForms", "VLK3A"),
    item(2, "Animal Wei&ghts", "PrnAnimalWeights", "VLK3B"),
    item(2, "Write I&ntergis Weights", "WriteIntergisWeights", "VLK3A"),
    item(2, "Wr&ite BreedPlan Weights", "WriteBreedPlanWeights", "VLK3A"),
    line(2),
    item(2, "&User Marked Animals", "PrnUserMarks", "VLK3A"),
    line(2),
    item(2, "&Attention List", "PrnAttentionList", "VLK3A"),
    line(2),
    item(2, "Paddoc&k Animals", "PrnPaddockAnimals", "VLK03"),
    line(1),
    menu(1, "&Official"),
    item(2, "&Birth Notifications", "PrnBirthNotifications", "VLK3B"),
    line(2),
    item(2, "&Performance Testing", "PrnPerformancePhases", "VLK3B"),
    line(2),
    item(2, "&Cancellation Form", "AnimalCancellations", "VLK07"),
    line(2),
    item(2, "&Mating Lists", "MatingLists", "VLK3B"),
    line(2),
    item(2, "Inspection Form B", "PrnInspectionFormB", "VLK3B"),
    line(1),
    item(1, "&Generations Report", "PrnGenerations", "VLK3A"),

    menu(0, "&System"),
    item(1, "Birth &Remarks", "MaintBirthRemarks", "VLK07"),
    line(1),
    item(1, "&Ease of Calving", "MaintEaseOfCalving", "VLK07"),
    line(1),
    item(1, "&Conceived by", "MaintConceivedBy", "VLK07"),
    line(1),
    item(1, "&Types of Cycles", "MaintTypeOfCycles", "VLK07"),
    line(1),
    item(1, "Rear Stat&us Codes", "MaintRearStatus", "VLK07"),
    item(1, "Fee&d Status Codes", "MaintFeedStatus", "VLK07"),
    item(1, "Reason f&or Unreliable Codes", "MaintUnreliableCodes", "VLK07"),

    menu(0, "&Window", "Create and Arrange windows"),
    own(1, "T&ile", Action::TileWindows),
    own(1, "&Cascade", Action::CascadeWindows),
    own(1, "&Arrange Icons", Action::ArrangeIcons),

    menu(0, "&Help"),
    own(1, "&Contents", Action::Standard),
    own(1, "&Search for Help On...", Action::Standard),
    own(1, "&How to Use Help", Action::Standard),

    {0, EntryKind::Toolbar, {}, Action::None, {}, {}, {}, {}, 0},
    popupButton("File.ico", "Some Tables Menu options", 1),
    popupButton("File1.ico", "Some Tables Menu options", 2),
    popupButton("File2.ico", "Some Tables Menu options", 3),
    popupButton("Works.ico", "Some Works Menu options", 4),
    panel(),
    button("Cow.ico", "Animals", "Animals", "VLK04"),
    button("Heart1.ico", "Cycles / Breeding", "Cycles", "VLK05"),
    button("breed.ico", "Calvings", "Calvings", "VLK05"),
    button("W.ico", "Regular weighings", "MassRecordings", "VLK05"),
    button("Vet.ico", "Animal Veterinary", "AnimalVeterinary", "VLK06"),
    popupButton("Works1.ico", "Some Works Menu options", 5),
    panel(),
    button("Blitz01.ico", "Attention List", "PrnAttentionList", "VLK3A"),
    {1,
     EntryKind::ToolButton,
     "Exit Kovantra and return to the Desktop",
     Action::Exit,
     {},
     {},
     {},
     "Exit1.ico",
     0},
    panel(),
};

// Listed in the order of the captions in kPopups, with separators left out of the count. "&Left
// Herd Reasons" is the sixth caption of the first popup and so starts kPopup1[5]. Moving a name
// here without moving both captions makes the popup start the wrong procedure.
constexpr std::string_view kPopup1[] = {"Herds",     "Breeds",          "Countries", "Colours",
                                        "Patterns",  "LeftHerdReasons", "UserMarks", "IDMethods"};
// The caption "Stock &Register" in this popup leads to SetUpStockReg, as in the Tables menu. The
// similar caption in the fourth popup starts StockRegister, the one from the Works menu, so the
// two must not be merged.
constexpr std::string_view kPopup2[] = {"Groups", "Paddocks", "HerdStaff", "Clients", "SetUpStockReg", "UserSpecs"};
// Several captions for this list begin with blanks and a dash to line up under a heading. They
// still count as items, because only a piece that is exactly "-" is a separator: "          -
// &Phases" is the third item and starts PhaseClasses.
constexpr std::string_view kPopup3[] = {"Traits",     "PerformanceTestCentres", "PhaseClasses", "IndexGroups",
                                        "Ailments",   "Treatments",             "Happenings",   "VeterinaryClasses"};
// Breeding Groups and ReGroup have no separator between their captions, which makes no difference
// to the count: the fourth caption is "&Group Animals (Breeding Groups)" and starts ReGroup.
constexpr std::string_view kPopup4[] = {"HistoricalAnimals", "DeleteAnimals", "BreedingGroups", "ReGroup",
                                        "PopulatePaddocks",  "StockRegister", "BrowseAuctions"};
// The captions are shorter than the menu's wording, so the match rests on position alone:
// "&PerTest Weights" comes third and starts PerformanceTesting, and "&Official Index" comes fourth
// and starts PerformanceIndexes.
constexpr std::string_view kPopup5[] = {"SireEvaluations",    "WeighGroups",      "PerformanceTesting",
                                        "PerformanceIndexes", "CalculateIndexes", "BrowsePhaseCD"};

// Popup n is stored at n - 1. The English and Afrikaans texts of a popup share one target list, so
// both need the same items in the same order; separators may differ because they are not counted.
// An item without a target would be shown disabled. A further popup also needs the limit in
// toolbarPopup raised, since that is a plain 5 and not taken from this array.
const ToolbarPopup kPopups[] = {
    {"&Herds|-|&Breeds|-|&Countries|-|C&olours|-|&Patterns|-|&Left Herd Reasons|-|&User Marks|-|Identification "
     "&Methods",
     "&Kuddes|-|&Rasse|-|&Lande|-|&Kleure|-|&Patrone|-|&Uit Kudde Redes|-|&Gebruikersmerke|-|Identifikasie &Metodes",
     kPopup1},
    {"&Birth Groups|-|&Paddocks|-|&Staff|-|&Clients|-|Stock &Register|-|Pro&gram Specs",
     "&Geboortegroepe|-|&Weikampe|-|&Personeel|-|&Kliente|-|Vee &Register|-|Pro&gram Spesifikasies", kPopup2},
    {"&Traits|-|Performance Testing - C&entres|          - &Phases|          - &Index Groups|-|Veterinary - "
     "&Ailments|          - &Treatments|          - &Happenings|          - Cla&sses",
     "&Eienskappe|-|Prestasietoetse - S&entrums|          - &Fases|          - &Indeksgroepe|-|Veeartseny - "
     "&Siektes|          - &Behandelings|          - &Gebeurlikhede|          - Kla&sse",
     kPopup3},
    {"&Historical Animals|-|&Delete Animals|-|&Breeding Groups|&Group Animals (Breeding Groups)|-|&Populate "
     "Paddocks|-|&Stock &Register|-|&Auctions",
     "&Historiese Diere|-|&Skrap Diere|-|&Dekgroepe|&Groepeer Diere(Dekgroepe)|-|&Laai Weidings|-|&Vee "
     "Register|-|&Vendusies",
     kPopup4},
    {"Sire &Evaluations|-|&Weigh dates|&PerTest Weights|&Official Index|Calc&ulate Own Indexes|Phase C / &D",
     "Bul &Evaluasies|-|&Weegdatums|&PerToets Weegings|&Amptelike Indekse|Bereken Eie I&ndekse|Fase C / &D", kPopup5},
};

}  // namespace

int controlOf(std::size_t index) {
    // Found once, at the first call, and kept, because the frame calls controlOf inside loops over
    // the whole table. Were there no Toolbar row, the result would be the table's size and every
    // entry would be numbered as a menu entry.
    static const std::size_t toolbar = [] {
        const auto entries = menuEntries();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].kind == EntryKind::Toolbar) return i;
        return entries.size();
    }();
    // Menu entries count downwards from the menu bar: "&File" at index 0 gets kMenuBar - 1 and its
    // first item kMenuBar - 2. A new menu row shifts the numbers of the menu rows after it but
    // leaves the toolbar's alone.
    if (index < toolbar) return kMenuBar - 1 - static_cast<int>(index);
    // From the toolbar on, numbers are counted from the table's end. The last panel gets
    // kLastFrameControl, and the Toolbar row, with 15 entries behind it, gets kLastFrameControl +
    // 15. A part added to the toolbar therefore shifts the toolbar entries before it and not the
    // menus. The two ranges must not overlap, or a click would find the wrong entry.
    return kLastFrameControl + static_cast<int>(menuEntries().size() - 1 - index);
}

// The span views a constant array that lasts as long as the program, so callers may keep
// references to its entries.
std::span<const MenuEntry> menuEntries() { return kEntries; }

const ToolbarPopup& toolbarPopup(int number) {
    // The entries that open no popup carry 0, and that is refused here too instead of reading in
    // front of the array. Valid numbers run from 1 to 5, so 5 returns kPopups[4].
    if (number < 1 || number > 5) throw std::out_of_range("toolbar popup");
    return kPopups[number - 1];
}

}  // namespace shell
