// The packed definition of a window's or report's texts as the language file
// stores it: a 16384-byte buffer, little-endian throughout.
//
//   0  SHORT  number of entries n
//   2  LONG   bytes in use (1-based position of the first free byte - 1)
//   6  LONG   CRC-32 of the buffer up to its last non-blank byte, computed
//             while these four bytes hold blanks (written, never checked)
//  10  n x (SHORT 1-based position, SHORT length)   the entry directory
//  10+4n      the entries back to back, then blanks to the end
//
// An entry: SHORT control number, SHORT control type, BYTE text length, BYTE
// message length, BYTE tool-tip length, then the three parts (at most 384
// bytes together).
//
// What packing guarantees: a stored definition is always consistent. Every
// stored length describes exactly the bytes stored (a part longer than a byte
// can count, or parts together longer than 384 bytes, are cut after a
// warning), and when the entries do not all fit only the leading entries that
// do are stored, with the count saying so.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

inline constexpr std::size_t kDefinitionSize = 16384;
inline constexpr std::size_t kEntryTextsMax = 384;

// One control's texts (VeldQ).
struct ControlTexts {
    long no = 0;    // control number, 0 the structure itself
    long tipe = 0;  // control-type code
    std::string teks;  // text (list controls: own text + "~heading" ... + "~")
    std::string bds;   // status-bar message
    std::string tip;   // tool tip
    bool operator==(const ControlTexts&) const = default;
};

struct PackNote {
    std::string text;
    std::string caption;
};

struct PackedDefinition {
    std::string buffer;          // kDefinitionSize bytes
    std::size_t stored = 0;      // entries stored
    std::vector<PackNote> notes; // what was cut or left out, to be shown
};

PackedDefinition packDefinition(const std::vector<ControlTexts>& entries);

// The entries of a buffer; false when the buffer is not a consistent
// definition (entries are then what could be read before the fault).
bool unpackDefinition(std::string_view buffer, std::vector<ControlTexts>& entries);

// A single text's definition: one length byte, the text (at most 255 bytes,
// without trailing blanks), blanks to the definition's size.
std::string packSingleText(std::string_view text);
// The stored text padded with blanks to 255 (bytes 2-256).
std::string unpackSingleText(std::string_view buffer);

}  // namespace shared
