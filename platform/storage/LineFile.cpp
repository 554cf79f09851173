/*
 * Reads and appends text files in which each line is one record, held in a single text field of a
 * fixed-size record buffer. The first String or CString field declared is that field, and resolve
 * refuses to go on without one, so code that runs on an open file uses it unchecked. next copies a
 * line into the field, and add writes the field's text at the end of the file. They share one
 * stream, so add and records put the read position back. extent_ bounds the part of the field that
 * may hold text, which saves blanking long records for short lines.
 */
#include "platform/storage/LineFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/storage/PathLookup.h"

namespace storage {
namespace {

int openError(int e) {
    switch (e) {
        case ENOENT:
            return FileNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return AccessDenied;
        case ENOTDIR:
            return PathNotFound;
        case EMFILE:
        case ENFILE:
            return TooManyOpenFiles;
        default:
            return SystemError;
    }
}

}  // namespace

LineFile::LineFile(const FileDeclaration& declaration) : declaration_(declaration) {
    for (const FieldDeclaration& f : declaration_.fields)
        if (f.type == FieldType::String || f.type == FieldType::CString) {
            field_ = &f;
            break;
        }
    buffer_.assign(declaration_.recordLength, ' ');
    clearRecord();
}

// line_ is allocated by getline, hence free and not delete.
LineFile::~LineFile() {
    if (file_) std::fclose(file_);
    std::free(line_);
}

void LineFile::clearRecord() {
    std::fill(buffer_.begin(), buffer_.end(), ' ');
    if (field_ && field_->type == FieldType::CString)
        std::memset(buffer_.data() + field_->offset, 0, field_->size);
    extent_ = 0;
}

std::string LineFile::text() const {
    if (!field_) return {};
    const char* p = reinterpret_cast<const char*>(buffer_.data() + field_->offset);
    // Past extent_ the field is blank: no need to look there.
    const std::size_t known = std::min<std::size_t>(extent_, field_->size);
    std::size_t n = field_->type == FieldType::CString ? strnlen(p, known) : known;
    while (n > 0 && p[n - 1] == ' ') --n;
    return std::string(p, n);
}

// A CString gives up its last byte to the terminator, which clearRecord has already zeroed. Longer
// text is cut without an error.
void LineFile::setText(std::string_view text) {
    if (!field_) return;
    clearRecord();
    const std::size_t room = field_->type == FieldType::CString ? field_->size - 1 : field_->size;
    std::memcpy(buffer_.data() + field_->offset, text.data(), std::min(room, text.size()));
    extent_ = std::min(room, text.size());
}

// Runs before each open, create, remove and rename, so a name changed in between takes effect.
int LineFile::resolve() {
    const std::string n = currentName(declaration_);
    if (n.empty() || !field_) return InvalidFileName;
    path_ = lookUpPath(n).string();
    return NoError;
}

int LineFile::open(std::uint8_t mode) {
    if (isOpen()) return fail(FileAlreadyOpen);
    if (int rc = resolve()) return fail(rc);
    const bool writes = (mode & 0x0F) != open_mode::readOnly;
    // Neither mode creates a missing file: that fails with FileNotFound. Binary mode leaves the
    // line ends to next and add.
    file_ = std::fopen(path_.c_str(), writes ? "r+b" : "rb");
    if (!file_) return fail(openError(errno));
    mode_ = mode;
    lineNumber_ = 0;
    extent_ = buffer_.size();  // whatever the buffer holds now
    return ok();
}

int LineFile::create() {
    if (isOpen()) return fail(FileAlreadyOpen);
    if (int rc = resolve()) return fail(rc);
    // Empties a file that already exists. The file is left closed.
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) return fail(openError(errno));
    std::fclose(f);
    return ok();
}

int LineFile::close() {
    if (!isOpen()) return fail(FileNotOpen);
    const bool flushed = std::fclose(file_) == 0;
    // The stream is gone even when fclose fails, so the pointer is dropped either way.
    file_ = nullptr;
    return flushed ? ok() : fail(SystemError);
}

int LineFile::remove() {
    if (isOpen()) return fail(AccessDenied);
    if (int rc = resolve()) return fail(rc);
    std::error_code e;
    // remove gives false without an error code when there was nothing to delete.
    if (!std::filesystem::remove(path_, e)) return fail(e ? AccessDenied : FileNotFound);
    return ok();
}

int LineFile::rename(const std::string& newName) {
    if (isOpen()) return fail(AccessDenied);
    if (int rc = resolve()) return fail(rc);
    std::error_code e;
    std::filesystem::rename(path_, lookUpPath(newName), e);
    if (e) return fail(e == std::errc::no_such_file_or_directory ? FileNotFound : AccessDenied);
    return ok();
}

int LineFile::set() {
    if (!isOpen()) return fail(FileNotOpen);
    std::fseek(file_, 0, SEEK_SET);
    lineNumber_ = 0;
    return ok();
}

int LineFile::next() {
    if (!isOpen()) return fail(FileNotOpen);
    const ssize_t read = ::getline(&line_, &lineCapacity_, file_);
    if (read < 0) return fail(std::ferror(file_) ? SystemError : NoRecord);
    ++lineNumber_;
    std::size_t n = static_cast<std::size_t>(read);
    // A last line without a line end is still a record, and both LF and CR LF are accepted.
    if (n > 0 && line_[n - 1] == '\n') --n;
    if (n > 0 && line_[n - 1] == '\r') --n;
    const std::size_t room = field_->type == FieldType::CString ? field_->size - 1 : field_->size;
    unsigned char* field = buffer_.data() + field_->offset;
    const std::size_t kept = std::min(room, n);
    std::memcpy(field, line_, kept);
    // Only what the previous contents left beyond this line is blanked.
    const std::size_t previous = std::min<std::size_t>(extent_, field_->size);
    // With 8 bytes held before and 3 kept now, bytes 3 to 7 are blanked.
    if (previous > kept)
        std::memset(field + kept, field_->type == FieldType::CString ? 0 : ' ', previous - kept);
    if (field_->type == FieldType::CString && kept < field_->size) field[kept] = 0;
    extent_ = kept;
    // The start of a long line stays in the buffer and the rest is skipped: a 10-byte CString
    // keeps 9 of 12 characters, and the next read begins at the following line.
    return n > room ? fail(LineTooLong) : ok();
}

int LineFile::add() {
    if (!isOpen()) return fail(FileNotOpen);
    if ((mode_ & 0x0F) == open_mode::readOnly) return fail(AccessDenied);
    const long at = std::ftell(file_);
    std::string line = text();
    line += "\r\n";
    // C requires a seek between reading and writing on one stream, in both directions.
    std::fseek(file_, 0, SEEK_END);
    const bool written =
        std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fflush(file_) == 0;
    std::fseek(file_, at, SEEK_SET);  // reading goes on where it was
    return written ? ok() : fail(SystemError);
}

long LineFile::records() {
    if (!isOpen()) return fail(FileNotOpen), -1;
    const long at = std::ftell(file_);
    std::fseek(file_, 0, SEEK_SET);
    long lines = 0;
    // Starting from a line end makes an empty file count 0, while "a\nb" counts its unended last
    // line and gives 2.
    int c, last = '\n';
    while ((c = std::fgetc(file_)) != EOF) {
        if (c == '\n') ++lines;
        last = c;
    }
    if (last != '\n') ++lines;
    std::fseek(file_, at, SEEK_SET);
    ok();
    return lines;
}

}  // namespace storage
