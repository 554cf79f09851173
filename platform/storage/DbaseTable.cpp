#include "platform/storage/DbaseTable.h"

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/runtime/Date.h"
#include "platform/runtime/Text.h"
#include "platform/storage/PathLookup.h"

namespace storage {
namespace {

std::string fieldColumn(const FieldDeclaration& f) {
    std::string name(columnName(f));
    if (const auto eq = name.find('='); eq != std::string::npos) name = name.substr(0, eq);
    return rt::upper(rt::clip(name));
}

std::string fromCodePage(const std::string& codePage, std::string_view text) {
    if (codePage.empty()) return std::string(text);
    iconv_t cd = iconv_open("UTF-8", codePage.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string in(text), out(text.size() * 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size(), outLeft = out.size();
    iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return rt::fromUtf8(out);
}

template <typename T>
void put(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

DbaseTable::DbaseTable(const FileDeclaration& declaration)
    : declaration_(declaration), buffer_(declaration.recordLength, 0) {
    clearRecord();
}

DbaseTable::~DbaseTable() {
    if (file_) std::fclose(file_);
}

void DbaseTable::clearRecord() {
    std::fill(buffer_.begin(), buffer_.end(), 0);
    for (const FieldDeclaration& f : declaration_.fields)
        if (f.type == FieldType::String && f.over < 0) std::memset(buffer_.data() + f.offset, ' ', f.size);
}

std::string DbaseTable::path() const {
    const std::string n = currentName(declaration_);
    if (n.empty()) return n;
    std::filesystem::path p = lookUpPath(n);
    if (!p.has_extension()) p = lookUpPath(n + ".dbf");
    return p.string();
}

int DbaseTable::open() {
    if (isOpen()) return fail(FileAlreadyOpen);
    const std::string p = path();
    if (p.empty()) return fail(InvalidFileName);
    file_ = std::fopen(p.c_str(), "rb");
    if (!file_) return fail(errno == ENOENT ? FileNotFound : AccessDenied);
    unsigned char header[32];
    if (std::fread(header, 1, 32, file_) != 32) return close(), fail(InvalidStructure);
    recordCount_ = header[4] | header[5] << 8 | header[6] << 16 | static_cast<std::uint32_t>(header[7]) << 24;
    headerLength_ = header[8] | header[9] << 8;
    recordLength_ = header[10] | header[11] << 8;
    codePage_ = header[29] == 0x01 ? "CP437" : (header[29] == 0x03 || header[29] == 0x57) ? "" : "CP850";
    columns_.clear();
    std::uint32_t offset = 1;  // the deletion flag comes first
    for (;;) {
        unsigned char d[32];
        if (std::fread(d, 1, 1, file_) != 1) return close(), fail(InvalidStructure);
        if (d[0] == 0x0D) break;
        if (std::fread(d + 1, 1, 31, file_) != 31) return close(), fail(InvalidStructure);
        Column c{rt::upper(std::string(reinterpret_cast<char*>(d), strnlen(reinterpret_cast<char*>(d), 11))),
                 static_cast<char>(d[11]), offset, d[16], -1};
        if (c.type == 'N' || c.type == 'F') c.length = d[16];
        offset += c.length;
        for (std::size_t i = 0; i < declaration_.fields.size(); ++i)
            if (inRecord(declaration_.fields[i]) && declaration_.fields[i].type != FieldType::Group &&
                fieldColumn(declaration_.fields[i]) == c.name)
                c.field = static_cast<int>(i);
        columns_.push_back(std::move(c));
        if (columns_.size() > 1024) return close(), fail(InvalidStructure);
    }
    if (offset != recordLength_ || headerLength_ < 33) return close(), fail(InvalidStructure);
    nextRecord_ = 0;
    return ok();
}

int DbaseTable::create() {
    if (isOpen()) return fail(FileAlreadyOpen);
    std::string p = path();
    if (p.empty()) return fail(InvalidFileName);
    std::string descriptors;
    std::uint32_t length = 1;
    for (const FieldDeclaration& f : declaration_.fields) {
        if (!inRecord(f) || f.type == FieldType::Group || f.over >= 0) continue;
        unsigned char d[32] = {0};
        const std::string name = fieldColumn(f).substr(0, 10);
        std::memcpy(d, name.data(), name.size());
        std::string definition(columnName(f));
        int width = 19, places = 4;
        if (const auto n = definition.find("=N("); n != std::string::npos)
            std::sscanf(definition.c_str() + n + 3, "%d.%d", &width, &places);
        if (f.type == FieldType::String || f.type == FieldType::CString) {
            d[11] = 'C';
            width = static_cast<int>(std::min<std::uint32_t>(f.size, 254));
            places = 0;
        } else if (f.type == FieldType::Date) {
            d[11] = 'D';
            width = 8;
            places = 0;
        } else {
            d[11] = 'N';
        }
        d[16] = static_cast<unsigned char>(width);
        d[17] = static_cast<unsigned char>(places);
        length += width;
        descriptors.append(reinterpret_cast<char*>(d), 32);
    }
    unsigned char header[32] = {0x03};
    const std::uint32_t headerLength = 32 + static_cast<std::uint32_t>(descriptors.size()) + 1;
    header[8] = headerLength & 0xFF;
    header[9] = headerLength >> 8;
    header[10] = length & 0xFF;
    header[11] = length >> 8;
    header[29] = 0x57;
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) return fail(AccessDenied);
    std::fwrite(header, 1, 32, f);
    std::fwrite(descriptors.data(), 1, descriptors.size(), f);
    std::fputc(0x0D, f);
    std::fputc(0x1A, f);
    return std::fclose(f) == 0 ? ok() : fail(SystemError);
}

int DbaseTable::close() {
    if (!isOpen()) return fail(FileNotOpen);
    std::fclose(file_);
    file_ = nullptr;
    return ok();
}

int DbaseTable::set() {
    if (!isOpen()) return fail(FileNotOpen);
    nextRecord_ = 0;
    return ok();
}

void DbaseTable::store(const Column& c, const char* raw) {
    const FieldDeclaration& f = declaration_.fields[c.field];
    unsigned char* p = buffer_.data() + f.offset;
    const std::string text(raw, c.length);
    if (f.type == FieldType::String || f.type == FieldType::CString || f.type == FieldType::PString) {
        std::string value = c.type == 'C' ? fromCodePage(codePage_, text) : rt::trim(text);
        if (f.type == FieldType::String) {
            std::memset(p, ' ', f.size);
            std::memcpy(p, value.data(), std::min<std::size_t>(value.size(), f.size));
        } else {
            std::memset(p, 0, f.size);
            std::memcpy(p + (f.type == FieldType::PString), value.data(), std::min<std::size_t>(value.size(), f.size - 1));
            if (f.type == FieldType::PString) *p = static_cast<unsigned char>(std::min<std::size_t>(value.size(), f.size - 1));
        }
        return;
    }
    double value = 0;
    if (c.type == 'D') {
        const std::string digits = rt::trim(text);
        if (digits.size() == 8)
            value = rt::dayNumber(std::atoi(digits.substr(0, 4).c_str()), std::atoi(digits.substr(4, 2).c_str()),
                                  std::atoi(digits.substr(6, 2).c_str()));
    } else if (c.type == 'L') {
        value = (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y') ? 1 : 0;
    } else {
        value = std::strtod(rt::trim(text).c_str(), nullptr);
    }
    switch (f.type) {
    case FieldType::Byte: *p = static_cast<unsigned char>(std::lround(value)); break;
    case FieldType::Short: put(p, static_cast<std::int16_t>(std::lround(value))); break;
    case FieldType::UShort: put(p, static_cast<std::uint16_t>(std::lround(value))); break;
    case FieldType::Long:
    case FieldType::Date:
    case FieldType::Time: put(p, static_cast<std::int32_t>(std::lround(value))); break;
    case FieldType::ULong: put(p, static_cast<std::uint32_t>(std::llround(value))); break;
    case FieldType::SReal: put(p, static_cast<float>(value)); break;
    case FieldType::Real: put(p, value); break;
    default: break;
    }
}

int DbaseTable::next() {
    if (!isOpen()) return fail(FileNotOpen);
    std::vector<char> raw(recordLength_);
    for (; nextRecord_ < recordCount_; ++nextRecord_) {
        const long at = static_cast<long>(headerLength_) + static_cast<long>(nextRecord_) * recordLength_;
        if (std::fseek(file_, at, SEEK_SET) != 0 || std::fread(raw.data(), 1, raw.size(), file_) != raw.size())
            break;  // a table shorter than its header says ends here
        if (raw[0] == '*') continue;
        ++nextRecord_;
        clearRecord();
        for (const Column& c : columns_)
            if (c.field >= 0) store(c, raw.data() + c.offset);
        return ok();
    }
    nextRecord_ = recordCount_;
    return fail(NoRecord);
}

long DbaseTable::records() {
    if (!isOpen()) return fail(FileNotOpen), -1;
    long count = 0;
    for (std::uint32_t i = 0; i < recordCount_; ++i) {
        if (std::fseek(file_, static_cast<long>(headerLength_) + static_cast<long>(i) * recordLength_, SEEK_SET) != 0)
            break;
        const int flag = std::fgetc(file_);
        if (flag == EOF) break;
        if (flag != '*') ++count;
    }
    ok();
    return count;
}

}  // namespace storage
