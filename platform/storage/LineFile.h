// Line files: a text file with one record per line, the record being one
// text field (STRING or CSTRING) of the declared width. Lines are written with
// CR LF and without trailing blanks; either LF or CR LF ends a line read.
// A line longer than the field is never cut without a word: the record gets
// as much as it holds and next() answers error 95 with lineNumber() naming the
// line. The text is the record's bytes as they are (Windows-1252), the file
// name exactly as given.
//
// Reading is at the speed of the disk: a line is read in one piece and only
// the bytes that the previous line left beyond it are blanked, so a wide
// record costs nothing per line. Bytes written through a pointer kept from
// an earlier record() call are not known to the file; ask record() again
// before writing into the buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/storage/Declaration.h"
#include "platform/storage/Errors.h"

namespace storage {

class LineFile {
  public:
    explicit LineFile(const FileDeclaration& declaration);
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;
    ~LineFile();

    unsigned char* record() {
        extent_ = buffer_.size();  // the caller may write anywhere
        return buffer_.data();
    }
    void clearRecord();
    // The record's text without trailing blanks, and setting it.
    std::string text() const;
    void setText(std::string_view text);

    int error() const { return error_; }
    std::string_view errorText() const { return storage::errorText(error_); }
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    int open(std::uint8_t mode = open_mode::standard);
    int create();
    int close();
    int remove();
    int rename(const std::string& newName);
    int set();   // back to the first line
    int next();  // reads the next line into the record; 33 after the last, 95 when too long
    long lineNumber() const { return lineNumber_; }  // of the line last read (1 = the first)
    int add();                                       // appends the record as a line
    long records();                                  // number of lines

  private:
    int fail(int code) { return error_ = code; }
    int ok() { return error_ = NoError; }
    int resolve();

    const FileDeclaration& declaration_;
    const FieldDeclaration* field_ = nullptr;
    std::vector<unsigned char> buffer_;
    int error_ = NoError;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::uint8_t mode_ = open_mode::standard;
    std::size_t extent_ = 0;  // bytes from the field's start that may not be blank
    long lineNumber_ = 0;
    char* line_ = nullptr;  // getline's buffer
    std::size_t lineCapacity_ = 0;
};

}  // namespace storage
