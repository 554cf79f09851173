// AnimalPhotos and EditPhotos: the photos of the animal in the caller's
// ZTC10 buffer, each a date, the path of its picture file and whether it is
// the animal's active photo, listed beside a scaled preview of the
// highlighted one.
//
// What it guarantees: a path is stored as typed and a picture is only opened
// as a local regular picture file of bounded size (the platform's image
// check), so a network or device path never is; such a row shows no preview.
// A photo keeps its date when changed unless the user types another.
#include <string>

#include "codetables/CodeForm.h"
#include "codetables/CodeTableWindows.h"
#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "platform/classlib/WindowHost.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Number.h"
#include "register/RecordAccess.h"
#include "register/Vlk04.h"
#include "shared/Confirmations.h"
#include "shared/Globals.h"

namespace vlk04 {

PreviewSize previewSize(int width, int height, int boxWidth, int boxHeight, int fallbackHeight) {
    if (width <= 0 || height <= 0) return {};
    // The scale in hundredths, rounded half away from zero.
    auto hundredths = [](long numerator, long denominator) {
        return (200 * numerator + denominator) / (2 * denominator);
    };
    long scale = hundredths(boxWidth, width);
    if (height * scale > boxHeight * 100L) scale = hundredths(fallbackHeight, height);
    return {static_cast<int>(width * scale / 100), static_cast<int>(height * scale / 100)};
}

namespace {

using classlib::ControlType;
using classlib::Level;

class AnimalPhotosWindow : public vlk02::CodeTableWindow {
  public:
    explicit AnimalPhotosWindow(const vlk02::CodeTableDesign& design) : CodeTableWindow(design) {
        probe_ = window.add(ControlType::Image, "?ProbeImage");
        window.hide(probe_);
        preview_ = window.add(ControlType::Image, "?Image");
        window.hide(preview_);
    }
    void OpenFiles() override {
        CodeTableWindow::OpenFiles();
        window[list_].iconTable = {"~SmallTik.ico"};
        list().ShowRow = [this](const classlib::ViewRow& row, classlib::ListRow& shown) {
            enum { Active = 2 };
            list().SetIcon(shown, Active, rt::takenAsNumber<int>(row.fields[Active - 1]) == 1 ? 1 : 0);
        };
        // Only the bilingual question, then the delete.
        list().ConfirmDelete = [] { return shared::FCDELETE() == 1; };
    }
    Level Init() override {
        const Level level = CodeTableWindow::Init();
        if (Opened) followPreview();
        return level;
    }
    Level TakeEvent() override {
        const Level level = CodeTableWindow::TakeEvent();
        if (Opened) followPreview();
        return level;
    }

  private:
    // The highlighted photo's picture, when its path changed since last shown.
    void followPreview() {
        const std::string path = browse_->Page().empty() ? std::string() : dict::F55().FILENAAM.clipped();
        if (path == shownPath_ && shownOnce_) return;
        shownOnce_ = true;
        shownPath_ = path;
        window.setImage(probe_, path);
        const PreviewSize size =
            previewSize(window[probe_].imageWidth, window[probe_].imageHeight, 167, 136, 136);
        if (size.width == 0) {
            window.hide(preview_);
            return;
        }
        window.setImage(preview_, path);
        window[preview_].width = size.width;
        window[preview_].height = size.height;
        window.unhide(preview_);
    }

    int probe_ = 0, preview_ = 0;
    std::string shownPath_;
    bool shownOnce_ = false;
};

class EditPhotosWindow : public vlk02::CodeFormWindow {
  public:
    explicit EditPhotosWindow(const vlk02::CodeFormDesign& design) : CodeFormWindow(design) {
        lookup_ = window.add(ControlType::Button, "?LookupFile", "...");
    }
    Level TakeAccepted() override {
        if (window.field() != lookup_) return CodeFormWindow::TakeAccepted();
        window.update();
        const bool afrikaans = shared::GLO().LANGUAGENO == 2;
        classlib::FileDialogRequest request;
        request.title = afrikaans ? "Kies die foto" : "Select the photo";
        request.filters = {{"All Files", "*.*"}};
        request.startFolder = shared::GLO().DATADIR.clipped();
        const std::optional<std::string> chosen = classlib::fileDialog(window, request);
        dict::F55().FILENAAM = chosen.value_or("");
        window.display();
        return Level::Benign;
    }

  private:
    int lookup_ = 0;
};

}  // namespace

void EditPhotos() {
    static const vlk02::CodeFormDesign design{
        .procedure = "EditPhotos",
        .file = dict::file::ZTF055,
        .title = "Update Animal Photo Library",
        .fields = {{"F55:FOTODATUM", "Date of Photo .:", "@d17b"},
                   {"F55:FILENAAM", "Path & File .:", "@s128"},
                   {.field = "F55:ACTIVEPHOTO", .prompt = "Active Photo", .picture = "", .check = true}},
        // A new photo belongs to the listed animal and is dated today; a
        // changed one keeps its date.
        .prime =
            [] {
                dict::F55().ANIMALNUMBER = dict::C10().ANIMALNUMBER;
                dict::F55().FOTODATUM = static_cast<std::int32_t>(rt::today());
                return true;
            },
    };
    EditPhotosWindow window(design);
    window.Run();
}

void AnimalPhotos() {
    static const vlk02::CodeTableDesign design{
        .procedure = "AnimalPhotos",
        .file = dict::file::ZTF055,
        .title = "Photos for",
        .columns = {{"F55:FOTODATUM"}, {"F55:ACTIVEPHOTO"}, {"F55:FILENAAM"}},
        .hidden = {"F55:ANIMALNUMBER"},
        .format = "48R(2)|M~Date~C(0)@d17b@12CI|M@n3@280L(2)|M~Path & Photo~@s70@",
        .tabs = {{"", {"F55:ANIMALNUMBER", "F55:FOTODATUM"}}},
        .deleting = vlk02::CodeTableDelete::Immediate,
        .form = EditPhotos,
        .range = [] { return std::vector<std::string>{std::to_string(dict::C10().ANIMALNUMBER)}; },
        .titleSuffix =
            [] {
                std::string suffix(1, ' ');
                suffix.append(dict::C10().ANIMALCODE.view());
                return suffix + " - " + dict::C10().NAME.clipped();
            },
    };
    AnimalPhotosWindow window(design);
    window.Run();
}

}  // namespace vlk04
