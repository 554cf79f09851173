// Checksums and small text helpers of PROUTILCLASS.
#include "shared/ProUtilClass.h"

#include <fstream>

#include "platform/runtime/Crc32.h"
#include "platform/runtime/Message.h"
#include "platform/runtime/Path.h"
#include "platform/runtime/Text.h"
#include "platform/storage/KeyedFile.h"

namespace shared {

std::uint32_t CALCCRC(unsigned char byte, std::uint32_t crc) {
    // rt::crc32 starts and ends with a complement; undo both for one raw step.
    const char c = static_cast<char>(byte);
    return ~rt::crc32(~crc, std::string_view(&c, 1));
}

std::uint32_t CRC32STR(std::string_view text) { return rt::crc32(rt::clipView(text)); }

std::uint32_t CRC32BYTE(std::string_view bytes) { return rt::crc32(bytes); }

// The caller owns the running value: it starts at 0xFFFFFFFF and is complemented after the last
// file, so several files can be chained into one checksum. A file that fails to open leaves it as
// it was, which is why CRC32FILE then gives ~0xFFFFFFFF = 0.
void CALCFILECRC32(std::string_view fileName, std::uint32_t& crc) {
    std::ifstream in(rt::resolvePath(fileName), std::ios::binary);
    if (!in) {
        rt::message("Open " + std::string(fileName) + "|File cannot be opened", "CalcFileCrc32", rt::Icon::Information);
        return;
    }
    std::string block(32768, '\0');
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // A short last read fails the stream but its bytes still count: 40000 bytes arrive as
        // 32768 and then 7232, and the loop ends after adding both.
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        crc = ~rt::crc32(~crc, std::string_view(block.data(), got));
    }
}

std::uint32_t CRC32FILE(std::string_view fileName) {
    std::uint32_t crc = 0xFFFFFFFFu;
    CALCFILECRC32(fileName, crc);
    return ~crc;
}

std::uint32_t CRC32WILDFILES(std::string_view patterns) {
    const std::string_view list = rt::clipView(patterns);
    std::string_view separator = " ";
    // The first candidate found wins for the whole list: "a,b;c" gives the patterns "a" and "b;c".
    for (std::string_view candidate : {",", ";", "|"}) {
        if (list.find(candidate) != std::string_view::npos) {
            separator = candidate;
            break;
        }
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::string& pattern : EXTRACTFIELDSTOQ(list, separator)) {
        if (pattern.empty()) continue;
        // The folder is put back in front of each entry's name, its separator included:
        // "C:\data\*.txt" gives "C:\data\" and "C:*.txt" gives "C:".
        std::size_t cut = pattern.find_last_of("\\/");
        if (cut == std::string::npos) cut = pattern.find(':');
        const std::string folder = cut == std::string::npos ? std::string() : pattern.substr(0, cut + 1);
        for (const rt::DirectoryEntry& entry : rt::listDirectory(pattern)) CALCFILECRC32(folder + entry.name, crc);
    }
    return ~crc;
}

std::uint32_t CRC32FILERECORDS(storage::KeyedFile& file) {
    std::uint32_t crc = 0xFFFFFFFFu;
    file.set();
    while (file.next() == storage::NoError)
        crc = ~rt::crc32(~crc, std::string_view(reinterpret_cast<const char*>(file.record()), file.recordLength()));
    return ~crc;
}

std::uint32_t NAMECRC(std::string_view name) {
    std::string letters;
    // Walks from the end, so a name of more than 64 letters keeps its last 64. "Ab-1c" becomes
    // "CBA" and 61 blanks.
    for (auto it = name.rbegin(); it != name.rend() && letters.size() < 64; ++it) {
        const char c = rt::upperChar(*it);
        if (c >= 'A' && c <= 'Z') letters += c;
    }
    letters.resize(64, ' ');
    // CRC32STR would clip the padding off and give another checksum.
    return CRC32BYTE(letters);
}

std::vector<std::string> EXTRACTFIELDSTOQ(std::string_view text, std::string_view separator) {
    std::vector<std::string> fields;
    text = rt::clipView(text);
    if (text.empty()) return fields;
    // An empty separator would be found at the same place every time, and the loop below would
    // never end.
    if (separator.empty()) return {std::string(text)};
    std::size_t at = 0;
    for (;;) {
        const std::size_t next = text.find(separator, at);
        if (next == std::string_view::npos) {
            fields.emplace_back(text.substr(at));
            break;
        }
        fields.emplace_back(text.substr(at, next - at));
        at = next + separator.size();
    }
    return fields;
}

void ADDSLASHTOPATH(std::string& path) {
    path = rt::clip(path);
    // "C:" stays as it is, since "C:\" would mean the drive's root instead of its current folder.
    if (path.empty() || path.back() == '\\' || path.back() == ':') return;
    path += '\\';
}

}  // namespace shared
