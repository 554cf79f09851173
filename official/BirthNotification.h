// The birth notifications' pieces shared by the set-up window and the two
// scheme files: the texts a Print-pass work row is built from and the
// writers that put one calf's lines into the thread's export carrier.
//
// Each writer takes the calf as the set-up window has just loaded it into
// the thread's buffers: ZTC10 (calf), ZTC16 (calf record), ZTC15 (calving),
// ZTC10A (dam), ZTC10S (sire), ZTH10 (herd), ZTB10 (breed), ZTG10 (birth
// group) and the calf's work row in ZTW50. A missing record leaves its
// buffer cleared, so its columns are blank, "M" for a sex, or zeros.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "shared/ExportCarrier.h"
#include "shared/RecordFetch.h"

namespace dict {
struct ZTC10Record;
struct ZTW50Record;
}  // namespace dict

namespace vlk3b {

// Reads `file` by `key` into its cleared buffer primed by `prime`; a miss
// leaves it cleared (its fields print blank or 0).
template <class Prime>
bool readInto(dict::FileAccessClass& file, const char* key, Prime prime) {
    file.ClearBuffer();
    prime();
    return shared::fetchBy(file, key);
}

// The calf's name without the herd prefix: only a prefix at the start of the
// name followed by a blank is taken off, and the whole rest stays.
std::string nameWithoutPrefix(std::string_view name, std::string_view herdPrefix);

// W50:SORTFIELD of a Print-pass row by form number, each part at its full width.
std::string birthSortField(std::uint16_t form, const dict::ZTW50Record& row, const dict::ZTC10Record& calf);

// The twin partner's sex of the calf `calfCode` of calving `calving` (its
// one-character sex code): the last calf's partner is the first, the first's
// the last when there is more than one; blank otherwise. Leaves the ZTC16
// buffer on the calving's last calf record.
std::string twinPartnerSex(std::uint32_t calving, std::string_view calfCode);

// The scheme's birth bundle after the herd's counter: + 1, back to 1 above 999.
std::uint16_t nextBirthBundle(std::uint16_t counter);

// One scheme's birth file, written calf by calf into the thread's carrier
// (opened empty with the writer) and put in place by Finish.
class BirthFile {
  public:
    virtual ~BirthFile() = default;
    // The calf in the thread's buffers; `twinSex` its partner's sex code,
    // `exportDate` the day the set-up window opened.
    virtual void Write(std::string_view twinSex, std::int32_t exportDate) = 0;
    // After the pass has committed: names the file, puts it in place and
    // says so (a pass without lines writes no file).
    virtual void Finish() = 0;

  protected:
    shared::ExportCarrier carrier_;
};

// "Anim" + bundle + ".dat": one line per calf; once the file is in place
// every herd that had lines holds the bundle its lines carried (one
// transaction).
class IntergisBirthFile : public BirthFile {
  public:
    void Write(std::string_view twinSex, std::int32_t exportDate) override;
    void Finish() override;

  private:
    std::map<std::string, std::uint16_t> bundles_;  // herd code → the bundle of its lines
    std::uint16_t lastBundle_ = 0;
};

// "BP" + the breeder number of the herd of the last calf: an 'A' and a 'B'
// line per calf; no counter.
class BreedPlanBirthFile : public BirthFile {
  public:
    void Write(std::string_view twinSex, std::int32_t exportDate) override;
    void Finish() override;

  private:
    std::string breedPlanCode(std::string_view breedCode);
    std::string breederNumber_, herdCode_;
    std::map<std::string, dict::ZTB10Record, std::less<>> breeds_;  // by the code as the parent holds it
};

}  // namespace vlk3b
