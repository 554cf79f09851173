// The calling thread's data-set list.
#include "shell/DataSetFile.h"

#include <cstring>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/runtime/LogicalThread.h"

namespace shell {
namespace {
rt::ThreadSlot<DataSetFile> slot;
constexpr int kNumberKey = 0;
}  // namespace

DataSetFile& DataSetFile::current() { return slot.get(); }

storage::KeyedFile& DataSetFile::file() {
    // Built on first use, so record() can be called before open().
    if (!file_) file_ = std::make_unique<storage::KeyedFile>(dict::declarationFor(dict::file::JWS90));
    return *file_;
}

int DataSetFile::open() {
    // A nested open only raises the count, and the file closes when the last matching close()
    // brings it back to 0.
    if (opens_ > 0) {
        ++opens_;
        return storage::NoError;
    }
    storage::KeyedFile& list = file();
    int result = list.open(storage::open_mode::readWrite | storage::open_mode::denyNone);
    if (result == storage::FileNotFound) {
        result = list.create();
        if (result == storage::NoError) result = list.open(storage::open_mode::readWrite | storage::open_mode::denyNone);
    }
    // A failed open is not counted, so its caller must not call close(), which would take away
    // another user's open.
    if (result == storage::NoError) ++opens_;
    return result;
}

void DataSetFile::close() {
    if (opens_ == 0) return;
    if (--opens_ == 0) file().close();
}

// Steps back from the end of the number key to read the highest record: 7 gives 8, an empty list
// gives 1. The caller's record buffer is saved and put back around the read. Nothing is reserved,
// so two callers can get the same number until one of them adds its record.
std::uint16_t DataSetFile::nextNumber() {
    storage::KeyedFile& list = file();
    const std::vector<unsigned char> kept(list.record(), list.record() + list.recordLength());
    std::uint16_t highest = 0;
    list.set(kNumberKey);
    if (list.previous() == storage::NoError) highest = record().DATASETNUMBER;
    std::memcpy(list.record(), kept.data(), kept.size());
    if (highest == 0xFFFF) return 0;  // none left
    return static_cast<std::uint16_t>(highest + 1);
}

bool DataSetFile::fetch(std::uint16_t number) {
    storage::KeyedFile& list = file();
    const std::vector<unsigned char> kept(list.record(), list.record() + list.recordLength());
    // The key value is searched from the buffer, so this overwrites the caller's number; on a miss
    // the saved copy restores the whole record.
    record().DATASETNUMBER = number;
    if (list.get(kNumberKey) == storage::NoError) return true;
    std::memcpy(list.record(), kept.data(), kept.size());
    return false;
}

}  // namespace shell
