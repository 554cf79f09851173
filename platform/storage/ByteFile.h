// Byte files: a file read or written in blocks of the declared record length,
// with no structure of its own. The last block may be shorter; bytesRead()
// says how many bytes the last read returned.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"

namespace storage {

class ByteFile {
public:
    explicit ByteFile(const FileDeclaration& declaration);
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;
    ~ByteFile();

    unsigned char* record() { return buffer_.data(); }
    std::size_t bytesRead() const { return bytesRead_; }
    int error() const { return error_; }
    std::string_view errorText() const { return storage::errorText(error_); }
    bool isOpen() const { return file_ != nullptr; }

    // The path is the NAME variable's (or the literal) as it stands at open.
    int open(std::uint8_t mode = open_mode::readOnly | open_mode::denyNone);
    int create();
    int close();
    int set();    // back to the first byte
    int next();   // the next block; 33 when no byte is left
    int add(std::size_t length);  // appends the first `length` bytes of the record
    long records();  // blocks in the file, a shorter last one counted

private:
    int fail(int code) { return error_ = code; }
    int ok() { return error_ = NoError; }
    std::string path() const;

    const FileDeclaration& declaration_;
    std::vector<unsigned char> buffer_;
    std::size_t bytesRead_ = 0;
    int error_ = NoError;
    std::FILE* file_ = nullptr;
    std::uint8_t mode_ = 0;
};

}  // namespace storage
