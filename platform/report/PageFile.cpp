/*
 * Turns a page into bytes and back, and keeps its pictures as separate files in the same folder.
 * Writing collects the fields in an Out buffer, stores each picture on the way and puts the buffer
 * on disk at the end. Reading loads the whole file and takes the fields through an In cursor in
 * exactly the writer's order, since nothing in the data marks where a field begins. A field added
 * or moved on one side therefore needs the same change on the other.
 */
#include "platform/report/PageFile.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace report {

namespace {

// "KVPAGE", a format number, then little-endian fields.
constexpr char Magic[6] = {'K', 'V', 'P', 'A', 'G', 'E'};
// Version 1 kept every image's bytes in the page; version 2 keeps them once
// per run, in a file of their own beside the pages, named by their content.
constexpr std::uint16_t Version = 2;
// Accepted by readPageFile only; the item's text then already holds the picture's bytes.
constexpr std::uint16_t InlineImages = 1;
// A page never holds more than this; a larger count means the file is not ours.
constexpr std::uint32_t MaxItems = 1u << 20;

class Out {
public:
    void u8(std::uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    // Low byte first whatever the host's byte order: 0x0102 goes out as 02 01.
    void u16(std::uint16_t v) {
        for (int i = 0; i < 2; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    // Length first, then the raw bytes without a terminator, so a text holding zero bytes comes
    // back whole.
    void str(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes += s;
    }
    std::string bytes;
};

// Bytes missing at the end read as 0, a string that does not fit reads as empty, and ok() turns
// false, so a caller can read a run of fields and test once afterwards. The data is held by
// reference and must outlive the cursor.
class In {
public:
    explicit In(const std::string& data) : data_(data) {}
    bool ok() const noexcept { return ok_; }
    std::uint8_t u8() {
        if (pos_ + 1 > data_.size()) return fail();
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    std::uint16_t u16() {
        // The low byte is taken in a statement of its own because the operands of | have no fixed
        // order of evaluation.
        std::uint16_t v = u8();
        return static_cast<std::uint16_t>(v | (u8() << 8));
    }
    std::uint32_t u32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(u8()) << (8 * i);
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::string str() {
        const std::uint32_t n = u32();
        // Comparing n with the bytes left, instead of adding it to pos_, cannot overflow, as pos_
        // stays within the data.
        if (!ok_ || n > data_.size() - pos_) {
            fail();
            return {};
        }
        std::string s = data_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    bool magic() {
        if (data_.size() < sizeof Magic || std::memcmp(data_.data(), Magic, sizeof Magic) != 0) return fail();
        pos_ = sizeof Magic;
        return true;
    }

private:
    std::uint8_t fail() {
        ok_ = false;
        // Moving to the end makes later field reads fail too, so nothing is decoded from a wrong
        // offset.
        pos_ = data_.size();
        return 0;
    }
    const std::string& data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

void writeRect(Out& out, const Rect& r) {
    out.i32(r.x);
    out.i32(r.y);
    out.i32(r.width);
    out.i32(r.height);
}

Rect readRect(In& in) {
    Rect r;
    r.x = in.i32();
    r.y = in.i32();
    r.width = in.i32();
    r.height = in.i32();
    return r;
}

// "image-<content hash>-<size>.kvi": the same picture on every page is one file.
std::string imageFileName(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
    for (char c : bytes) {
        // Without the unsigned cast, bytes from 0x80 up would be sign-extended where char is
        // signed and give other names.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    static const char hex[] = "0123456789abcdef";
    std::string name = "image-";
    // Sixteen digits, highest first with zeros kept, so the size starts at index 23, where
    // isImageFileName expects it.
    for (int shift = 60; shift >= 0; shift -= 4) name += hex[(hash >> shift) & 15];
    return name + "-" + std::to_string(bytes.size()) + ".kvi";
}

// Only names imageFileName makes are read: a page file never leads a reader
// out of its own folder.
bool isImageFileName(const std::string& name) {
    // 28 is the shortest possible name: 6 for the prefix, 16 hash digits, a dash, one size digit
    // and 4 for the ending. Testing it first keeps name[22] and the compare from the end within
    // the string.
    if (name.size() < 28 || name.compare(0, 6, "image-") != 0 || name[22] != '-' ||
        name.compare(name.size() - 4, 4, ".kvi") != 0)
        return false;
    for (std::size_t i = 6; i < 22; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    for (std::size_t i = 23; i < name.size() - 4; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

bool writeWhole(const std::filesystem::path& file, const std::string& bytes) {
    {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        if (stream) stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // The flush brings out errors of buffered writes, such as a full disk, before success is
        // reported.
        if (stream && stream.flush()) return true;
    }
    std::error_code ignored;
    // The stream is closed by now; removing the file leaves no cut-off version behind.
    std::filesystem::remove(file, ignored);
    return false;
}

// The picture's file beside the page, written the first time a page shows it.
bool storeImage(const std::filesystem::path& folder, const std::string& name, const std::string& bytes) {
    const std::filesystem::path file = folder / name;
    std::error_code error;
    // The contents are not compared, as the name already carries their hash and size. A file of
    // another length is written anew.
    if (std::filesystem::is_regular_file(file, error) &&
        std::filesystem::file_size(file, error) == bytes.size())
        return true;
    // Whole or not at all: a reader never sees half a picture.
    const std::filesystem::path partial = folder / (name + ".part");
    if (!writeWhole(partial, bytes)) return false;
    std::filesystem::rename(partial, file, error);
    if (error) std::filesystem::remove(partial, error);
    return !error;
}

std::string readImage(const std::filesystem::path& folder, const std::string& name) {
    if (!isImageFileName(name)) return {};
    std::ifstream stream(folder / name, std::ios::binary);
    if (!stream) return {};
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

}  // namespace

bool writePageFile(const std::filesystem::path& file, const Page& page) {
    Out out;
    out.bytes.append(Magic, sizeof Magic);
    out.u16(Version);
    out.i32(page.size.width);
    out.i32(page.size.height);
    out.u8(static_cast<std::uint8_t>(page.orientation));
    out.i32(page.number);
    out.str(page.title);
    out.u32(static_cast<std::uint32_t>(page.items.size()));
    for (const PageItem& item : page.items) {
        out.u8(static_cast<std::uint8_t>(item.kind));
        out.u8(static_cast<std::uint8_t>(item.band));
        writeRect(out, item.rect);
        out.str(item.font.name);
        out.i32(item.font.size);
        out.u8(item.font.style);
        out.u32(item.font.color);
        out.u8(static_cast<std::uint8_t>(item.align));
        out.i32(item.penWidth);
        out.u32(item.color);
        out.u8(item.filled ? 1 : 0);
        out.u32(item.fillColor);
        if (item.kind == ItemKind::Image) {
            const std::string name = imageFileName(item.text);
            // Returning here leaves the page file untouched, though pictures stored for earlier
            // items stay in the folder.
            if (!storeImage(file.parent_path(), name, item.text)) return false;
            out.str(name);
        } else {
            out.str(item.text);
        }
    }
    return writeWhole(file, out.bytes);
}

std::optional<Page> readPageFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    const std::string data{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    In in(data);
    if (!in.magic()) return std::nullopt;
    const std::uint16_t version = in.u16();
    if (version != Version && version != InlineImages) return std::nullopt;
    Page page;
    page.size.width = in.i32();
    page.size.height = in.i32();
    page.orientation = in.u8() == 1 ? Orientation::Landscape : Orientation::Portrait;
    page.number = in.i32();
    page.title = in.str();
    const std::uint32_t count = in.u32();
    // Checked before reserve, so a damaged count cannot ask for more than MaxItems entries.
    if (!in.ok() || count > MaxItems) return std::nullopt;
    page.items.reserve(count);
    for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        PageItem item;
        const std::uint8_t kind = in.u8();
        // An unknown kind rejects the whole page, whereas an unknown band or alignment falls back
        // to Other or Left. The 0 that u8 gives past the end is rejected here too.
        if (kind < 1 || kind > 4) return std::nullopt;
        item.kind = static_cast<ItemKind>(kind);
        const std::uint8_t band = in.u8();
        item.band = band <= 2 ? static_cast<BandRole>(band) : BandRole::Other;
        item.rect = readRect(in);
        item.font.name = in.str();
        item.font.size = in.i32();
        item.font.style = in.u8();
        item.font.color = in.u32();
        const std::uint8_t align = in.u8();
        item.align = align <= 2 ? static_cast<Align>(align) : Align::Left;
        item.penWidth = in.i32();
        item.color = in.u32();
        item.filled = in.u8() != 0;
        item.fillColor = in.u32();
        item.text = in.str();
        if (item.kind == ItemKind::Image && version == Version) {
            // A picture that is gone prints blank, as a missing picture file does.
            item.text = readImage(file.parent_path(), item.text);
            // Only this item is dropped. A picture stored with no bytes ends here as well.
            if (item.text.empty()) continue;
        }
        page.items.push_back(std::move(item));
    }
    // Catches data that ended inside the last item, which may already have been pushed.
    if (!in.ok()) return std::nullopt;
    return page;
}

// Picture files are not in the queue, so they stay until their run folder is removed.
void PREMIEREDELETEFILESINPRINTPREVIEWQUEUE(const PageQueue& pages) {
    for (const std::string& name : pages) {
        std::size_t n = name.size();
        while (n > 0 && name[n - 1] == ' ') --n;
        if (n == 0) continue;
        std::error_code ignored;
        std::filesystem::remove(name.substr(0, n), ignored);
    }
}

}  // namespace report
