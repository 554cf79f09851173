// Small helpers of the register's windows: fields by label ("C10:NAME") in
// the calling thread's record buffers, and reads by key name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace storage {
struct FileDeclaration;
}
#include "platform/classlib/BrowseList.h"
#include "shared/ChosenOrderBrowse.h"

namespace classlib {
class ViewJoin;
class RelationManagerView;
struct ViewRow;
}

namespace vlk04 {

int keyIndex(const storage::FileDeclaration& declaration, std::string_view name);
// The clipped text of a field of its file's record buffer, and setting it.
std::string fieldText(std::string_view label);
void setFieldText(std::string_view label, std::string_view text);
// Reads the record whose key `key` ("ANIMALCODEKEY") matches the buffer; true when found.
bool fetchBy(int file, std::string_view key);
// The clipped field `result` of the record of `file` whose key `key` finds
// `value` in the key's field `keyField`, read beside the file's record buffer
// (given back as it was); blank when there is none or `value` is blank or 0.
std::string lookUp(int file, std::string_view key, std::string_view keyField, std::string_view value,
                   std::string_view result);

// Runs a picker on this thread with the select request, the caller's
// request put back afterwards; true when the user chose (the choice is then
// in the picked file's record buffer).
bool runPicker(const std::function<void()>& picker);
// A form's look-up through a picker, as runPicker; a form opened for
// viewing (`formRequest`) looks nothing up.
bool lookUpWith(int formRequest, const std::function<void()>& picker);
// A code typed into a form: its record `onFile` (found by the caller), else
// the one the picker gives as lookUpWith does. True when the code's record
// is then in its buffer; false leaves the code as typed.
inline bool foundOrPicked(bool onFile, int formRequest, const std::function<void()>& picker) {
    return onFile || lookUpWith(formRequest, picker);
}

// The relation managers of `files` open for as long as it lives (a form's
// look-up files, opened before its own file).
class OpenRelations {
  public:
    explicit OpenRelations(std::span<const int> files);
    ~OpenRelations();
    OpenRelations(const OpenRelations&) = delete;
    OpenRelations& operator=(const OpenRelations&) = delete;

  private:
    std::span<const int> files_;
};

using shared::ChosenOrderBrowse;

// A view over `file` (its relation manager, open) with the labelled fields.
std::unique_ptr<classlib::RelationManagerView> viewOver(int file, const std::vector<std::string>& fields);

// Joins `file` to each row of `join`: its record whose key `key` has the
// row's view field `link` as first component, with its labelled fields
// ("C10S:ANIMALCODE") appended to the row.
void addJoin(classlib::ViewJoin& join, int file, std::string_view key, int link,
             const std::vector<std::string>& fields);

// The size a picture of natural `width` x `height` is previewed at: scaled
// to `boxWidth` wide (the scale kept to two places, rounded half away from
// zero), or to `fallbackHeight` high when that would make it taller than
// `boxHeight`; the sizes truncated to whole units. 0 x 0 for no picture.
struct PreviewSize {
    int width = 0, height = 0;
    bool operator==(const PreviewSize&) const = default;
};
PreviewSize previewSize(int width, int height, int boxWidth, int boxHeight, int fallbackHeight);

// Whether the animal has any note in ZTC13 (the file open on this thread).
bool animalHasNotes(std::uint32_t animalNumber);
// Sets C10:ISNOTES of the ZTC10 buffer from the animal's notes and writes it
// over the stored record when the stored flag differs; a failure is reported.
void updateNotesFlag();
// A note's cell left in a list of the animal's notes (date, note, animal
// number): a date left at 0 becomes today, and the row belongs to the animal
// in the ZTC10 buffer.
bool completeNoteCell(int column, classlib::ViewRow& row);
// A form's list of the animal's notes over a view of ZTC13 (date, note,
// animal number), in date order, edited in place, each row belonging to the
// animal in the ZTC10 buffer, deleted without a question.
void setUpNotesList(classlib::BrowseList& notes, int insert, int change, int remove);

}  // namespace vlk04
