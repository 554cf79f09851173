// The bounded line reader; see LineReader.h.
#include "platform/runtime/LineReader.h"

#include <cerrno>
#include <cstring>

#include "platform/runtime/ErrorClass.h"
#include "platform/runtime/Path.h"

namespace rt {

// Closing first lets one reader be used for several files in turn.
bool LineReader::open(std::string_view name) {
    close();
    const std::filesystem::path path = resolvePath(name);
    if (path.empty()) return false;
    file_ = std::fopen(path.c_str(), "rb");
    if (!file_) {
        setError(kFileNotFound, std::strerror(errno));
        return false;
    }
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    // An unknown size is reported as 0 and does not make the open fail.
    size_ = ec ? 0 : static_cast<std::int64_t>(bytes);
    at_ = end_ = 0;
    lineNumber_ = 0;
    consumed_ = 0;
    eof_ = false;
    return true;
}

void LineReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

// Overwrites the whole buffer, so it may be called only when at_ has reached end_. Once a read
// gives nothing, eof_ stops further reads until the next open.
bool LineReader::fill() {
    if (eof_ || !file_) return false;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    at_ = 0;
    if (end_ == 0) eof_ = true;
    return end_ > 0;
}

bool LineReader::next(std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    bool any = false;
    for (;;) {
        if (at_ == end_ && !fill()) break;
        any = true;
        const char* start = buffer_.data() + at_;
        const void* found = std::memchr(start, '\n', end_ - at_);
        const std::size_t length =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : end_ - at_;
        // One byte over the limit is kept, so a CR before the LF is not taken for a long line.
        const std::size_t room = limit_ + 1 > line.size() ? limit_ + 1 - line.size() : 0;
        // With a limit of 5, "abcde" plus CR LF has length 6 and room 6: it is kept, loses its CR
        // and fits. "abcdef" also passes here, but is cut to 5 and flagged below.
        if (length > room) tooLong = true;
        line.append(start, std::min(length, room));
        at_ += length + (found ? 1 : 0);
        consumed_ += static_cast<std::int64_t>(length + (found ? 1 : 0));
        if (found) break;
    }
    // Tells the end of the file from an empty line, which has read at least its LF.
    if (!any) return false;
    if (!tooLong && !line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > limit_) {
        tooLong = true;
        line.resize(limit_);
    }
    ++lineNumber_;
    return true;
}

}  // namespace rt
