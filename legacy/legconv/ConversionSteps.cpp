#include "legacy/legconv/ConversionSteps.h"

namespace legconv {

std::uint32_t recordsIn(legacy::SourceTable& table) {
    classlib::FileManager& file = table.file();
    if (file.TryOpen()) return 0;
    const long n = file.Records();
    file.Close();
    return n > 0 ? static_cast<std::uint32_t>(n) : 0;
}

bool eachSourceRecord(legacy::SourceTable& table, std::uint32_t total, const Progress& progress, std::uint32_t& done,
                      const std::function<bool(std::uint32_t record)>& each) {
    classlib::FileManager& file = table.file();
    if (file.TryOpen()) return true;
    file.SetOrder(-1);
    std::uint32_t record = 0;
    bool going = true;
    while (going && file.TryNext() == 0) {
        going = each(++record);
        ++done;
        if (progress) progress(done, total);
    }
    file.Close();
    return going;
}

}  // namespace legconv
