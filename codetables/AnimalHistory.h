// What the history windows of one animal share: the animal in the caller's
// ZTC10 buffer, a title naming it, lists that only show, and the walk over a
// cow's calvings and their calves that the calvings and progeny views build
// their work rows from.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Vlk01.h"
#include "shared/FileListWindow.h"

namespace vlk02 {

// A window over the animal in the caller's ZTC10 buffer, titled with its
// window text, " (", the animal's code and ")" (clipped unless asked not to).
// A view-only window opens for viewing whatever the request, so its lists
// neither add, change nor delete.
class AnimalHistoryWindow : public shared::FileListWindow {
  protected:
    struct Options {
        bool clipCode = true;
        bool viewOnly = true;
    };
    AnimalHistoryWindow(std::string procedure, std::string title, int file, Options options);
    classlib::Level Init() override;
    // Keeps the calving spin's value current as it is spun or typed.
    classlib::Level TakeEvent() override;

    // The calving spin: from 0 up to the animal's last lactation, bound to
    // the given number, behind its prompt.
    void addLactationSpin(const std::string& prompt, std::uint16_t& lactation);
    // The Close button that ends the window.
    void addCloseButton();

  private:
    Options options_;
    int spin_ = 0;
};

// Sets `file` to read, in the order of `key`, only the records whose first
// key component equals its buffer's: each batch is one statement, and the
// reads end with the range instead of reading into the records after it.
// Non-zero when the order cannot be set.
int setKeyRange(dict::FileAccessClass& file, int key);
// The same reading only the named fields of each record (declared field
// indexes) and the key's own: the rest of the buffer is blank, and a record
// so read is not one to write back.
int setKeyRange(dict::FileAccessClass& file, int key, const std::vector<int>& fields);

// Every calving of the cow in her ZTC10 buffer in lactation order, and for
// each its calves in code order, with the calving and the calf in the ZTC15
// and ZTC16 buffers (a calving without calves is met once, without one).
// Only the named fields of each (declared field indexes) and their keys' are
// read: the rest of the buffers is blank.
void forEachCalf(const std::vector<int>& calvingFields, const std::vector<int>& calfFields,
                 const std::function<void(bool hasCalf)>& visit);

// The fields of a phase record (ZTP10 or ZTP11, by `prefix`, "P10" or "P11")
// that the history windows' work rows take.
std::vector<int> phaseRecordFields(const std::string& prefix);

// Field `wanted` of the first record of `file` whose key `key` finds `value`
// in field `by` (laid in as a STRING field holds it: cut at its width, the
// rest blank; a number given as its bytes), read alone into the driver's
// record: the file manager's buffer stays as it was. The field's bytes there,
// or null when the file cannot be used or no record has that key.
const unsigned char* fieldByKey(dict::FileAccessClass& file, int key, int by, std::string_view value, int wanted);

// The animal number of a calf code: the herd's animal of that code, else
// (when asked) the departed animal of that code, else 0. Only the numbers are
// read; the ZTC10A and ZTC90 buffers stay as they were.
std::uint32_t calfNumber(const std::string& code, bool orDeparted);

// The ICP column of a calving: the cow's age at her first calving, else the
// inter-calving period right-aligned in four places.
std::string icpText(std::uint16_t lactation, std::int32_t cowBirth, std::int32_t calvingDate,
                    std::uint16_t interCalvingPeriod);

}  // namespace vlk02
