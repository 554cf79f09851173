// FCGETCALFBOOKNUMBER and the calf-book counter behind it (see CalfBook.h).
// When the current book is used up, the spare book becomes current (a spare
// whose ending number is 0 is no spare). The number is never cut, so five
// digits stay whole ("AB 12345") within the 12 characters a calf keeps.
#include <chrono>
#include <cstdint>
#include <string>

#include "dictionary/Records.h"
#include "dictionary/Vlk01.h"
#include "dictionary/Vlk01Access.h"
#include "official/CalfBook.h"
#include "official/Vlk3b.h"
#include "platform/runtime/Message.h"
#include "platform/storage/KeyedFile.h"
#include "platform/storage/Transaction.h"
#include "shared/Globals.h"
#include "shared/StraightWrite.h"
#include "shared/TransactionError.h"

namespace vlk3b {

CalfBookNumber issueCalfBookNumber() {
    dict::FileAccessClass& breeds = dict::Access::ZTB10();
    dict::ZTB10Record& breed = dict::B10();
    breeds.Open();
    breeds.UseFile();  // the transaction needs the file itself open
    CalfBookNumber result;
    storage::KeyedFile* const enlisted[] = {breeds.File()};
    if (const int rc = storage::logout(std::chrono::seconds(1), enlisted); rc != 0) {
        shared::transactionError(rc);
        result.outcome = CalfBookNumber::Outcome::Failed;
        breeds.Close();
        return result;
    }
    // Read again under the lock: the buffer may be older than another window's number.
    // Where nothing is issued nothing was written: the transaction is left by
    // commit, so a caller's transaction this one joined goes on.
    if (breeds.TryFetch(shared::keyIndex("B10:BREEDCODEKEY")) != 0) {
        storage::commit();
        breeds.Close();
        return result;
    }
    if (static_cast<std::uint32_t>(breed.LASTUSEDNUMBER) + 1 > breed.CURRENTENDINGNUMBER) {
        if (breed.SPAREENDINGNUMBER == 0) {
            storage::commit();
            result.outcome = CalfBookNumber::Outcome::UsedUp;
            breeds.Close();
            return result;
        }
        breed.CURRENTCALFBOOKPREFIX = breed.SPARECALFBOOKPREFIX.view();
        breed.CURRENTSTARTINGNUMBER = breed.SPARESTARTINGNUMBER;
        breed.CURRENTENDINGNUMBER = breed.SPAREENDINGNUMBER;
        breed.LASTUSEDNUMBER = static_cast<std::uint16_t>(breed.SPARESTARTINGNUMBER - 1);
        breed.SPARECALFBOOKPREFIX = "";
        breed.SPARESTARTINGNUMBER = 0;
        breed.SPAREENDINGNUMBER = 0;
    }
    breed.LASTUSEDNUMBER = static_cast<std::uint16_t>(breed.LASTUSEDNUMBER + 1);
    if (const int rc = breeds.TryUpdate(); rc != 0) {
        storage::rollback();
        shared::transactionError(rc);
        result.outcome = CalfBookNumber::Outcome::Failed;
        breeds.Close();
        return result;
    }
    if (const int rc = storage::commit(); rc != 0) {
        shared::transactionError(rc);
        result.outcome = CalfBookNumber::Outcome::Failed;
        breeds.Close();
        return result;
    }
    result.outcome = CalfBookNumber::Outcome::Issued;
    result.number = std::string(breed.CURRENTCALFBOOKPREFIX.view()) + " " + std::to_string(breed.LASTUSEDNUMBER);
    breeds.Close();
    return result;
}

std::string FCGETCALFBOOKNUMBER() {
    return issueCalfBookNumber().number;
}

void showCalfBookUsedUp(std::string_view breedCode) {
    const std::string code(breedCode);
    if (shared::GLO().LANGUAGENO == 2)
        rt::message("Die kalfboek van ras " + code + " is opgebruik; sleutel 'n nuwe boek in", "Kalfboek",
                    rt::Icon::Exclamation);
    else
        rt::message("The calf book of breed " + code + " is used up; enter a new book", "Calf book",
                    rt::Icon::Exclamation);
}

}  // namespace vlk3b
