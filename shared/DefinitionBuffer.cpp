// Packing and unpacking of definition buffers.
#include "shared/DefinitionBuffer.h"

#include <algorithm>
#include <cstdint>

#include "platform/runtime/Text.h"
#include "shared/ProUtilClass.h"

namespace shared {
namespace {

// Entry count in 2 bytes, bytes used in 4, checksum in 4.
constexpr std::size_t kHeader = 10;
// The entry's no and tipe in 2 bytes each, then one length byte for each of its three texts.
constexpr std::size_t kEntryHeader = 7;
// The largest length a single byte can hold.
constexpr std::size_t kPartMax = 255;

// Low byte first, whatever the machine's own order: 300 is stored as 2C 01 hex. Both bytes must
// already exist in the buffer.
void putShort(std::string& b, std::size_t at, long v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    b[at] = static_cast<char>(u & 0xFF);
    b[at + 1] = static_cast<char>(u >> 8);
}
void putLong(std::string& b, std::size_t at, long v) {
    const auto u = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}
// The result is signed, -32768 to 32767, so a damaged position or length can come back negative;
// unpackDefinition tests for that.
long getShort(std::string_view b, std::size_t at) {
    const auto u = static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                              (static_cast<unsigned char>(b[at + 1]) << 8));
    return static_cast<std::int16_t>(u);
}
// Read as unsigned, or a length above 127 would turn negative where char is signed.
std::size_t getByte(std::string_view b, std::size_t at) { return static_cast<unsigned char>(b[at]); }

struct Entry {
    std::string bytes;
    std::vector<PackNote> notes;
};

// `index` is the entry's place counted from 1 and serves only the note's title.
Entry buildEntry(const ControlTexts& c, std::size_t index) {
    std::string text = rt::clip(c.teks), message = rt::clip(c.bds), tip = rt::clip(c.tip);
    Entry entry;
    if (text.size() + message.size() + tip.size() > kEntryTextsMax || text.size() > kPartMax ||
        message.size() > kPartMax || tip.size() > kPartMax) {
        const std::string joined = text + message + tip;
        // The note is built before the cut, so it gives the full lengths and texts, then the
        // joined text up to the common limit.
        entry.notes.push_back({std::to_string(c.no) + ": " + std::to_string(c.tipe) + "|" +
                                   std::to_string(text.size()) + ": " + text + "|" + std::to_string(message.size()) +
                                   ": " + message + "|" + std::to_string(tip.size()) + ": " + tip + "|" +
                                   std::to_string(std::min(joined.size(), kEntryTextsMax)) + ": " +
                                   joined.substr(0, kEntryTextsMax),
                               "Veld te lank: " + std::to_string(index)});
        // Cut so that the stored lengths describe exactly what is stored.
        text.resize(std::min(text.size(), kPartMax));
        // The text has first claim on the common limit, the message comes next and the tip gets
        // what remains, so a long text can shorten the other two even when each is within 255.
        message.resize(std::min(message.size(), std::min(kPartMax, kEntryTextsMax - text.size())));
        tip.resize(std::min(tip.size(), std::min(kPartMax, kEntryTextsMax - text.size() - message.size())));
    }
    entry.bytes.assign(kEntryHeader, '\0');
    putShort(entry.bytes, 0, c.no);
    putShort(entry.bytes, 2, c.tipe);
    entry.bytes[4] = static_cast<char>(text.size());
    entry.bytes[5] = static_cast<char>(message.size());
    entry.bytes[6] = static_cast<char>(tip.size());
    // The texts follow each other without terminators; only the three length bytes tell them
    // apart.
    entry.bytes += text + message + tip;
    return entry;
}

// Count and used size go in before the checksum, which covers them and the blank tail. Needs a
// buffer whose checksum bytes are still blank, as packDefinition's fresh one has.
void stamp(std::string& buffer, std::size_t count, std::size_t used) {
    putShort(buffer, 0, static_cast<long>(count));
    putLong(buffer, 2, static_cast<long>(used));
    // The checksum is taken while its own four bytes are blanks.
    putLong(buffer, 6, static_cast<long>(CRC32STR(buffer)));
}

}  // namespace

PackedDefinition packDefinition(const std::vector<ControlTexts>& entries) {
    PackedDefinition result;
    std::vector<Entry> built;
    built.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        built.push_back(buildEntry(entries[i], i + 1));
        for (PackNote& note : built.back().notes) result.notes.push_back(std::move(note));
    }
    // How many leading entries fit with their directory: each takes 4 bytes
    // of directory besides its own bytes.
    std::size_t count = 0, used = kHeader;
    // Stops at the first entry that does not fit, even if a later one would, so the stored entries
    // are an unbroken run from the start. A 20-byte entry raises `used` from 10 to 34.
    while (count < built.size() && used + 4 + built[count].bytes.size() <= kDefinitionSize) {
        used += 4 + built[count].bytes.size();
        ++count;
    }
    if (count < built.size()) {
        // Reckoned with directory room for all entries, not just the stored ones, so this position
        // can differ from those written below.
        std::size_t position = kHeader + 4 * built.size() + 1;
        for (std::size_t i = 0; i < count; ++i) position += built[i].bytes.size();
        result.notes.push_back({"Pos: " + std::to_string(position) + " : " +
                                    std::to_string(position + built[count].bytes.size() - 1) + "|" +
                                    std::to_string(count) + " of " + std::to_string(built.size()) + " fields stored",
                                "Buffer >" + std::to_string(kDefinitionSize)});
    }
    result.buffer.assign(kDefinitionSize, ' ');
    // Entry bytes start right after the directory, whose size depends on the final count. With two
    // entries of 20 and 30 bytes the first starts at 10 + 8 + 1 = 19, the second at 39.
    std::size_t position = kHeader + 4 * count + 1;  // 1-based
    for (std::size_t i = 0; i < count; ++i) {
        putShort(result.buffer, kHeader + 4 * i, static_cast<long>(position));
        putShort(result.buffer, kHeader + 4 * i + 2, static_cast<long>(built[i].bytes.size()));
        result.buffer.replace(position - 1, built[i].bytes.size(), built[i].bytes);
        position += built[i].bytes.size();
    }
    // `position` now stands one past the last byte used: 69 in that example, so 68 bytes are
    // recorded.
    stamp(result.buffer, count, position - 1);
    result.stored = count;
    return result;
}

// On false, `entries` may still hold those read before the bad one.
bool unpackDefinition(std::string_view buffer, std::vector<ControlTexts>& entries) {
    entries.clear();
    if (buffer.size() < kHeader) return false;
    const long count = getShort(buffer, 0);
    // Ensures the whole directory lies inside the buffer before the loop reads it.
    if (count < 0 || kHeader + 4 * static_cast<std::size_t>(count) > buffer.size()) return false;
    for (long i = 0; i < count; ++i) {
        const long position = getShort(buffer, kHeader + 4 * i);
        const long length = getShort(buffer, kHeader + 4 * i + 2);
        // The minimum length lets the entry's header be read without a further check.
        if (position < 1 || length < static_cast<long>(kEntryHeader) ||
            static_cast<std::size_t>(position - 1 + length) > buffer.size())
            return false;
        const std::string_view entry = buffer.substr(position - 1, length);
        const std::size_t t = getByte(entry, 4), m = getByte(entry, 5), p = getByte(entry, 6);
        // The three lengths must fill the entry exactly, which keeps the cuts below within it.
        if (kEntryHeader + t + m + p != entry.size()) return false;
        ControlTexts c;
        c.no = getShort(entry, 0);
        c.tipe = getShort(entry, 2);
        c.teks = std::string(entry.substr(kEntryHeader, t));
        // At most 128 bytes of the message are handed back, but the tip is still found by the full
        // stored length: with t = 10 and m = 200 it starts at 7 + 10 + 200 = 217.
        c.bds = std::string(entry.substr(kEntryHeader + t, std::min<std::size_t>(m, 128)));
        c.tip = std::string(entry.substr(kEntryHeader + t + m, p));
        entries.push_back(std::move(c));
    }
    return true;
}

// Another layout than packDefinition's: one length byte, the text, then blanks, with no directory
// or checksum.
std::string packSingleText(std::string_view text) {
    const std::string_view clipped = rt::clipView(text).substr(0, kPartMax);
    std::string buffer(kDefinitionSize, ' ');
    buffer[0] = static_cast<char>(clipped.size());
    buffer.replace(1, clipped.size(), clipped);
    return buffer;
}

// The length byte is skipped, not used: the result is 255 characters, padded with blanks. A buffer
// of one byte or none gives all blanks.
std::string unpackSingleText(std::string_view buffer) {
    std::string text(buffer.size() > 1 ? buffer.substr(1, kPartMax) : std::string_view());
    text.resize(kPartMax, ' ');
    return text;
}

}  // namespace shared
