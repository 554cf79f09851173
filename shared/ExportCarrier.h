// The recording exports' line carrier and the Intergis line header, shared by
// the weighing exports of the herd lists and the birth exports of the
// official reports.
//
// Each export writes its fixed-column lines into the calling thread's own
// JWA90 (Windows-1252, trailing blanks removed, CR LF), emptied when the
// export window opens so no line of an earlier, broken run reaches a file,
// and then puts the carrier in place of its target in the data-set folder.
//
// Guarantees: a run that wrote no line writes no file, replaces none and says
// so; the target replaces an older file of its name only once it is complete
// (the old file stays when that fails, and the failure is said, never a
// success); a breeder number that cannot name a file inside the data-set
// folder ("", ".", "..", a separator or a control character) writes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dict {
struct ZTH10Record;
}

namespace shared {

// A 255-character export line, blank until written. Positions count from 0;
// a text longer than its columns is cut to its first characters.
class ExportLine {
  public:
    ExportLine();
    void put(std::size_t at, std::size_t width, std::string_view text);
    // A number through a picture ("@n03"); a value too wide for it is written
    // as the runtime's overflow marks and the line remembers it.
    void putNumber(std::size_t at, std::size_t width, double value, std::string_view picture);
    const std::string& text() const noexcept { return text_; }
    bool overflow() const noexcept { return overflow_; }

  private:
    std::string text_;
    bool overflow_ = false;
};

// DDMMYYYY of a day number; eight blanks for no date (0).
std::string exportDate(std::int32_t date);

// The 29 characters that open every Intergis line: "ZT", the breeder number
// taken as a number in ten digits (its first seven), the official breed code,
// the bundle (three digits), the breeder number's first seven characters, the
// breed code again and the record kind ("WLZT", "ANIM").
std::string intergisRecordHeader(const dict::ZTH10Record& herd, std::string_view officialBreedCode,
                                 std::uint16_t bundle, std::string_view kind);

// The weigh list's next bundle: the herd's weigh-list counter + 1, back to 1 above 99.
std::uint16_t nextWeighListBundle(std::uint16_t counter);

// The file name `prefix` + the clipped breeder number, when that names a file
// of the data-set folder; otherwise a message naming the herd (under
// `caption`) and nothing.
std::optional<std::string> exportFileName(std::string_view prefix, std::string_view breederNumber,
                                          std::string_view herdCode, std::string_view caption);

class ExportCarrier {
  public:
    // Opens the thread's carrier empty.
    ExportCarrier();
    ~ExportCarrier();
    ExportCarrier(const ExportCarrier&) = delete;
    ExportCarrier& operator=(const ExportCarrier&) = delete;

    // Appends a line; false (nothing written) when the carrier cannot take it.
    bool add(const ExportLine& line);
    long lines() const noexcept { return lines_; }

    // Puts the carrier in place of `fileName` in the data-set folder and tells
    // the user under `caption`: nothing to write, the failure, or the success
    // (with the number of lines holding overflow marks). True only when the
    // file is in place. The carrier is empty afterwards either way.
    bool finish(const std::string& fileName, std::string_view caption);

  private:
    void discard();
    bool open_ = false;
    long lines_ = 0;
    long overflowLines_ = 0;
};

}  // namespace shared
