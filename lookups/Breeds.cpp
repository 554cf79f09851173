// Breeds: the breeds of the data set, maintained through EditBreeds and
// deleted from the list after both questions; also the breed picker. The
// breed file's ten rules decide what a changed code or a delete does to the
// files that use the breed.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"

namespace vlks1 {

namespace {

// The breed file is opened with the linear traits of the breeds as well.
class BreedsWindow : public vlk02::CodeTableWindow {
  public:
    using CodeTableWindow::CodeTableWindow;
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        dict::relate(dict::file::ZTB11).Open();
    }
    void CloseFiles() override {
        dict::relate(dict::file::ZTB11).Close();
        CodeTableWindow::CloseFiles();
    }
};

}  // namespace

void Breeds() {
    using namespace vlk02;
    static const CodeTableDesign design{
        .procedure = "Breeds",
        .file = dict::file::ZTB10,
        .title = "Breed Files",
        .columns = {{"B10:BREEDCODE"},
                    {"B10:BREEDDESCRIPTION"},
                    {"B10:OFFICIALBREEDCODE"},
                    {"B10:GRADEBREEDCODE"}},
        .format =
            "24L(2)|M~Code~@s3@160L(2)|M~Breed Description~@s40@40L(2)|M~Official Breed Code~@s3@"
            "40L(2)|M~Grade Breed Code~@s3@",
        .tabs = {{"&Code", {"B10:BREEDCODE"}}, {"&Description", {"B10:BREEDDESCRIPTION"}}},
        .deleting = CodeTableDelete::Confirmed,
        .openRelated = true,
        .form = EditBreeds,
        // The four tables of the highlighted breed (each reads it from the buffer).
        .buttons = {{"?CorrectionFactors", "Correction &Factors", BreedCorrectionFactors, true, true},
                    {"?BreedTypes", "Breed &Types", BreedTypes, true, true},
                    {"?Generations", "&Gen erations", BreedGenerations, true, true},
                    {"?Inspections", "I&nsp ections", BreedRejections, false, false}},
    };
    BreedsWindow window(design);
    window.Run();
}

}  // namespace vlks1
