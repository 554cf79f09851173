// The utility class PROUTILCLASS: CRC-32 checksums of texts, bytes and files,
// the checksum of a name's letters, splitting a delimited text into fields,
// and appending a backslash to a folder name. Stateless; the CRC is the
// standard reflected CRC-32 of ZIP and zlib.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace storage {
class KeyedFile;
}

namespace shared {

// One update step of a running checksum (no start value, no complement).
std::uint32_t CALCCRC(unsigned char byte, std::uint32_t crc);
// Checksum of the text up to its last character that is not a blank.
std::uint32_t CRC32STR(std::string_view text);
// Checksum of all the bytes.
std::uint32_t CRC32BYTE(std::string_view bytes);
// Adds every byte of the file to the running checksum; a file that cannot be
// opened is reported and adds nothing.
void CALCFILECRC32(std::string_view fileName, std::uint32_t& crc);
// Checksum of the whole file (0 when it cannot be opened).
std::uint32_t CRC32FILE(std::string_view fileName);
// One checksum over the contents of every file matching the patterns, in
// pattern order and, within a pattern, in name order. The patterns are
// separated by "," when the list holds one, else ";", else "|", else a blank.
std::uint32_t CRC32WILDFILES(std::string_view patterns);
// One checksum over every record of an open keyed file, read in file order
// (each record's full image).
std::uint32_t CRC32FILERECORDS(storage::KeyedFile& file);
// Checksum of the name's letters: upper-cased A-Z in reverse order, padded
// with blanks to 64 bytes; digits, blanks and everything else dropped.
std::uint32_t NAMECRC(std::string_view name);
// The text (without trailing blanks) split at every separator; a separator at
// the end gives a final empty field; an empty text gives no field.
std::vector<std::string> EXTRACTFIELDSTOQ(std::string_view text, std::string_view separator);
// Appends "\" unless the path is blank or already ends in "\" or ":"; the path
// comes back without trailing blanks.
void ADDSLASHTOPATH(std::string& path);

}  // namespace shared
