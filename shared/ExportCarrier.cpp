// The recording exports' line carrier (see ExportCarrier.h).
#include "shared/ExportCarrier.h"

#include <filesystem>
#include <system_error>

#include "dictionary/Records.h"
#include "dictionary/SystemFiles.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Number.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Picture.h"
#include "platform/runtime/Text.h"
#include "shared/Globals.h"

namespace shared {

namespace {

// Every line starts as this many blanks, and put() never changes that length.
constexpr std::size_t kLineWidth = 255;

// LANGUAGENO 2 selects the Afrikaans texts; any other value gives the English ones.
bool afrikaans() { return GLO().LANGUAGENO == 2; }

// The path is returned unresolved, as the messages show it; callers pass it through
// rt::resolvePath before they compare or replace files.
std::string dataSetFile(const std::string& fileName) {
    return rt::joinPath(GLO().DATADIR.clipped(), fileName);
}

}  // namespace

ExportLine::ExportLine() : text_(kLineWidth, ' ') {}

// Overwrites the whole column range, so a shorter text also blanks what stood there: put(2, 7,
// "12") writes "12" and five blanks. A start beyond the line is ignored, and a range running over
// the end is narrowed, so put(250, 10, ...) fills only the last five positions.
void ExportLine::put(std::size_t at, std::size_t width, std::string_view text) {
    if (at >= text_.size()) return;
    width = std::min(width, text_.size() - at);
    const std::string_view cut = text.substr(0, std::min(width, text.size()));
    text_.replace(at, width, std::string(cut) + std::string(width - cut.size(), ' '));
}

void ExportLine::putNumber(std::size_t at, std::size_t width, double value, std::string_view picture) {
    const std::string shown = rt::format(value, picture);
    // The marks are looked for in the full formatted text, because put() may cut it to fewer
    // columns.
    if (shown.find('#') != std::string::npos) overflow_ = true;
    put(at, width, shown);
}

std::string exportDate(std::int32_t date) {
    if (date == 0) return std::string(8, ' ');
    return rt::ddmmyyyy(date);
}

std::string intergisRecordHeader(const dict::ZTH10Record& herd, std::string_view officialBreedCode,
                                 std::uint16_t bundle, std::string_view kind) {
    ExportLine line;
    const std::string breeder = herd.BREEDERNUMBER.clipped();
    line.put(0, 2, "ZT");
    // The ten digits are cut to seven columns from the left: breeder number 1234567 becomes
    // 0001234567, of which 0001234 is written.
    line.put(2, 7, rt::format(rt::takenAsNumber(breeder), "@n010"));
    line.put(9, 3, officialBreedCode);
    line.put(12, 3, rt::format(bundle, "@n03"));
    line.put(15, 7, breeder);
    line.put(22, 3, officialBreedCode);
    line.put(25, 4, kind);
    // The fields adjoin without gaps (2+7+3+3+7+3+4 = 29), so changing one width moves all that
    // follow and this length.
    return line.text().substr(0, 29);
}

// The sum is taken as int, so even a counter of 65535 gives 1 instead of wrapping to 0; 98 gives
// 99 and 99 gives 1.
std::uint16_t nextWeighListBundle(std::uint16_t counter) {
    const int next = counter + 1;
    return static_cast<std::uint16_t>(next > 99 ? 1 : next);
}

std::optional<std::string> exportFileName(std::string_view prefix, std::string_view breederNumber,
                                          std::string_view herdCode, std::string_view caption) {
    const std::string number = rt::clip(breederNumber);
    bool usable = !number.empty() && number != "." && number != "..";
    // The cast keeps bytes above 0x7F, such as accented letters, from comparing as negative and so
    // counting as control characters.
    for (const char c : number)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) usable = false;
    if (usable) {
        // The joined name must still lie directly in the data-set folder.
        const std::filesystem::path folder = rt::resolvePath(GLO().DATADIR.clipped());
        const std::filesystem::path file = rt::resolvePath(dataSetFile(std::string(prefix) + number));
        usable = file.parent_path() == folder;
    }
    // Only the bare name is returned; finish() adds the data-set folder itself.
    if (usable) return std::string(prefix) + number;
    const std::string herd = rt::clip(herdCode);
    rt::message(afrikaans()
                    ? "Kudde " + herd + rt::fromUtf8(" het geen telernommer wat die lêer kan benoem nie ...")
                    : "Herd " + herd + " has no breeder number that can name the file ...",
                caption, rt::Icon::Exclamation);
    return std::nullopt;
}

ExportCarrier::ExportCarrier() {
    // Lines an earlier run left (a crash between writing and finishing) go first.
    std::error_code ignored;
    // This must come before the open. The error is ignored because normally there is no file to
    // remove.
    std::filesystem::remove(dict::exportLinesFile(), ignored);
    // A failed open is not reported here; it makes each add() return false.
    open_ = dict::Relate::JWA90().Open() == 0;
}

ExportCarrier::~ExportCarrier() {
    discard();
}

bool ExportCarrier::add(const ExportLine& line) {
    if (!open_) return false;
    dict::A90().TXTLINE = line.text();
    if (dict::Access::JWA90().TryInsert() != 0) return false;
    // Counted only after a successful insert, since finish() decides by this count whether there
    // is a file to write.
    ++lines_;
    if (line.overflow()) ++overflowLines_;
    return true;
}

// May run twice, from finish() and then the destructor: open_ prevents a second Close, and
// removing an absent file does no harm.
void ExportCarrier::discard() {
    if (open_) dict::Relate::JWA90().Close();
    open_ = false;
    std::error_code ignored;
    std::filesystem::remove(dict::exportLinesFile(), ignored);
}

bool ExportCarrier::finish(const std::string& fileName, std::string_view caption) {
    const std::string target = dataSetFile(fileName);
    if (lines_ == 0) {
        discard();
        rt::message(afrikaans() ? "Daar is niks om te skryf nie ..." : "There is nothing to write ...", caption);
        return false;
    }
    // The carrier is closed before its file is put in place. From here on add() refuses lines.
    if (open_) dict::Relate::JWA90().Close();
    open_ = false;
    // A true result means failure.
    if (dict::putExportInPlace(dict::exportLinesFile(), rt::resolvePath(target))) {
        discard();
        rt::message(afrikaans() ? rt::fromUtf8("Lêer ") + target + " kon nie geskryf word nie"
                                : "Writing of file " + target + " failed",
                    caption, rt::Icon::Exclamation);
        return false;
    }
    std::string text = afrikaans() ? rt::fromUtf8("Lêer ") + target + " is suksesvol geskryf"
                                   : "Writing of file " + target + " was successful";
    if (overflowLines_ > 0)
        text += afrikaans() ? "|" + std::to_string(overflowLines_) +
                                  rt::fromUtf8(" reël(s) hou 'n waarde te wyd vir sy kolom (###)")
                            : "|" + std::to_string(overflowLines_) +
                                  " line(s) hold a value too wide for its column (###)";
    rt::message(text, caption);
    return true;
}

}  // namespace shared
