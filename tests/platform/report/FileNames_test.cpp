// Output file names: cleaning, the writers' full names, and the prompt before a save.
#include <gtest/gtest.h>

#include "platform/report/FileNames.h"

namespace report {
namespace {

// A name without a folder goes to the current folder for defaultFilePath -1 and to defaultFolder
// for -2, while one with a folder of its own keeps it. Characters unfit for a file name turn into
// underscores, one for one; a comma is spared when allowCommas is set.
TEST(FileNames, CleanFileName) {
    FileNameRules rules;
    rules.currentFolder = "/data/set1";
    struct Case {
        const char* name;
        bool allowCommas;
        int defaultPath;
        const char* expected;
    };
    // The slash in "Herd/2024,May.pdf" is taken as part of the name and becomes an underscore, but
    // a leading slash or a backslash marks a folder, so the fourth row gives out/Herd.pdf.
    const Case cases[] = {
        {"Herd/2024,May.pdf", false, -1, "/data/set1/Herd_2024_May.pdf"},
        {"Herd,May.pdf", true, -1, "/data/set1/Herd,May.pdf"},
        {"PrintBreeds.pdf", false, -1, "/data/set1/PrintBreeds.pdf"},
        {"out\\Herd.pdf", false, -1, "out/Herd.pdf"},
        {"/home/jan/Herd:1?.pdf", false, -1, "/home/jan/Herd_1_.pdf"},
        {"a*b<c>d|e\"f;g\x01.pdf", false, -1, "/data/set1/a_b_c_d_e_f_g_.pdf"},
        {"Herd.pdf", false, -2, "/exports/Herd.pdf"},
    };
    for (const Case& c : cases) {
        rules.allowCommas = c.allowCommas;
        rules.defaultFilePath = c.defaultPath;
        // The trailing blanks must be dropped before the name is joined on, giving
        // /exports/Herd.pdf.
        rules.defaultFolder = "/exports   ";
        EXPECT_EQ(cleanFileName(c.name, rules), c.expected) << c.name;
    }
}

TEST(FileNames, OutputFileNameAddsExtensionAndFolder) {
    EXPECT_EQ(outputFileName("Herd", ".pdf", "/data/set1"), "/data/set1/Herd.pdf");
    EXPECT_EQ(outputFileName("Herd.txt  ", ".pdf", "/data/set1/"), "/data/set1/Herd.txt");
    EXPECT_EQ(outputFileName("/out/Herd", ".docx", "/data/set1"), "/out/Herd.docx");
    // The dot in out.d belongs to the folder, so the name still counts as having no extension.
    EXPECT_EQ(outputFileName("/out.d/Herd", ".xlsx", "/data"), "/out.d/Herd.xlsx");
}

// A wildcard in the mask's extension makes it unusable as a default, so the result is empty.
TEST(FileNames, LookupMaskExtension) {
    EXPECT_EQ(maskExtension("*.pdf"), "pdf");
    EXPECT_EQ(maskExtension("*.*"), "");
    EXPECT_EQ(maskExtension("*.xl?"), "");
    EXPECT_EQ(withDefaultExtension("/tmp/Herd", "pdf"), "/tmp/Herd.pdf");
    EXPECT_EQ(withDefaultExtension("/tmp/Herd.txt", "pdf"), "/tmp/Herd.txt");
}

TEST(FileNames, PromptBeforeSave) {
    FileNameRules rules;
    rules.currentFolder = "/data/set1";
    std::string asked, askedSecond;
    // Builds a prompt that answers as told. The texts are copied into it because answer() has
    // returned by the time it runs; asked and askedSecond are shared so the test can read them.
    auto answer = [&](std::string name, std::string password, bool ok) {
        return [&asked, &askedSecond, name, password, ok](std::string_view prompt, std::string& a, std::string_view mask,
                                                          std::string_view second, std::string& b) {
            asked = std::string(prompt) + " " + a + " " + std::string(mask);
            askedSecond = std::string(second);
            if (!ok) return false;
            a = name;
            b = password;
            return true;
        };
    };

    // PDF: the proposed name is the cleaned full path; the password is asked too.
    std::string file = "PrintBreeds.pdf", password;
    auto chosen = chooseOutputFile(SaveFormat::Pdf, file, password, false, answer("Herd/2024,May.pdf", "geheim", true), rules);
    EXPECT_EQ(asked, "Filename /data/set1/PrintBreeds.pdf *.pdf");
    EXPECT_EQ(askedSecond, "Password");
    ASSERT_TRUE(chosen.has_value());
    // The typed name is cleaned like the proposal, and file receives the same path.
    EXPECT_EQ(*chosen, "/data/set1/Herd_2024_May.pdf");
    EXPECT_EQ(file, *chosen);
    EXPECT_EQ(password, "geheim");

    // Excel and Word ask for their open password the same way.
    file = "PrintBreeds.xlsx";
    std::string excelPassword;
    chosen = chooseOutputFile(SaveFormat::Excel, file, excelPassword, false, answer("x.xlsx", "oop", true), rules);
    EXPECT_EQ(askedSecond, "Password");
    EXPECT_EQ(*chosen, "/data/set1/x.xlsx");
    EXPECT_EQ(excelPassword, "oop");

    // Cancel: no output and nothing changed.
    file = "PrintBreeds.docx";
    EXPECT_FALSE(chooseOutputFile(SaveFormat::Word, file, password, false, answer("", "", false), rules));
    // A blank answer: no output.
    EXPECT_FALSE(chooseOutputFile(SaveFormat::Word, file, password, false, answer("  ", "", true), rules));

    // Prompt skipped (hidden window, automatic, name change prevented): the name is only cleaned.
    asked.clear();
    file = "Herd,1.docx";
    // This prompt would cancel if it were called, so getting a name proves that it was skipped.
    chosen = chooseOutputFile(SaveFormat::Word, file, password, true, answer("", "", false), rules);
    EXPECT_EQ(asked, "");
    EXPECT_EQ(*chosen, "/data/set1/Herd_1.docx");
}

}  // namespace
}  // namespace report
