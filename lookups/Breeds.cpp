// Breeds: the breeds of the data set, maintained through EditBreeds and
// deleted from the list after both questions; also the breed picker. The
// breed file's ten rules decide what a changed code or a delete does to the
// files that use the breed.
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "lookups/Vlks1.h"
#include "platform/classlib/WindowRequests.h"

namespace vlks1 {

namespace {

// The hub of the four tables of one breed: each button loads the highlighted
// breed, opens its table on this thread and reads the list again.
class BreedsWindow : public vlk02::CodeTableWindow {
  public:
    explicit BreedsWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        using classlib::ControlType;
        factors_ = window.add(ControlType::Button, "?CorrectionFactors", "Correction &Factors");
        types_ = window.add(ControlType::Button, "?BreedTypes", "Breed &Types");
        generations_ = window.add(ControlType::Button, "?Generations", "&Gen erations");
        inspections_ = window.add(ControlType::Button, "?Inspections", "I&nsp ections");
    }
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        dict::relate(dict::file::ZTB11).Open();
    }
    void CloseFiles() override {
        dict::relate(dict::file::ZTB11).Close();
        CodeTableWindow::CloseFiles();
    }
    classlib::Level Init() override {
        const classlib::Level level = CodeTableWindow::Init();
        if (!Opened) return level;
        for (int button : {factors_, types_, generations_}) {
            if (list().SelectMode()) window.hide(button);
            window.disable(button, list().Page().empty());
        }
        return level;
    }
    classlib::Level TakeEvent() override {
        const classlib::Level level = CodeTableWindow::TakeEvent();
        const bool rows = browse_ && !browse_->Page().empty();
        for (int button : {factors_, types_, generations_}) window.disable(button, !rows);
        return level;
    }
    classlib::Level TakeAccepted() override {
        const int field = window.field();
        void (*table)() = field == factors_       ? BreedCorrectionFactors
                          : field == types_       ? BreedTypes
                          : field == generations_ ? BreedGenerations
                          : field == inspections_ ? BreedRejections
                                                  : nullptr;
        if (!table) return CodeTableWindow::TakeAccepted();
        loadHighlighted();  // the table reads its breed from the buffer
        const int request = classlib::GlobalRequest();
        classlib::GlobalRequest() = 0;
        table();
        classlib::GlobalRequest() = request;
        browse_->ResetFromBuffer();
        window.select(list_);
        return classlib::Level::Benign;
    }

  private:
    void loadHighlighted() {
        const int row = browse_->Highlight();
        if (row >= 1 && row <= static_cast<int>(browse_->Page().size()))
            view().load(browse_->Page()[static_cast<std::size_t>(row - 1)]);
    }
    int factors_ = 0, types_ = 0, generations_ = 0, inspections_ = 0;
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
    };
    BreedsWindow window(design);
    window.Run();
}

}  // namespace vlks1
