// Reading a text file line by line with a bound on the line: for files that
// come from outside (the imports), where a file without line ends must not be
// read into memory whole.
//
// Guarantees:
// - LF or CR LF ends a line; a last line without an end is still a line; an
//   empty file has no line.
// - A line longer than the limit hands back its first `limit` bytes with
//   `tooLong` set; the rest of that line is skipped without being kept.
// - Memory stays within the limit plus one read buffer, whatever the file.
// - The bytes are as they stand in the file (Windows-1252 for the imports).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class LineReader {
  public:
    explicit LineReader(std::size_t limit) : limit_(limit) {}
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    ~LineReader() { close(); }

    // Opens the file the name stands for (see Path.h); false when it cannot
    // be opened (the thread's error status says why).
    bool open(std::string_view name);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    // The next line into `line`; false at the end of the file.
    bool next(std::string& line, bool& tooLong);
    long lineNumber() const { return lineNumber_; }  // of the line last read (1 = the first)
    std::int64_t bytesRead() const { return consumed_; }
    std::int64_t size() const { return size_; }

  private:
    bool fill();

    std::size_t limit_;
    std::FILE* file_ = nullptr;
    std::vector<char> buffer_ = std::vector<char>(65536);
    std::size_t at_ = 0, end_ = 0;
    long lineNumber_ = 0;
    std::int64_t consumed_ = 0, size_ = 0;
    bool eof_ = false;
};

}  // namespace rt
