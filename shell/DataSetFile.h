// The data-set list JWS90 as the calling logical thread uses it: one open
// file per thread, counted, whose record buffer is the thread's JWS90 record.
#pragma once

#include <memory>

#include "dictionary/Records.h"
#include "platform/storage/KeyedFile.h"

namespace shell {

class DataSetFile {
public:
    // The calling thread's file.
    static DataSetFile& current();

    // Opens the list (creating it when missing); counted per thread. 0 or the driver's error.
    int open();
    void close();
    storage::KeyedFile& file();
    dict::JWS90Record& record() { return *reinterpret_cast<dict::JWS90Record*>(file().record()); }

    // The number a new set gets: one above the highest ever used; 0 when none is left.
    std::uint16_t nextNumber();
    // Every record, removed sets included.
    long records() { return file().records(); }
    // Reads the set with this number into the buffer; false when there is none.
    bool fetch(std::uint16_t number);

private:
    std::unique_ptr<storage::KeyedFile> file_;
    int opens_ = 0;
};

}  // namespace shell
