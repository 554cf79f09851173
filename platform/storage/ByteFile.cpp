/*
 * Reads a file block by block into one buffer and appends from that same buffer through a C
 * stream. Calls other than create need a successful open first; each operation stores its outcome
 * in the shared error code. Reading moves forward from the current position, and appending leaves
 * that position at the end, so set must come before reading from the start again.
 */
#include "platform/storage/ByteFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/storage/PathLookup.h"

namespace storage {

// The declaration is kept by reference and must outlive this object; the buffer's size is fixed
// here.
ByteFile::ByteFile(const FileDeclaration& declaration)
    : declaration_(declaration), buffer_(declaration.recordLength, 0) {}

ByteFile::~ByteFile() {
    if (file_) std::fclose(file_);
}

std::string ByteFile::path() const {
    const std::string n = currentName(declaration_);
    return n.empty() ? n : lookUpPath(n).string();
}

int ByteFile::open(std::uint8_t mode) {
    if (isOpen()) return fail(FileAlreadyOpen);
    const std::string p = path();
    // An empty buffer is refused too, because records divides by its size.
    if (p.empty() || buffer_.empty()) return fail(InvalidFileName);
    file_ = std::fopen(p.c_str(), (mode & 0x0F) == open_mode::readOnly ? "rb" : "r+b");
    if (!file_) return fail(errno == ENOENT ? FileNotFound : errno == ENOTDIR ? PathNotFound : AccessDenied);
    mode_ = mode;
    bytesRead_ = 0;
    return ok();
}

int ByteFile::create() {
    if (isOpen()) return fail(FileAlreadyOpen);
    const std::string p = path();
    if (p.empty()) return fail(InvalidFileName);
    // This mode empties a file that already exists.
    std::FILE* f = std::fopen(p.c_str(), "wb");
    if (!f) return fail(errno == ENOENT ? PathNotFound : AccessDenied);
    std::fclose(f);
    return ok();
}

int ByteFile::close() {
    if (!isOpen()) return fail(FileNotOpen);
    std::fclose(file_);
    file_ = nullptr;
    return ok();
}

int ByteFile::set() {
    if (!isOpen()) return fail(FileNotOpen);
    std::fseek(file_, 0, SEEK_SET);
    return ok();
}

int ByteFile::next() {
    if (!isOpen()) return fail(FileNotOpen);
    // A short last block leaves the rest of the buffer as it was. With 512-byte blocks, a
    // 1000-byte file gives 512, then 488, then NoRecord.
    bytesRead_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    if (bytesRead_ == 0) return fail(std::ferror(file_) ? SystemError : NoRecord);
    return ok();
}

int ByteFile::add(std::size_t length) {
    if (!isOpen()) return fail(FileNotOpen);
    if ((mode_ & 0x0F) == open_mode::readOnly) return fail(AccessDenied);
    length = std::min(length, buffer_.size());
    std::fseek(file_, 0, SEEK_END);
    // The flush lets records see the new size and lets a read follow the write.
    if (std::fwrite(buffer_.data(), 1, length, file_) != length || std::fflush(file_) != 0) return fail(SystemError);
    return ok();
}

long ByteFile::records() {
    if (!isOpen()) return fail(FileNotOpen), -1;
    struct stat s;
    if (::fstat(fileno(file_), &s) != 0) return fail(SystemError), -1;
    ok();
    const long size = static_cast<long>(s.st_size), block = static_cast<long>(buffer_.size());
    // Rounds up: 1000 bytes in blocks of 512 give 1511 / 512 = 2.
    return (size + block - 1) / block;
}

}  // namespace storage
