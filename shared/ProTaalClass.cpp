// The translator: translating, recording and the process-wide state.
#include "shared/ProTaalClass.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "platform/classlib/WindowServices.h"
#include "platform/runtime/StandardMessages.h"
#include "platform/runtime/LogicalThread.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Program.h"
#include "platform/runtime/Text.h"
#include "platform/storage/Transaction.h"
#include "shared/LanguageFile.h"
#include "shared/LanguageSeeds.h"
#include "shared/QueueView.h"

namespace shared {
namespace {

using storage::NoError;
using storage::NoRecord;
using storage::RecordNotFound;
namespace keys = language_keys;

// In-memory copy of one PRO110 record. The three flags say which parts of such a control may be
// replaced by a translation.
struct ControlType {
    long no = 0;
    std::string name;
    bool text = false, message = false, tip = false;
};

// What the language file is given on creation: the two languages, and the
// control types whose texts may be translated.
struct LanguageSeed {
    int no;
    const char *name, *choose, *heading, *chooseButton, *close, *help;
};
// Number 1 is the base language throughout: recordings are stored under it and INIT selects it
// when the mode is 0. Number 2 is the one the shipped text pairs translate into, so the two
// numbers cannot be swapped or reused.
constexpr LanguageSeed kLanguages[] = {
    {1, "English", "Choose Language", "Language", "&Choose", "Close", "Help"},
    {2, "Afrikaans", "Kies Taal", "Taal", "&Kies", "Klaar", "Help"},
};
struct TypeSeed {
    long no;
    const char* name;
    bool text, message, tip;
};
// The flags stand in the order text, message, tool tip: an ENTRY may have its message and tip
// replaced but not its text. These rows are written only while PRO110 is empty, so a change here
// does not reach a language file that already has its types.
constexpr TypeSeed kControlTypes[] = {
    {1, "PROMPT", true, true, true},     {2, "STRING", true, true, true},    {3, "ENTRY", false, true, true},
    {4, "TEXT", false, true, true},      {5, "BUTTON", true, true, true},    {6, "CHECK", true, true, true},
    {7, "OPTION", true, true, true},     {8, "RADIO", true, true, true},     {9, "SPIN", false, true, true},
    {10, "SHEET", false, true, true},    {11, "TAB", true, true, true},      {12, "PROGRESS", false, true, true},
    {13, "GROUP", true, true, true},     {14, "LIST", false, true, true},    {15, "COMBO", false, true, true},
    {16, "PANEL", false, true, true},    {17, "REGION", false, true, true},  {18, "IMAGE", false, true, true},
    {19, "MENU", true, true, true},      {20, "ITEM", true, true, true},     {21, "BOX", false, true, true},
    {22, "MENUBAR", false, false, false}, {23, "LINE", false, false, false}, {33, "DROPLIST", false, true, true},
    {34, "DROPCOMBO", false, true, true}, {128, "TOOLBAR", false, false, false},
    {kWindowTypeCode, "WINDOW", true, true, true}, {kReportTypeCode, "REPORT", true, false, false},
};

// LIST, COMBO, DROPLIST and DROPCOMBO. Their seeded text flag is false, yet the column headings
// inside their format are translated, by a path of their own in applyHeadings.
bool isListType(long type) { return type == 14 || type == 15 || type == 33 || type == 34; }

// Something to show the user later. Notes are queued while the translator is held and shown by the
// destructor of the outermost Hold, in the order they were added.
struct Note {
    enum Kind { Message, Stop, Entries } kind = Message;
    std::string text;
    std::string caption;  // Entries: the list window's title
    rt::Icon icon = rt::Icon::Information;
    std::vector<ControlTexts> entries;
};

// One state for the whole process, shared by every PROTAALCLASS object, which is why
// installTranslator can work through a temporary one.
struct State {
    int mode = 0;
    // 0 means that no language has been chosen yet. INIT opens the language file only while this
    // is 0, and KILL sets it back to 0.
    int language = 0;
    bool warnNotTranslated = false;
    bool warnNoDefinition = false;
    std::vector<ControlType> types;  // in number order
    LanguageFile file;
    std::string fileName;
    bool everOpened = false;
    // Who holds the translator.
    bool held = false;
    rt::ThreadId holder = rt::kNoThread;
    // Nested holds of the holding thread; the translator is released when this returns to 0.
    int depth = 0;
    std::vector<Note> notes;
    // The value is the application name followed by the structure name.
    std::map<std::string, std::pair<std::string, std::string>> structures;  // upper-case procedure
    std::string defaultApplication = "mavro";
};

// The state is built on the first call, so code that runs during static initialization can use it
// too.
State& state() {
    static State s;
    return s;
}

// Takes the translator for the calling logical thread for as long as it
// lives; shows the collected messages when the outermost hold ends.
class Hold {
public:
    // Waits until no other logical thread holds the translator, yielding so that the holder can go
    // on. A thread that already holds it passes straight through and only raises the depth, so a
    // public method may call another one that takes a Hold.
    Hold() {
        State& s = state();
        const rt::ThreadId me = rt::ThreadContext::current().id();
        while (s.held && s.holder != me) rt::yield();
        s.held = true;
        s.holder = me;
        ++s.depth;
    }
    // An inner hold only lowers the depth. The outermost one gives up the translator first and
    // shows the notes after that, because a message waits for the user and other threads would be
    // kept waiting as long.
    ~Hold() {
        State& s = state();
        if (--s.depth > 0) return;
        s.held = false;
        s.holder = rt::kNoThread;
        // The notes are taken out of the shared state before the first one is shown. A hold taken
        // while a message is open then starts with an empty list and does not show the same notes
        // again.
        std::vector<Note> notes = std::move(s.notes);
        s.notes.clear();
        for (const Note& note : notes) {
            if (note.kind == Note::Stop)
                rt::stop(note.text);
            else if (note.kind == Note::Entries)
                viewControlTexts(note.entries, note.caption);
            else
                rt::message(note.text, note.caption, note.icon);
        }
    }
    // A copy would be destroyed as well and lower the depth twice for one increase.
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
};

// Only queues the message; it is safe to call with record buffers in use, since no window opens
// until the hold ends.
void note(std::string text, std::string caption = {}, rt::Icon icon = rt::Icon::Information) {
    state().notes.push_back({Note::Message, std::move(text), std::move(caption), icon, {}});
}
void stopNote(std::string text) {
    state().notes.push_back({Note::Stop, std::move(text), {}, rt::Icon::Hand, {}});
}
void entriesNote(std::vector<ControlTexts> entries, std::string title) {
    state().notes.push_back({Note::Entries, {}, std::move(title), rt::Icon::None, std::move(entries)});
}

std::string errorOf(storage::KeyedFile& file) { return std::string(file.errorText()); }

// Binary search by number. The search gives the first type not below the number, so with the
// seeded types 24 lands on 33 and the equality test turns that into null. Callers treat null as a
// control with nothing to translate.
const ControlType* typeOf(long no) {
    const auto& types = state().types;
    const auto found = std::lower_bound(types.begin(), types.end(), no,
                                        [](const ControlType& t, long n) { return t.no < n; });
    return found != types.end() && found->no == no ? &*found : nullptr;
}

LanguageFile& lf() { return state().file; }

// ---- the language file's contents -------------------------------------------------

void seedNewFile() {
    storage::KeyedFile& languages = lf().file(LanguageTable::pro100);
    storage::KeyedFile& types = lf().file(LanguageTable::pro110);
    // One commit for all the first records of a new file.
    storage::KeyedFile* const enlisted[] = {&languages, &types};
    // The transaction is optional: if PRO110 is not open or the logout fails, the records are
    // still added, one by one, and the commit below is skipped.
    const bool inTransaction = types.isOpen() && storage::logout(std::chrono::seconds(1), enlisted) == NoError;
    for (const LanguageSeed& seed : kLanguages) {
        languages.clearRecord();
        lf().pro100().TAALNO = static_cast<std::int16_t>(seed.no);
        // A language already on file keeps its own texts; only missing ones are added.
        if (languages.get(keys::TAALNOKEY) == NoError) continue;
        PRO100Record& r = lf().pro100();
        // Cleared again because the lookup above has used the record; the new one must start
        // blank.
        languages.clearRecord();
        r.TAALNO = static_cast<std::int16_t>(seed.no);
        r.TAALBESKRYF = seed.name;
        r.KIESTAALBYSKRIF = seed.choose;
        r.TAALBYSKRIF = seed.heading;
        r.KIESBYSKRIF = seed.chooseButton;
        r.KLAARBYSKRIF = seed.close;
        r.HELPBYSKRIF = seed.help;
        if (languages.add() != NoError) note("Add PRO100:" + errorOf(languages), "Error");
    }
    // Unlike the languages, the types are filled only as a whole: a single record in the table is
    // enough to leave it as it is.
    if (types.isOpen() && types.records() == 0) {
        for (const TypeSeed& seed : kControlTypes) {
            types.clearRecord();
            PRO110Record& r = lf().pro110();
            r.CONTROLEQNO = static_cast<std::int32_t>(seed.no);
            r.CONTROLNAAM = seed.name;
            r.TEXTTOELAATBAAR = seed.text;
            r.HLPTOELAATBAAR = seed.message;
            r.TIPTOELAATBAAR = seed.tip;
            if (types.add() != NoError) note("Add PRO110:" + errorOf(types), "Error");
        }
    }
    // Commits even when an add failed; the failure has been noted and the other records are kept.
    if (inTransaction) {
        if (const int rc = storage::commit(); rc != NoError)
            note("Commit PRO110:" + std::string(storage::errorText(rc)), "Error");
    }
}

// Replaces the list in memory with the table's records. If the table is not open the list stays
// empty, typeOf finds nothing, and the next INIT tries again because it loads whenever the list is
// empty.
void loadControlTypes() {
    State& s = state();
    s.types.clear();
    storage::KeyedFile& types = lf().file(LanguageTable::pro110);
    if (!types.isOpen()) return;
    types.set(keys::CONTROLEQNOKEY);
    while (types.next() == NoError) {
        const PRO110Record& r = lf().pro110();
        s.types.push_back({r.CONTROLEQNO, r.CONTROLNAAM.clipped(), r.TEXTTOELAATBAAR != 0, r.HLPTOELAATBAAR != 0,
                           r.TIPTOELAATBAAR != 0});
    }
    // typeOf's binary search needs this order, whatever order the key delivers.
    std::sort(s.types.begin(), s.types.end(), [](const ControlType& a, const ControlType& b) { return a.no < b.no; });
}

// Switches the current language, but only to one that has a PRO100 record. On success that record
// stays in the buffer, and the notes about missing or outdated definitions take the language's
// name from there. On failure both the buffer and the current language are as before.
bool steltaal(int language) {
    if (!lf().isOpen()) return false;
    storage::KeyedFile& languages = lf().file(LanguageTable::pro100);
    // A copy, not a reference: the failed lookup is undone from it.
    const PRO100Record before = lf().pro100();
    lf().pro100().TAALNO = static_cast<std::int16_t>(language);
    if (languages.get(keys::TAALNOKEY) != NoError) {
        lf().pro100() = before;
        return false;
    }
    state().language = language;
    return true;
}

// Finds the structure by its three names (cut to their widths, no case).
// Returns NoError, RecordNotFound or another error.
int getStructure(std::string_view application, std::string_view procedure, std::string_view structure) {
    // On success the structure's record stays in the PRO101 buffer, and callers read STRUKTUURNO
    // from it, so they must do so before anything else reads that table.
    storage::KeyedFile& structures = lf().file(LanguageTable::pro101);
    structures.clearRecord();
    PRO101Record& r = lf().pro101();
    r.APPNAAM = rt::clipView(application);
    r.PROCNAAM = rt::clipView(procedure);
    r.STRUKTUURNAAM = rt::clipView(structure);
    return structures.get(keys::STRUKTUURIDKEY);
}

// Looks a definition up by structure and language. On success its text is in the buffer that
// definition() gives, where the next lookup overwrites it.
int getDefinition(long structureNo, int language) {
    storage::KeyedFile& definitions = lf().file(LanguageTable::pro102);
    definitions.clearRecord();
    lf().pro102().STRUKTUURNO = static_cast<std::int32_t>(structureNo);
    lf().pro102().TAALNO = static_cast<std::int16_t>(language);
    return definitions.get(keys::DEFINITION_STRUKTUURNOKEY);
}

// Writes a definition of a structure in a language, adding or replacing it.
bool putDefinition(long structureNo, int language, const std::string& buffer) {
    storage::KeyedFile& definitions = lf().file(LanguageTable::pro102);
    // This lookup decides between replacing and adding. It also sets the structure and language
    // numbers in the record, which add() relies on, as only the definition text is filled in
    // below.
    const int found = getDefinition(structureNo, language);
    if (found != NoError && found != RecordNotFound) {
        stopNote("Get PRO102:" + errorOf(definitions));
        return false;
    }
    std::string padded = buffer;
    // Definitions are stored at one fixed size: shorter text is filled with spaces and longer text
    // is cut off.
    padded.resize(kDefinitionSize, ' ');
    lf().definition() = padded;
    const int rc = found == NoError ? definitions.put() : definitions.add();
    if (rc != NoError) {
        stopNote(std::string(found == NoError ? "Put" : "Add") + " PRO102:" + errorOf(definitions));
        return false;
    }
    return true;
}

void addPackNotes(const PackedDefinition& packed) {
    for (const PackNote& n : packed.notes) note(n.text, n.caption);
}

// ---- recording ----------------------------------------------------------------------

// The part a carried-over entry is matched on: 1 text, 2 message, 3 tool tip, 0 none.
int matchPart(const ControlTexts& entry) {
    const ControlType* type = typeOf(entry.tipe);
    if (!type) return 0;
    if (type->text && !rt::clipView(entry.teks).empty()) return 1;
    if (type->message && !rt::clipView(entry.bds).empty()) return 2;
    if (type->tip && !rt::clipView(entry.tip).empty()) return 3;
    return 0;
}

// Any number other than 1 or 2 gives the tool tip, so callers rule out 0 first.
std::string_view part(const ControlTexts& entry, int which) {
    return rt::clipView(which == 1 ? entry.teks : which == 2 ? entry.bds : entry.tip);
}

// Rebuilds one language's entries for the new base layout, matched by text.
std::vector<ControlTexts> carryOver(const std::vector<ControlTexts>& oldBase, const std::vector<ControlTexts>& newBase,
                                    const std::vector<ControlTexts>& oldTranslated) {
    std::vector<ControlTexts> rebuilt;
    for (const ControlTexts& entry : newBase) {
        // Starting from the base entry means that a control without a match keeps its base text,
        // and the result has the same length and order as the new layout, which translateStructure
        // demands.
        ControlTexts carried = entry;
        if (const int which = matchPart(entry)) {
            // The first match wins: when two old controls share the same text, the translation of
            // the earlier one is used for both.
            const auto old = std::find_if(oldBase.begin(), oldBase.end(), [&](const ControlTexts& o) {
                return rt::equalText(part(o, which), part(entry, which));
            });
            if (old != oldBase.end()) {
                const auto translated = std::find_if(oldTranslated.begin(), oldTranslated.end(),
                                                     [&](const ControlTexts& t) { return t.no == old->no; });
                if (translated != oldTranslated.end()) {
                    // A match on one part brings over all three translated parts.
                    carried.teks = translated->teks;
                    carried.bds = translated->bds;
                    carried.tip = translated->tip;
                }
            }
        }
        rebuilt.push_back(std::move(carried));
    }
    return rebuilt;
}

void carryOverLanguages(long structureNo, const std::vector<ControlTexts>& oldBase,
                        const std::vector<ControlTexts>& newBase) {
    storage::KeyedFile& definitions = lf().file(LanguageTable::pro102);
    // Collect the other languages first: writing while reading on would move the position.
    std::vector<std::pair<int, std::string>> others;
    definitions.clearRecord();
    lf().pro102().STRUKTUURNO = static_cast<std::int32_t>(structureNo);
    // Language 1 is the base that the caller has just rewritten, so the scan starts at 2.
    lf().pro102().TAALNO = 2;
    definitions.setFromRecord(keys::DEFINITION_STRUKTUURNOKEY);
    // The key runs on into the next structure, so the structure number is checked for each record.
    while (definitions.next() == NoError && lf().pro102().STRUKTUURNO == structureNo)
        others.emplace_back(lf().pro102().TAALNO, lf().definition());
    for (const auto& [language, buffer] : others) {
        std::vector<ControlTexts> translated;
        unpackDefinition(buffer, translated);
        const PackedDefinition packed = packDefinition(carryOver(oldBase, newBase, translated));
        addPackNotes(packed);
        // A language that cannot be written is reported by putDefinition, and the loop goes on
        // with the others.
        putDefinition(structureNo, language, packed.buffer);
    }
}

// Stores a recording as the base-language definition of its structure.
// Returns the structure's number, or 0 when nothing could be stored.
long storeRecording(std::string_view application, std::string_view procedure, std::string_view structure, int type,
                    const std::string& buffer) {
    storage::KeyedFile& structures = lf().file(LanguageTable::pro101);
    const int found = getStructure(application, procedure, structure);
    if (found == RecordNotFound) {
        // A new structure takes the highest number plus one, read from the end of the number key:
        // after 41 comes 42, and an empty table starts at 1.
        long number = 1;
        structures.set(keys::STRUKTUURNOKEY);
        const int last = structures.previous();
        if (last == NoError) {
            number = lf().pro101().STRUKTUURNO + 1;
        } else if (last != NoRecord) {
            // With any other error the highest number is unknown, and guessing one could hit a
            // number in use.
            stopNote("Previous PRO101:" + errorOf(structures));
            return 0;
        }
        structures.clearRecord();  // nothing inherited from the record read last
        PRO101Record& r = lf().pro101();
        r.STRUKTUURNO = static_cast<std::int32_t>(number);
        r.APPNAAM = rt::clipView(application);
        r.PROCNAAM = rt::clipView(procedure);
        r.STRUKTUURNAAM = rt::clipView(structure);
        r.TIPE = static_cast<std::uint8_t>(type);
        r.GEWYSIG = 0;
        if (structures.add() != NoError) {
            stopNote("Add PRO101:" + errorOf(structures));
            return 0;
        }
        // If only the definition fails, the structure's record is already there. The next
        // recording finds it and goes the way below, with no stored definition to compare.
        return putDefinition(number, 1, buffer) ? number : 0;
    }
    if (found != NoError) {
        // The buffer may hold another structure: writing on would overwrite its definition.
        stopNote("Get PRO101:" + errorOf(structures));
        return 0;
    }
    // The number and type are copied out of the record, as they are needed after further file
    // calls.
    const long number = lf().pro101().STRUKTUURNO;
    const int storedType = lf().pro101().TIPE;
    const int definitionFound = getDefinition(number, 1);
    if (definitionFound != NoError && definitionFound != RecordNotFound) {
        stopNote("Get PRO102:" + errorOf(lf().file(LanguageTable::pro102)));
        return 0;
    }
    // Copied before putDefinition reuses the buffer, because the old base is still needed to match
    // the other languages. It is empty when the structure has no base definition yet.
    const std::string stored = definitionFound == NoError ? lf().definition() : std::string();
    // Windows with shipped texts come through here each time they are translated, so this early
    // return is what keeps an ordinary opening from writing to the file.
    if (rt::equalText(stored, buffer)) return number;
    if (definitionFound == NoError) {
        // Set to 1 only when an existing base is replaced; a new structure starts with 0.
        lf().pro101().GEWYSIG = 1;
        if (structures.put() != NoError) note("Put PRO101:" + errorOf(structures), "Error");
    }
    if (!putDefinition(number, 1, buffer)) return 0;
    // Type 2 marks a single text packed by packSingleText, which has no control entries to match.
    // Without an earlier base there is nothing to match against either.
    if (storedType != 2 && definitionFound == NoError) {
        std::vector<ControlTexts> oldBase, newBase;
        unpackDefinition(stored, oldBase);
        unpackDefinition(buffer, newBase);
        carryOverLanguages(number, oldBase, newBase);
    }
    return number;
}

// ---- translating ----------------------------------------------------------------------

std::string headingList(const std::string& format) {
    std::string list;
    std::size_t at = 0;
    for (;;) {
        const std::size_t open = format.find('~', at);
        if (open == std::string::npos) break;
        const std::size_t close = format.find('~', open + 1);
        if (close == std::string::npos) break;
        // Stops before a heading that would pass the limit, so headings are left out whole and not
        // cut in the middle.
        if (list.size() + (close - open) > 1024) break;
        // Copies the opening tilde but not the closing one; the next heading brings its own, and
        // the last tilde is added on return.
        list += format.substr(open, close - open);
        at = close + 1;
    }
    return list + "~";
}

// Puts stored headings back into the control's format by position, the first stored heading into
// the first tilde pair and so on. Widths and pictures around them stay as designed; surplus
// headings on either side are ignored.
void applyHeadings(classlib::Window& window, int id, const std::string& stored) {
    const std::size_t first = stored.find('~');
    const std::string_view list = rt::clipView(stored);
    // A bare \"~\" is what headingList gives for a format without headings, so there is nothing to
    // apply.
    if (first == std::string::npos || list.substr(first) == "~") return;
    std::vector<std::string> headings;
    for (std::size_t at = first + 1; at < list.size();) {
        const std::size_t next = list.find('~', at);
        // A heading without its closing tilde was cut off when it was stored, or is incomplete,
        // and is dropped.
        if (next == std::string_view::npos) break;
        headings.emplace_back(list.substr(at, next - at));
        at = next + 1;
    }
    std::string format = window[id].formatText;
    std::size_t at = 0;
    for (const std::string& heading : headings) {
        const std::size_t open = format.find('~', at);
        if (open == std::string::npos) break;
        const std::size_t close = format.find('~', open + 1);
        if (close == std::string::npos) break;
        const std::string replacement = rt::clip(heading);
        format.replace(open + 1, close - open - 1, replacement);
        // Moves past the closing tilde using the new heading's length. With \"20L~Name~@s20@\" and
        // \"Naam\", the opening tilde is at 3, so the search goes on at 3 + 1 + 4 + 1 = 9. Using
        // the old length would go wrong as soon as the two differ.
        at = open + 1 + replacement.size() + 1;
    }
    // Compared with the control's present format, so an unchanged one is not set again.
    if (format == window[id].formatText) return;
    try {
        window.setFormat(id, format);
    } catch (const std::exception&) {
        // A heading that breaks the format leaves the designed one.
    }
}

// Sets one stored entry on the window. Entry 0 is the window itself, of which only the title is
// set. A blank stored part leaves what the control already shows.
void applyEntry(classlib::Window& window, const ControlTexts& stored) {
    const int id = static_cast<int>(stored.no);
    if (id != 0 && !window.exists(id)) return;
    // Must come before the type's text flag is looked at, since that flag is false for the seeded
    // list types.
    if (id != 0 && isListType(stored.tipe)) applyHeadings(window, id, stored.teks);
    const ControlType* type = typeOf(stored.tipe);
    if (!type) return;
    const std::string text = rt::clip(stored.teks), message = rt::clip(stored.bds), tip = rt::clip(stored.tip);
    if (id == 0) {
        if (type->text && !text.empty()) window.setTitle(text);
        return;
    }
    classlib::Control& control = window[id];
    // For a list the stored text also contains the heading list, which must not end up as the
    // control's text.
    if (type->text && !isListType(stored.tipe) && !text.empty()) window.setText(id, text);
    if (type->message && !message.empty()) control.message = message;
    if (type->tip && !tip.empty()) control.tip = tip;
}

std::string structureLabel(std::string_view application, std::string_view procedure, std::string_view structure) {
    return "App: " + rt::clip(application) + "|Proc: " + rt::clip(procedure) + "|Window: " + rt::clip(structure);
}

// The base-language entries of a window whose texts may already be shown in
// Afrikaans: every part that is the Afrikaans of a pair goes back to English.
std::vector<ControlTexts> baseEntries(std::vector<ControlTexts> entries, const StructureSeeds& seeds) {
    for (ControlTexts& e : entries) {
        e.teks = seeds.english(rt::clipView(e.teks));
        e.bds = seeds.english(rt::clipView(e.bds));
        e.tip = seeds.english(rt::clipView(e.tip));
    }
    return entries;
}

// A text without a pair stays in English, so a definition can be partly translated but gets no
// blanks where the base had text.
std::string translatedPart(const StructureSeeds& seeds, const std::string& english) {
    if (english.empty()) return english;
    const auto afrikaans = seeds.afrikaans(english);
    return afrikaans ? *afrikaans : english;
}

// The Afrikaans definition of a window from its data-file pairs: each text,
// message, tool tip and list heading that has a pair is replaced.
std::vector<ControlTexts> seededEntries(const std::vector<ControlTexts>& base, const StructureSeeds& seeds) {
    std::vector<ControlTexts> result = base;
    for (ControlTexts& e : result) {
        if (isListType(e.tipe)) {
            const std::size_t first = e.teks.find('~');
            // A list's text is its own text followed by the headings. Each piece is looked up on
            // its own: with a pair for Name only, \"~Name~City~\" becomes \"~Naam~City~\".
            std::string own = e.teks.substr(0, first);
            std::string list = first == std::string::npos ? std::string() : e.teks.substr(first);
            std::string rebuilt = translatedPart(seeds, own);
            if (!list.empty()) {
                // Position 0 is the first tilde, so the first heading starts at 1.
                std::size_t at = 1;
                while (at < list.size()) {
                    const std::size_t next = list.find('~', at);
                    if (next == std::string::npos) break;
                    rebuilt += "~" + translatedPart(seeds, list.substr(at, next - at));
                    at = next + 1;
                }
                // Closes the last heading; each step of the loop added only the opening tilde.
                rebuilt += "~";
            }
            e.teks = rebuilt;
        } else {
            e.teks = translatedPart(seeds, e.teks);
        }
        e.bds = translatedPart(seeds, e.bds);
        e.tip = translatedPart(seeds, e.tip);
    }
    return result;
}

// Keeps a seeded window's base and Afrikaans definitions in step with the
// window and its data file.
void seedStructure(const std::vector<ControlTexts>& current, std::string_view application,
                   std::string_view procedure, std::string_view structure, const StructureSeeds& seeds) {
    // Going back to English first gives the same base whichever language the window shows, so
    // switching languages does not count as a change of design.
    const std::vector<ControlTexts> base = baseEntries(current, seeds);
    // Shipped texts are packed as the window opens, for every user: a limit
    // met here is no user's to mend (a browse list of a table's many field
    // names cuts its headings, which are never translated anyway), so it is
    // not shown; recording still reports it to whoever keeps the file.
    const PackedDefinition packedBase = packDefinition(base);
    // The first entry is the window itself, so its type becomes the structure's type.
    const long type = base.empty() ? kWindowTypeCode : base.front().tipe;
    // Has to come before the Afrikaans part: it supplies the number, and when the base has changed
    // it also rewrites language 2 by carrying over, which the shipped pairs then override.
    const long number = storeRecording(application, procedure, structure, static_cast<int>(type), packedBase.buffer);
    if (!number) return;
    const PackedDefinition packed = packDefinition(seededEntries(base, seeds));
    const int found = getDefinition(number, 2);
    // Written only when it differs. For a window with shipped texts the pairs win: a language 2
    // definition edited in the file is replaced the next time the window is translated.
    if (found == NoError && rt::equalText(lf().definition(), packed.buffer)) return;
    putDefinition(number, 2, packed.buffer);
}

// Translates an open structure whose texts `collect` gives and `apply` sets.
void translateStructure(const std::function<std::vector<ControlTexts>()>& collect,
                        const std::function<void(const ControlTexts&)>& apply, std::string_view application,
                        std::string_view procedure, std::string_view structure, int language) {
    State& s = state();
    // A language of 0 asks for the current one.
    const int wanted = language ? language : s.language;
    // Windows are designed in the base language, so there is nothing to do when it is merely the
    // current one. Asked for by name, language 1 goes on, which is how a window already translated
    // gets its English back.
    if (wanted == 1 && language == 0) return;
    if (!lf().isOpen()) return;
    const std::vector<ControlTexts> current = collect();
    // A window with shipped texts has its definitions in step before they are
    // looked up, also when English is asked for by name (switching back).
    if (wanted == 1 || wanted == 2) {
        // Done before the lookup below, so the definition found there is already the updated one.
        if (const StructureSeeds* seeds = seedsFor(application, procedure, structure))
            seedStructure(current, application, procedure, structure, *seeds);
    }
    const int found = getStructure(application, procedure, structure);
    if (found == RecordNotFound) {
        if (s.warnNotTranslated)
            note(structureLabel(application, procedure, structure), "Not translated", rt::Icon::Information);
        return;
    }
    if (found != NoError) {
        stopNote("Get PRO101:" + errorOf(lf().file(LanguageTable::pro101)));
        return;
    }
    const long number = lf().pro101().STRUKTUURNO;
    const int definitionFound = getDefinition(number, wanted);
    if (definitionFound == RecordNotFound) {
        if (s.warnNoDefinition)
            note(structureLabel(application, procedure, structure), "Not " + lf().pro100().TAALBESKRYF.clipped(),
                 rt::Icon::Information);
        return;
    }
    if (definitionFound != NoError) {
        stopNote("Get PRO102:" + errorOf(lf().file(LanguageTable::pro102)));
        return;
    }
    std::vector<ControlTexts> stored;
    // Entries are paired by position, so a different count means that the window has changed since
    // it was recorded. Nothing is applied then.
    if (!unpackDefinition(lf().definition(), stored) || stored.size() != current.size()) {
        note("Definition in " + lf().pro100().TAALBESKRYF.clipped() + " outdated", "Error " + std::to_string(number),
             rt::Icon::Information);
        // What the window has and what is stored, side by side, for whoever keeps the language file.
        entriesNote(current, "VeldQ");
        entriesNote(std::move(stored), "NuweVeldQ");
        return;
    }
    for (std::size_t k = 0; k < stored.size(); ++k) {
        if (stored[k].no != current[k].no || stored[k].tipe != current[k].tipe) {
            // A menu where the recording has type 0 is passed over and not taken for a mismatch.
            if (current[k].tipe == 19 && stored[k].tipe == 0) continue;
            note("Definisie verskil veld " + std::to_string(current[k].no) + "|Veldno: " +
                     std::to_string(stored[k].no) + "/" + std::to_string(current[k].no) +
                     "|Tipe  : " + std::to_string(stored[k].tipe) + "/" + std::to_string(current[k].tipe),
                 "Fout " + std::to_string(number), rt::Icon::Information);
            return;
        }
        // Reached only when number and type agree, so a text cannot land on a different kind of
        // control.
        apply(stored[k]);
    }
}

std::string translateString(std::string_view application, std::string_view procedure, std::string_view name,
                            std::string_view text, int language) {
    State& s = state();
    // Follows the same rule as for windows, 0 being the current language, but the base language
    // returns the text as given even when it is asked for by name.
    const int wanted = language ? language : s.language;
    if (wanted == 1 || !lf().isOpen()) return std::string(text);
    if (wanted == 2) {
        if (const StructureSeeds* seeds = seedsFor(application, procedure, name)) {
            // The text may already be in Afrikaans, so it is first taken back to English; the base
            // stored below is then the same either way.
            const std::string english = seeds->english(rt::clipView(text));
            if (const auto afrikaans = seeds->afrikaans(english)) {
                // Type 2 tells storeRecording that this is a single text and not a set of
                // controls. If storing gives 0, the Afrikaans is not written and the lookup below
                // decides what is returned.
                if (const long number = storeRecording(application, procedure, name, 2, packSingleText(english))) {
                    const std::string packed = packSingleText(*afrikaans);
                    if (getDefinition(number, 2) != NoError || !rt::equalText(lf().definition(), packed))
                        putDefinition(number, 2, packed);
                }
            }
        }
    }
    const int found = getStructure(application, procedure, name);
    if (found == RecordNotFound) {
        if (s.warnNotTranslated) note(structureLabel(application, procedure, name), "Not translated");
        return std::string(text);
    }
    if (found != NoError) {
        stopNote("Get PRO101:" + errorOf(lf().file(LanguageTable::pro101)));
        return std::string(text);
    }
    const int definitionFound = getDefinition(lf().pro101().STRUKTUURNO, wanted);
    // The one way out with a translation from the file; whatever goes wrong, the caller gets its
    // own text back and can show it.
    if (definitionFound == NoError) return unpackSingleText(lf().definition());
    if (definitionFound == RecordNotFound) {
        if (s.warnNoDefinition)
            note(structureLabel(application, procedure, name), "Not " + lf().pro100().TAALBESKRYF.clipped());
    } else {
        stopNote("Get PRO102:" + errorOf(lf().file(LanguageTable::pro102)));
    }
    return std::string(text);
}

// The common path for windows and reports, which differ only in the two callbacks. Mode 1
// translates and mode 2 records without changing what is shown; in other modes neither callback is
// called.
void translateOrRecord(const std::function<std::vector<ControlTexts>()>& collect,
                       const std::function<void(const ControlTexts&)>& apply, std::string_view application,
                       std::string_view procedure, std::string_view structure, int language) {
    State& s = state();
    if (s.mode == 1) {
        translateStructure(collect, apply, application, procedure, structure, language);
    } else if (s.mode == 2 && lf().isOpen()) {
        const std::vector<ControlTexts> entries = collect();
        const PackedDefinition packed = packDefinition(entries);
        addPackNotes(packed);
        // front() needs at least one entry. Both collectors put the window or report itself first
        // as entry 0, so the list is not empty even without controls.
        storeRecording(application, procedure, structure, static_cast<int>(entries.front().tipe), packed.buffer);
    }
}

// A report's controls are numbered 1, 2 ... through its bands in the order added.
long reportTypeCode(report::ControlKind kind) {
    switch (kind) {
        case report::ControlKind::String: return 2;
        case report::ControlKind::Field: return 2;
        case report::ControlKind::Line: return 23;
        case report::ControlKind::Box: return 21;
        case report::ControlKind::Image: return 18;
    }
    return 0;
}

std::vector<ControlTexts> collectReport(report::Report& report) {
    std::vector<ControlTexts> entries{{0, kReportTypeCode, rt::clip(report.title), "", ""}};
    // Counting runs on across bands: with three controls in the first band, the second band starts
    // at 4. applyReportEntry counts the same way, and a change to one must be made in the other.
    long no = 0;
    for (report::Band& band : report.bands()) {
        for (const report::Control& control : band.controls) {
            ControlTexts entry{++no, reportTypeCode(control.kind), "", "", ""};
            // Other kinds keep a blank entry, so that the numbers of the controls after them do
            // not shift.
            if (control.kind == report::ControlKind::String) entry.teks = rt::clip(control.text);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

void applyReportEntry(report::Report& report, const ControlTexts& stored) {
    const ControlType* type = typeOf(stored.tipe);
    const std::string text = rt::clip(stored.teks);
    if (!type || !type->text || text.empty()) return;
    if (stored.no == 0) {
        report.title = text;
        return;
    }
    long no = 0;
    for (report::Band& band : report.bands()) {
        for (report::Control& control : band.controls) {
            // The count goes up for each control passed, matching or not, which repeats the
            // numbering of collectReport.
            if (++no != stored.no) continue;
            if (control.kind == report::ControlKind::String) control.text = text;
            return;
        }
    }
}

}  // namespace

// ---- collecting ---------------------------------------------------------------------------

std::vector<ControlTexts> collectControls(const classlib::Window& window, long lastField) {
    std::vector<ControlTexts> entries;
    // The sign of lastField gives the direction: 3 visits 0, 1, 2, 3 and -2 visits 0, -1, -2. With
    // 0 only the window's own entry is collected.
    const long step = lastField > 0 ? 1 : -1;
    for (long no = 0;; no += step) {
        // A number without a control still gets an entry, with no texts, so the position in the
        // list follows from the number.
        ControlTexts entry;
        entry.no = no;
        if (no == 0) {
            entry.tipe = kWindowTypeCode;
            entry.teks = rt::clip(window.title());
        } else if (window.exists(static_cast<int>(no))) {
            const classlib::Control& control = window[static_cast<int>(no)];
            entry.tipe = classlib::controlTypeCode(control.type);
            entry.teks = rt::clip(control.text);
            entry.bds = rt::clip(control.message);
            entry.tip = rt::clip(control.tip);
            // The headings go behind the control's own text, where applyHeadings looks for them
            // from the first tilde on. The whole is cut to 1024 characters.
            if (isListType(entry.tipe)) entry.teks = (entry.teks + headingList(control.formatText)).substr(0, 1024);
            // An ITEM without text loses both message and tip; the comma keeps the two calls under
            // the one condition.
            if (entry.tipe == 20 && entry.teks.empty()) entry.bds.clear(), entry.tip.clear();
        }
        entries.push_back(std::move(entry));
        // Tested after the entry is added, so the last field itself is included.
        if (no == lastField) break;
    }
    return entries;
}

// ---- the class ---------------------------------------------------------------------------

std::string PROTAALCLASS::INIT(std::string_view prefix, std::string_view folder, int mode, int language,
                               bool warnNotTranslated, bool warnNoDefinition) {
    State& s = state();
    // A blank prefix is a question for the file name only: mode, flags and language stay as they
    // are.
    if (rt::clipView(prefix).empty()) return s.fileName;
    bool failed = false;
    std::string failure;
    {
        // The block ends the hold before the error is shown and the program halted, so no other
        // thread waits for the translator behind that message.
        Hold hold;
        s.mode = mode;
        s.warnNotTranslated = warnNotTranslated;
        s.warnNoDefinition = warnNoDefinition;
        // A later INIT with a language already chosen does not open the file again; it only
        // updates the mode, the warnings and the language.
        if (s.language == 0) {
            const int rc = lf().open(prefix, folder);
            if (rc != NoError) {
                failed = true;
                failure = "Open pro100|" + std::string(storage::errorText(rc));
            } else {
                s.fileName = lf().tableName(LanguageTable::pro100);
                seedNewFile();
            }
        }
        if (!failed) {
            // With mode 0 the language asked for is ignored and the base language is selected.
            steltaal(mode ? language : 1);
            if (s.types.empty()) loadControlTypes();
        }
    }
    if (failed) {
        rt::message(failure, "Error", rt::Icon::Hand);
        rt::halt(1, "Cannot open language files");
    }
    return s.fileName;
}

// Setting the language to 0 and clearing the types lets a later INIT open and load everything
// afresh. The file name and the registered structures are kept.
void PROTAALCLASS::KILL() {
    Hold hold;
    State& s = state();
    s.mode = 0;
    s.language = 0;
    s.types.clear();
    lf().close();
}

void PROTAALCLASS::SETTAALMODE(int mode) {
    Hold hold;
    state().mode = mode;
}
int PROTAALCLASS::GETTAALMODE() const { return state().mode; }

// A number without a PRO100 record leaves the current language unchanged, and the caller is not
// told.
void PROTAALCLASS::STELTAAL(int language) {
    Hold hold;
    steltaal(language);
}
int PROTAALCLASS::GETTAALNO() const { return state().language; }

std::string PROTAALCLASS::GETTAALNAAM() {
    Hold hold;
    if (!lf().isOpen()) return "**********";
    storage::KeyedFile& languages = lf().file(LanguageTable::pro100);
    // The record is read anew by number, so the answer does not depend on what was last in the
    // buffer. The asterisks stand for a closed file or a language without a record.
    lf().pro100().TAALNO = static_cast<std::int16_t>(state().language);
    if (languages.get(keys::TAALNOKEY) != NoError) {
        languages.clearRecord();
        return "**********";
    }
    return lf().pro100().TAALBESKRYF.clipped();
}

std::vector<std::string> PROTAALCLASS::GETTAALLYS(std::size_t width) {
    Hold hold;
    std::vector<std::string> list;
    if (!lf().isOpen()) return list;
    storage::KeyedFile& languages = lf().file(LanguageTable::pro100);
    languages.set(keys::TAALNOKEY);
    while (languages.next() == NoError) {
        const PRO100Record& r = lf().pro100();
        std::string number = std::to_string(r.TAALNO);
        // Numbers get at least two digits, so English becomes \"01-English\"; the width counts the
        // number and dash too, and 4 would give \"01-E\".
        if (number.size() < 2) number = "0" + number;
        list.push_back((number + "-" + std::string(r.TAALBESKRYF.view())).substr(0, width));
    }
    // Reading through the table has moved the PRO100 record, so the current language is read back
    // for the notes that take its name from the buffer.
    steltaal(state().language);
    return list;
}

void PROTAALCLASS::VERTAALSTRUKTUUR(classlib::Window& window, std::string_view application,
                                    std::string_view procedure, std::string_view structure, long lastField,
                                    int language) {
    Hold hold;
    // The callbacks hold references to the window and to lastField, which is fine because both are
    // called before this method returns.
    translateOrRecord([&] { return collectControls(window, lastField); },
                      [&](const ControlTexts& entry) { applyEntry(window, entry); }, application, procedure,
                      structure, language);
}

void PROTAALCLASS::VERTAALSTRUKTUUR(report::Report& report, std::string_view application,
                                    std::string_view procedure, std::string_view structure, int language) {
    Hold hold;
    translateOrRecord([&] { return collectReport(report); },
                      [&](const ControlTexts& entry) { applyReportEntry(report, entry); }, application, procedure,
                      structure, language);
}

// Gives the translation in mode 1. In mode 2 the text is stored as a single-text structure under
// its name and returned unchanged, as in the remaining modes.
std::string PROTAALCLASS::VERTAALSTRING(std::string_view application, std::string_view procedure,
                                        std::string_view name, std::string_view text, int language) {
    Hold hold;
    State& s = state();
    if (s.mode == 1) return translateString(application, procedure, name, text, language);
    if (s.mode == 2 && lf().isOpen()) storeRecording(application, procedure, name, 2, packSingleText(text));
    return std::string(text);
}

std::vector<LanguageChoice> languageChoices() {
    Hold hold;
    std::vector<LanguageChoice> list;
    if (!lf().isOpen()) return list;
    storage::KeyedFile& languages = lf().file(LanguageTable::pro100);
    languages.set(keys::TAALNOKEY);
    while (languages.next() == NoError) {
        const PRO100Record& r = lf().pro100();
        list.push_back({r.TAALNO, r.TAALBESKRYF.clipped(), r.KIESTAALBYSKRIF.clipped(),
                        r.TAALBYSKRIF.clipped(), r.KIESBYSKRIF.clipped(), r.KLAARBYSKRIF.clipped(),
                        r.HELPBYSKRIF.clipped()});
    }
    // Puts the current language's record back in the buffer after the scan, as in GETTAALLYS.
    steltaal(state().language);
    return list;
}

// ---- the windows' translation service ---------------------------------------------------

void registerWindowStructure(std::string_view procedure, std::string_view application, std::string_view structure) {
    // The upper-case key makes the later lookup independent of case. Registering a procedure again
    // replaces its earlier names.
    state().structures[rt::upper(procedure)] = {std::string(application), std::string(structure)};
}

// Hooks the translator into the window library and the standard messages. The first hook
// translates a whole window through the language file; the other two look single texts up in the
// shipped pairs and do not read the file.
void installTranslator(std::string defaultApplication) {
    state().defaultApplication = std::move(defaultApplication);
    classlib::windowServices().translate = [](classlib::Window& window, const std::string& procedure) {
        State& s = state();
        // Names are chosen in this order: those registered for the procedure, those of its shipped
        // texts, and last the default application with \"QuickWindow\".
        std::pair<std::string, std::string> names{s.defaultApplication, "QuickWindow"};
        if (const auto registered = s.structures.find(rt::upper(procedure)); registered != s.structures.end())
            names = registered->second;
        else if (const auto seeded = seededStructureOf(procedure, s.defaultApplication))
            names = *seeded;
        // The last argument, 0, asks for the current language, so windows in the base language
        // return early in translateStructure.
        PROTAALCLASS().VERTAALSTRUKTUUR(window, names.first, procedure, names.second, window.lastControl(), 0);
    };
    // The error objects' standard messages come from their shipped pairs.
    rt::setStandardMessageTranslation([](std::string_view text) {
        const State& s = state();
        // The shipped pairs exist for language 2 only, and only mode 1 translates; otherwise the
        // message passes through unchanged.
        if (s.mode != 1 || s.language != 2) return std::string(text);
        const StructureSeeds* seeds = seedsFor("vlk01", "ErrorClass", "Messages");
        const auto afrikaans = seeds ? seeds->afrikaans(text) : std::nullopt;
        return afrikaans ? *afrikaans : std::string(text);
    });
    // Texts a window shows after opening come from its shipped pairs.
    classlib::windowServices().translateText = [](const std::string& procedure, const std::string& text) {
        State& s = state();
        if (s.mode != 1 || s.language != 2) return text;
        // The same order of choice as in the translate hook above. The two must stay alike, or a
        // text shown later would be looked up among another structure's pairs than the window's
        // own.
        std::pair<std::string, std::string> names{s.defaultApplication, "QuickWindow"};
        if (const auto registered = s.structures.find(rt::upper(procedure)); registered != s.structures.end())
            names = registered->second;
        else if (const auto seeded = seededStructureOf(procedure, s.defaultApplication))
            names = *seeded;
        // Without shipped texts for this window, or without a pair for this text, the text is
        // shown as it came.
        const StructureSeeds* seeds = seedsFor(names.first, procedure, names.second);
        if (!seeds) return text;
        const auto afrikaans = seeds->afrikaans(text);
        return afrikaans ? *afrikaans : text;
    };
}

}  // namespace shared
