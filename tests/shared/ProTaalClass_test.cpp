/*
 * Tests the translator that records the texts of windows, reports and single strings in a language
 * file and puts them back in another language. Mode 2 records a structure's designed texts under
 * language 1; mode 1 reads a definition and applies it, taking it from the shipped pairs where
 * they have one. The tests look into the same file through a second connection, FileView, and add
 * translations there. The installed services and the shipped pairs are shared by the whole
 * process, so tests that install hooks take them out again.
 */
#include "shared/ProTaalClass.h"
#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/StandardMessages.h"

#include <gtest/gtest.h>

#include "platform/classlib/HeadlessHost.h"

#include "TranslatorFixture.h"
#include "platform/classlib/WindowServices.h"
#include "shared/LanguageFile.h"
#include "shared/LanguageSeeds.h"

namespace {

using classlib::ControlType;
using shared::ControlTexts;
using shared::LanguageTable;
namespace keys = shared::language_keys;

// A small form: a prompt, an entry with a message, a button with a tool tip and a list.
struct AnimalForm {
    // The optional prompt is added first, so every later control gets a number one higher: the
    // name prompt is control 1 without it and 2 with it. The members keep the numbers, so a test
    // need not know which form it has.
    explicit AnimalForm(bool withExtraPrompt = false) : window("Change an Animal") {
        if (withExtraPrompt) window.add(ControlType::Prompt, "?Breed:Prompt", "&Breed:");
        name = window.add(ControlType::Prompt, "?Name:Prompt", "&Name:");
        entry = window.add(ControlType::Entry, "?Name");
        window[entry].message = "The animal's name";
        ok = window.add(ControlType::Button, "?OK", "OK");
        window[ok].tip = "Save and close";
        list = window.add(ControlType::List, "?Browse");
        // The headings stand between tildes among widths and pictures. A definition stores them
        // alone, as "~Number~Name~".
        window.setFormat(list, "40L(2)|M~Number~@s8@80L(2)|M~Name~@s20@");
    }
    classlib::Window window;
    int name = 0, entry = 0, ok = 0, list = 0;
};

// The language file as a second user sees it.
struct FileView {
    // A constructor cannot use ASSERT, so a failed open is reported by EXPECT and the test goes
    // on.
    explicit FileView(const std::string& folder) { EXPECT_EQ(file.open("VLK", folder), 0); }
    // On success the record found stays in pro101(), and the tests then read its number, type and
    // change mark from there.
    bool structure(const char* app, const char* proc, const char* name) {
        file.file(LanguageTable::pro101).clearRecord();
        file.pro101().APPNAAM = app;
        file.pro101().PROCNAAM = proc;
        file.pro101().STRUKTUURNAAM = name;
        return file.file(LanguageTable::pro101).get(keys::STRUKTUURIDKEY) == 0;
    }
    // False means either that there is no such record or that its contents could not be unpacked.
    // In the first case the entries passed in are left as they were.
    bool definition(long number, int language, std::vector<ControlTexts>& entries) {
        file.file(LanguageTable::pro102).clearRecord();
        file.pro102().STRUKTUURNO = static_cast<std::int32_t>(number);
        file.pro102().TAALNO = static_cast<std::int16_t>(language);
        if (file.file(LanguageTable::pro102).get(keys::DEFINITION_STRUKTUURNOKEY) != 0) return false;
        return shared::unpackDefinition(file.definition(), entries);
    }
    void addDefinition(long number, int language, const std::vector<ControlTexts>& entries) {
        // Clearing first keeps fields of a record read earlier out of the new one.
        file.file(LanguageTable::pro102).clearRecord();
        file.pro102().STRUKTUURNO = static_cast<std::int32_t>(number);
        file.pro102().TAALNO = static_cast<std::int16_t>(language);
        file.definition() = shared::packDefinition(entries).buffer;
        // A definition that exists already for this structure and language makes the add fail, and
        // with it the test.
        ASSERT_EQ(file.file(LanguageTable::pro102).add(), 0);
    }
    long records(LanguageTable table) { return file.file(table).records(); }
    shared::LanguageFile file;
};

// The recorded base entries with every text put into "Afrikaans".
std::vector<ControlTexts> translatedCopy(std::vector<ControlTexts> entries) {
    for (ControlTexts& e : entries) {
        // Type 14 is the list's entry. Its text is all the headings in one, so it is replaced as a
        // whole; a prefix would land before the first tilde.
        if (e.tipe == 14)
            e.teks = "~Nommer~Naam~";
        else if (!e.teks.empty())
            e.teks = "AF " + e.teks;
        if (!e.bds.empty()) e.bds = "AF " + e.bds;
        if (!e.tip.empty()) e.tip = "AF " + e.tip;
    }
    return entries;
}

class Translator : public sharedtest::TranslatorTest {
  protected:
    // Records the form as designed and gives it an "Afrikaans" definition.
    void recordEditAnimalsWithAfrikaans(bool warnings) {
        // Mode 2 records, with English current. The translator stays in this mode, and a test that
        // wants translated texts must switch to mode 1 and language 2 itself.
        translator.INIT("VLK", folderName(), 2, 1, warnings, warnings);
        AnimalForm designed;
        translator.VERTAALSTRUKTUUR(designed.window, "vlk02", "EditAnimals", "QuickWindow",
                                    designed.window.lastControl(), 0);
        FileView view(folderName());
        std::vector<ControlTexts> base;
        // The first structure recorded in a new file has number 1, and language 1 holds the base
        // texts.
        ASSERT_TRUE(view.definition(1, 1, base));
        view.addDefinition(1, 2, translatedCopy(base));
    }
};

TEST_F(Translator, ANewLanguageFileKnowsTheTwoLanguages) {
    const std::string name = translator.INIT("VLK", folderName(), 1, 2, false, false);
    EXPECT_EQ(name, folderName() + "\\VLKlan.tps\\!pro100");
    EXPECT_TRUE(std::filesystem::exists(folder / "VLKlan.tps"));
    EXPECT_EQ(translator.GETTAALNO(), 2);
    EXPECT_EQ(translator.GETTAALNAAM(), "Afrikaans");
    const auto list = translator.GETTAALLYS(12);
    // The argument is the width of a row: "01-" and "English" make 10 characters and are filled to
    // 12, while "02-Afrikaans" is 12 already.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], "01-English  ");
    EXPECT_EQ(list[1], "02-Afrikaans");
    translator.STELTAAL(7);  // unknown: the current language stays
    EXPECT_EQ(translator.GETTAALNO(), 2);
    translator.STELTAAL(1);
    EXPECT_EQ(translator.GETTAALNO(), 1);
    // A second INIT with a prefix only resets mode and language; an empty prefix changes nothing.
    EXPECT_EQ(translator.INIT("", "", 0, 0, false, false), name);
    // The zeros given with the empty prefix were not taken over: the mode is still 1.
    EXPECT_EQ(translator.GETTAALMODE(), 1);
    // The folder "elsewhere" is ignored once a file is open, as the unchanged name shows.
    EXPECT_EQ(translator.INIT("VLK", "elsewhere", 2, 2, false, false), name);
    EXPECT_EQ(translator.GETTAALMODE(), 2);
    EXPECT_EQ(translator.GETTAALNO(), 2);
    FileView view(folderName());
    EXPECT_GT(view.records(LanguageTable::pro110), 20);
    // A new file is filled with pro110 records, but no structure is on file until one is recorded.
    EXPECT_EQ(view.records(LanguageTable::pro101), 0);
}

TEST_F(Translator, RecordingStoresTheBaseTextsOnceAndTranslatingAppliesAnotherLanguage) {
    translator.INIT("VLK", folderName(), 2, 1, false, false);
    AnimalForm designed;
    translator.VERTAALSTRUKTUUR(designed.window, "vlk02", "EditAnimals", "QuickWindow",
                                designed.window.lastControl(), 0);
    // The same window goes in again to show that an unchanged one is neither added twice nor
    // marked as changed.
    translator.VERTAALSTRUKTUUR(designed.window, "vlk02", "EditAnimals", "QuickWindow",
                                designed.window.lastControl(), 0);
    FileView view(folderName());
    ASSERT_TRUE(view.structure("vlk02", "EditAnimals", "QuickWindow"));
    EXPECT_EQ(view.file.pro101().STRUKTUURNO, 1);
    EXPECT_EQ(view.file.pro101().GEWYSIG, 0);  // recorded twice without a change
    std::vector<ControlTexts> base;
    ASSERT_TRUE(view.definition(1, 1, base));
    // Entry 0 is the window's title, and the four controls follow under their own numbers.
    ASSERT_EQ(base.size(), 5u);
    EXPECT_EQ(base[0].teks, "Change an Animal");
    EXPECT_EQ(base[4].teks, "~Number~Name~");
    // The lookup fails before anything is unpacked, so base still holds the English entries that
    // the next line copies.
    EXPECT_FALSE(view.definition(1, 2, base));  // recording never makes another language
    view.addDefinition(1, 2, translatedCopy(base));

    translator.SETTAALMODE(1);
    translator.STELTAAL(2);
    AnimalForm form;
    // The structure name is found without regard to case.
    translator.VERTAALSTRUKTUUR(form.window, "vlk02", "EditAnimals", "QuickWIndow", form.window.lastControl(),
                                0);
    EXPECT_EQ(form.window.title(), "AF Change an Animal");
    EXPECT_EQ(form.window[form.name].text, "AF &Name:");
    EXPECT_EQ(form.window[form.entry].message, "AF The animal's name");
    EXPECT_EQ(form.window[form.ok].tip, "AF Save and close");
    // Only the headings are replaced; widths, lines and pictures keep their places.
    EXPECT_EQ(form.window[form.list].formatText, "40L(2)|M~Nommer~@s8@80L(2)|M~Naam~@s20@");
    // An explicit language 1 puts the recorded texts back.
    translator.VERTAALSTRUKTUUR(form.window, "vlk02", "EditAnimals", "QuickWindow", form.window.lastControl(),
                                1);
    EXPECT_EQ(form.window.title(), "Change an Animal");
    EXPECT_EQ(form.window[form.list].formatText, "40L(2)|M~Number~@s8@80L(2)|M~Name~@s20@");
    // Language 1 current and no language asked for: the window is left alone.
    translator.STELTAAL(1);
    // The title is changed by hand so that any rewriting, even with the right English text, would
    // be seen.
    form.window.setTitle("Untouched");
    translator.VERTAALSTRUKTUUR(form.window, "vlk02", "EditAnimals", "QuickWindow", form.window.lastControl(),
                                0);
    EXPECT_EQ(form.window.title(), "Untouched");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Translator, AChangedWindowKeepsItsTranslationsWhereTheTextsStayed) {
    // Leaves the translator recording, so the changed form below is compared with its stored base
    // and not translated.
    recordEditAnimalsWithAfrikaans(false);
    // A new prompt in front moves every control one number on.
    AnimalForm changed(true);
    translator.VERTAALSTRUKTUUR(changed.window, "vlk02", "EditAnimals", "QuickWindow",
                                changed.window.lastControl(), 0);
    FileView view(folderName());
    ASSERT_TRUE(view.structure("vlk02", "EditAnimals", "QuickWindow"));
    EXPECT_EQ(view.file.pro101().GEWYSIG, 1);
    std::vector<ControlTexts> afrikaans;
    ASSERT_TRUE(view.definition(1, 2, afrikaans));
    ASSERT_EQ(afrikaans.size(), 6u);
    EXPECT_EQ(afrikaans[1].teks, "&Breed:");  // new: the base text, untranslated
    // The prompt was entry 1 and is now entry 2, yet it has its translation: texts are matched by
    // what they say, not by control number.
    EXPECT_EQ(afrikaans[2].no, 2);
    EXPECT_EQ(afrikaans[2].teks, "AF &Name:");
    EXPECT_EQ(afrikaans[3].bds, "AF The animal's name");
    EXPECT_EQ(afrikaans[4].tip, "AF Save and close");

    // The carried-over definition applies to the changed window.
    translator.SETTAALMODE(1);
    translator.STELTAAL(2);
    // The form must have the extra prompt too, as a definition of six entries fits only a window
    // with the same controls.
    AnimalForm shown(true);
    translator.VERTAALSTRUKTUUR(shown.window, "vlk02", "EditAnimals", "QuickWindow",
                                shown.window.lastControl(), 0);
    EXPECT_EQ(shown.window[shown.name].text, "AF &Name:");
    EXPECT_EQ(shown.window[1].text, "&Breed:");
}

// Here the longer window is shown in mode 1, without being recorded again. Its 6 entries meet a
// stored Afrikaans definition of 5, so nothing is applied, not even the texts that would still
// fit.
TEST_F(Translator, AWindowThatNoLongerMatchesItsDefinitionKeepsItsDesignedTexts) {
    recordEditAnimalsWithAfrikaans(true);
    translator.SETTAALMODE(1);
    translator.STELTAAL(2);
    AnimalForm longer(true);
    classlib::HeadlessHost host;
    bool done = false;
    // The call runs under the host because it opens two list windows and returns only after both
    // are closed. That is why done is checked last.
    host.start([&] {
        translator.VERTAALSTRUKTUUR(longer.window, "vlk02", "EditAnimals", "QuickWindow",
                                    longer.window.lastControl(), 0);
        done = true;
    });
    EXPECT_EQ(longer.window.title(), "Change an Animal");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], "Error 1: Definition in Afrikaans outdated");
    // Then the window's entries and the stored ones, each in a list of its own.
    classlib::Window& current = host.window("VeldQ");
    const int list = current.find("?List");
    ASSERT_EQ(current[list].rows.size(), 6u);
    // Row 1 is the window's title, so the added prompt, control 1, is in row 2. Column 3 holds the
    // text.
    EXPECT_EQ(current.cellText(list, 2, 3), "&Breed:");
    host.press(current, "?Close");
    classlib::Window& stored = host.window("NuweVeldQ");
    EXPECT_EQ(stored[stored.find("?List")].rows.size(), 5u);
    EXPECT_EQ(stored.cellText(stored.find("?List"), 1, 3), "AF Change an Animal");
    host.press(stored, "?Close");
    EXPECT_TRUE(done);
    // Unknown structures are reported when asked for.
    translator.VERTAALSTRUKTUUR(longer.window, "vlk02", "Nowhere", "Window", longer.window.lastControl(), 0);
    EXPECT_EQ(messages.shown.back(), "Not translated: App: vlk02|Proc: Nowhere|Window: Window");
}

TEST_F(Translator, ShippedTextsGiveAWindowItsAfrikaansDefinition) {
    // Pairs belong to one structure: the four for the window are not shared with "Titles", which
    // serves a single text further on.
    shared::addSeedPairs({
        {"vlk01", "SeedForm", "QuickWindow", "Change an Animal", "Verander 'n Dier"},
        {"vlk01", "SeedForm", "QuickWindow", "&Name:", "&Naam:"},
        {"vlk01", "SeedForm", "QuickWindow", "Save and close", "Stoor en sluit"},
        {"vlk01", "SeedForm", "QuickWindow", "Name", "Naam"},
        {"vlk01", "SeedForm", "Titles", "Language", "Taal"},
    });
    translator.INIT("VLK", folderName(), 1, 2, true, true);
    // English asked for by name before the window was ever shown in Afrikaans.
    AnimalForm english;
    translator.VERTAALSTRUKTUUR(english.window, "vlk01", "SeedForm", "QuickWindow",
                                english.window.lastControl(), 1);
    // Asking for English first must not leave something behind that keeps the later Afrikaans call
    // from using the pairs.
    EXPECT_EQ(english.window[english.name].text, "&Name:");
    AnimalForm form;
    translator.VERTAALSTRUKTUUR(form.window, "vlk01", "SeedForm", "QuickWindow", form.window.lastControl(),
                                0);
    EXPECT_EQ(form.window.title(), "Verander 'n Dier");
    EXPECT_EQ(form.window[form.name].text, "&Naam:");
    EXPECT_EQ(form.window[form.ok].tip, "Stoor en sluit");
    EXPECT_EQ(form.window[form.ok].text, "OK");  // no pair: as designed
    // Headings are looked up one by one: "Name" has a pair and changes, "Number" has none and
    // stays.
    EXPECT_EQ(form.window[form.list].formatText, "40L(2)|M~Number~@s8@80L(2)|M~Naam~@s20@");
    // Translating the translated window again changes nothing, and English comes back.
    translator.VERTAALSTRUKTUUR(form.window, "vlk01", "SeedForm", "QuickWindow", form.window.lastControl(),
                                0);
    // The texts are Afrikaans by now and have no pair of their own in that direction. They must be
    // left alone, not reported or recorded as new base texts.
    EXPECT_EQ(form.window[form.name].text, "&Naam:");
    translator.VERTAALSTRUKTUUR(form.window, "vlk01", "SeedForm", "QuickWindow", form.window.lastControl(),
                                1);
    EXPECT_EQ(form.window.title(), "Change an Animal");
    EXPECT_EQ(form.window[form.name].text, "&Name:");
    // The base definition holds the English texts.
    FileView view(folderName());
    ASSERT_TRUE(view.structure("vlk01", "SeedForm", "QuickWindow"));
    std::vector<ControlTexts> base;
    ASSERT_TRUE(view.definition(view.file.pro101().STRUKTUURNO, 1, base));
    // The base is read after the window has been translated, to show that Afrikaans texts did not
    // get into it.
    EXPECT_EQ(base[1].teks, "&Name:");

    // Single texts: in Afrikaans from the pairs, in English as given.
    EXPECT_EQ(rt::clip(translator.VERTAALSTRING("vlk01", "SeedForm", "Titles", "Language", 0)), "Taal");
    EXPECT_EQ(translator.VERTAALSTRING("vlk01", "SeedForm", "Titles", "Language", 1), "Language");
    EXPECT_EQ(translator.VERTAALSTRING("vlk01", "SeedForm", "Other", "Sires", 0), "Sires");
    // The texts without a pair in the window, such as "OK", give no notice, because the structure
    // as a whole has pairs.
    ASSERT_EQ(messages.shown.size(), 1u);  // only the text without a pair is reported
    EXPECT_EQ(messages.shown[0], "Not translated: App: vlk01|Proc: SeedForm|Window: Other");
}

// A browse list over a table of many fields has more headings than an entry
// holds: the shipped texts still translate the window, and the user is shown
// nothing about the cut headings.
TEST_F(Translator, ShippedTextsTranslateAWindowWhoseListHeadingsOverflowAnEntry) {
    shared::addSeedPairs({{"vlk01", "WideForm", "QuickWindow", "&Name:", "&Naam:"}});
    translator.INIT("VLK", folderName(), 1, 2, true, true);
    AnimalForm form;
    std::string format;
    // Sixty headings of 12 or 13 characters, each with its tilde, come to 831 characters: 10 times
    // 13, 50 times 14 and the leading tilde.
    for (int i = 0; i < 60; ++i) format += "40L(2)|M~FIELDNUMBER" + std::to_string(i) + "~@s8@";
    form.window.setFormat(form.list, format);
    translator.VERTAALSTRUKTUUR(form.window, "vlk01", "WideForm", "QuickWindow", form.window.lastControl(),
                                0);
    EXPECT_EQ(form.window[form.name].text, "&Naam:");
    // The whole format must survive. Writing the cut headings back would lose the last columns'
    // names.
    EXPECT_EQ(form.window[form.list].formatText, format);
    // The message text after the check is evaluated only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

// The error objects' standard messages follow the user's language; their
// placeholders are filled after the translation.
TEST_F(Translator, TheErrorObjectsStandardMessagesFollowTheLanguage) {
    shared::installTranslator("vlk01");
    translator.INIT("VLK", folderName(), 1, 2, true, true);
    rt::ErrorClass errors;
    errors.reportMessage(rt::Msg::DuplicateKey, "C10:KEY");
    // The answer comes from the fixture's message handler. The report counts as a shown message
    // too, so it takes place 1 in the list checked below.
    EXPECT_EQ(errors.report(rt::Msg::ConfirmDelete), rt::ErrorResponse::Yes);
    // The storage's error text filled in is in the message's language too.
    errors.setFile("ZtC10");
    // The error is set before the report, which fills the current error text into the message.
    rt::setError(35, "Record not found");
    errors.report(rt::Msg::UpdateError);
    // A text that is not one of the known storage errors is filled in as it is, inside the
    // Afrikaans sentence.
    rt::setError(90, "a driver's own words");
    errors.report(rt::Msg::UpdateError);
    // The same error object goes on in English, so the language is looked up at each report and
    // not when the object is made.
    translator.STELTAAL(1);
    errors.reportMessage(rt::Msg::DuplicateKey, "C10:KEY");
    rt::setError(35, "Record not found");
    errors.report(rt::Msg::UpdateError);
    rt::clearError();
    // Six reports were made, and they are checked by position: 0 to 3 are Afrikaans, 4 and 5
    // English.
    ASSERT_EQ(messages.shown.size(), 6u);
    EXPECT_EQ(messages.shown[2],
              "Rekord is nie bygewerk nie: 'n Fout (Rekord nie gevind nie) het voorgekom met die verandering van "
              "die l\xEA" "er ZtC10.");
    EXPECT_EQ(messages.shown[3],
              "Rekord is nie bygewerk nie: 'n Fout (a driver's own words) het voorgekom met die verandering van "
              "die l\xEA" "er ZtC10.");
    EXPECT_EQ(messages.shown[5],
              "Record was not updated: An error (Record not found) was experienced when making changes to the "
              "ZtC10 file.");
    EXPECT_EQ(messages.shown[0],
              "Fout: Dubbele Sleutel: Byvoeg van hierdie rekord skep 'n dubbele inskrywing vir die sleutel: "
              "C10:KEY");
    EXPECT_EQ(messages.shown[1], "Bevestig Skrap: Is u seker u wil die gemerkte rekord skrap?");
    EXPECT_EQ(messages.shown[4],
              "Duplicate Key Error: Adding this record creates a duplicate entry for the key: C10:KEY");
    // All three hooks are process-wide and would otherwise still be in place for the next test.
    classlib::windowServices().translate = nullptr;
    classlib::windowServices().translateText = nullptr;
    rt::setStandardMessageTranslation(nullptr);
}

TEST_F(Translator, RecordedSingleTextsAndTheWindowsService) {
    translator.INIT("VLK", folderName(), 2, 1, false, false);
    EXPECT_EQ(translator.VERTAALSTRING("mavro", "Main", "LanguageMenu", "Language", 0), "Language");
    // The same structure is recorded with another text, which is what sets the change mark checked
    // below.
    EXPECT_EQ(translator.VERTAALSTRING("mavro", "Main", "LanguageMenu", "Languages", 0), "Languages");
    FileView view(folderName());
    ASSERT_TRUE(view.structure("mavro", "Main", "LanguageMenu"));
    EXPECT_EQ(view.file.pro101().TIPE, 2);
    EXPECT_EQ(view.file.pro101().GEWYSIG, 1);  // the text changed

    shared::installTranslator("vlk01");
    // Ties the procedure to its application and structure name, as the window service is given
    // only the procedure's name.
    shared::registerWindowStructure("EditAnimals", "vlk02", "QuickWindow");
    AnimalForm form;
    classlib::windowServices().translate(form.window, "EditAnimals");
    EXPECT_TRUE(view.structure("vlk02", "EditAnimals", "QuickWindow"));
    // A procedure that was not registered falls back to the installed application, vlk01, and to
    // the name "QuickWindow".
    classlib::windowServices().translate(form.window, "Unregistered");
    EXPECT_TRUE(view.structure("vlk01", "Unregistered", "QuickWindow"));
    classlib::windowServices().translate = nullptr;
}

}  // namespace

namespace {

// A report with a title and two bands of two controls each, among them a line and a field without
// a fixed text, so the numbering of such entries is tested too.
struct BreedsReport {
    BreedsReport() {
        report.title = "Breeds";
        report::Band& header = report.pageHeader({0, 0, 7000, 500});
        header.string("List of Breeds", {0, 0, 3000, 200});
        header.line({0, 300, 7000, 0});
        report::Band& detail = report.detail("Detail", 7000, 200);
        // The field's value is left empty, since the report is never printed and only its design
        // is recorded.
        detail.field("?B10:CODE", {0, 0, 1000, 200}, "@s4", [] { return report::Value(); });
        detail.string("Code", {1100, 0, 500, 200});
    }
    report::Report report;
};

TEST_F(Translator, ReportsAreRecordedAndTranslatedBandByBand) {
    translator.INIT("VLK", folderName(), 2, 1, false, false);
    BreedsReport designed;
    translator.VERTAALSTRUKTUUR(designed.report, "vlk05", "PrintBreeds", "report", 0);
    FileView view(folderName());
    ASSERT_TRUE(view.structure("vlk05", "PrintBreeds", "report"));
    EXPECT_EQ(view.file.pro101().TIPE, shared::kReportTypeCode);
    std::vector<ControlTexts> base;
    ASSERT_TRUE(view.definition(view.file.pro101().STRUKTUURNO, 1, base));
    ASSERT_EQ(base.size(), 5u);
    EXPECT_EQ(base[1].teks, "List of Breeds");
    EXPECT_EQ(base[4].teks, "Code");
    std::vector<ControlTexts> afrikaans = base;
    afrikaans[0].teks = "Rasse";
    afrikaans[1].teks = "Lys van Rasse";
    afrikaans[4].teks = "Kode";
    // The structure's number can still be read from pro101() here, because the definition calls
    // above touch only pro102.
    view.addDefinition(view.file.pro101().STRUKTUURNO, 2, afrikaans);

    translator.SETTAALMODE(1);
    translator.STELTAAL(2);
    BreedsReport shown;
    translator.VERTAALSTRUKTUUR(shown.report, "vlk05", "PrintBreeds", "report", 0);
    EXPECT_EQ(shown.report.title, "Rasse");
    EXPECT_EQ(shown.report.bands()[0].controls[0].text, "Lys van Rasse");
    // Within its band the text is control 1, after the field, although it is entry 4 of the
    // definition.
    EXPECT_EQ(shown.report.bands()[1].controls[1].text, "Kode");
}

}  // namespace

#include <sqlite3.h>

namespace {

// Without its keys the structures table cannot tell whether a window is on file. The translator
// must then stop, since adding a record could duplicate a structure or reuse a number.
TEST_F(Translator, ARecordingWhoseStructureCannotBeReadWritesNothing) {
    translator.INIT("VLK", folderName(), 2, 1, false, false);
    AnimalForm first;
    translator.VERTAALSTRUKTUUR(first.window, "vlk02", "EditAnimals", "QuickWindow",
                                first.window.lastControl(), 0);
    // The translator lets go of the file before it is changed through a connection of the test's
    // own.
    translator.KILL();
    // Damage the structures table: its keys go missing.
    sqlite3* db = nullptr;
    // The language file is an SQLite database in spite of its extension.
    ASSERT_EQ(sqlite3_open((folder / "VLKlan.tps").c_str(), &db), SQLITE_OK);
    std::vector<std::string> indexes;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name LIKE '%pro101%'",
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    // The names are collected and the statement is finalized before any index is dropped, as
    // SQLite refuses the drop while a query is still reading.
    sqlite3_finalize(s);
    ASSERT_FALSE(indexes.empty());
    for (const std::string& index : indexes)
        ASSERT_EQ(sqlite3_exec(db, ("DROP INDEX \"" + index + "\"").c_str(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
    sqlite3_close(db);

    translator.INIT("VLK", folderName(), 2, 1, false, false);
    classlib::Window other("Another Window");
    other.add(ControlType::Button, "?Close", "Close");
    // A window that was never recorded is used, so a failed lookup taken for "not found" would
    // lead to new records.
    translator.VERTAALSTRUKTUUR(other, "vlk02", "Other", "Window", other.lastControl(), 0);
    ASSERT_FALSE(messages.shown.empty());
    // rfind with position 0 compares only the start of the message, so the storage's own words
    // after it may vary.
    EXPECT_EQ(messages.shown.back().rfind("STOP: Get PRO101:", 0), 0u) << messages.shown.back();
    translator.KILL();
    // The first window's definition is as it was, and nothing else was written.
    FileView view(folderName());
    // The one definition is the first window's base; the second window has added none.
    EXPECT_EQ(view.records(LanguageTable::pro102), 1);
    std::vector<ControlTexts> base;
    ASSERT_TRUE(view.definition(1, 1, base));
    EXPECT_EQ(base[0].teks, "Change an Animal");
}

}  // namespace
