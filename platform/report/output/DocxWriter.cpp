/*
 * Writes queued report pages as a Word document. writeDocx loads the pages and their common column
 * grid, then hands writeOfficeFile a callback that calls writeDocument with whatever target path
 * it is given, so the same code serves plain and encrypted output. writeDocument builds the XML
 * parts in memory and zips them; documentXml walks the grid rows once, switching between
 * paragraphs and tables. An edit password adds an element to the settings part and encrypts
 * nothing, while an open password is left to writeOfficeFile.
 */
#include "platform/report/output/DocxWriter.h"

#include <sodium.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>

#include "platform/report/PageGrid.h"
#include "platform/report/output/OfficeEncryption.h"

namespace report {

namespace {

// Twentieths of a point: 1440 to an inch.
std::int64_t twips(std::int32_t thousandths) {
    // Widened to 64 bits before multiplying, as the product can pass the 32-bit range. The
    // division drops the fraction: 8268 gives 11905, not 11905.92.
    return static_cast<std::int64_t>(thousandths) * 1440 / 1000;
}

// Works byte by byte: the bytes of multi-byte UTF-8 characters are 128 or more and pass through
// unchanged. The cast to unsigned matters where char is signed, since such bytes would otherwise
// be negative, count as less than 32 and turn into blanks. Line breaks become blanks too, but tabs
// are kept.
std::string escapeXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) < 32 && c != '\t') {
                    out += ' ';
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::string run(const GridCell& cell) {
    const Font& font = cell.item->font;
    std::string props =
        "<w:rFonts w:ascii=\"" + escapeXml(font.name) + "\" w:hAnsi=\"" + escapeXml(font.name) + "\"/>";
    if (font.style & FontBold) props += "<w:b/>";
    if (font.style & FontItalic) props += "<w:i/>";
    if (font.style & FontStrikeOut) props += "<w:strike/>";
    // WordprocessingML counts font sizes in half-points, so size 10 is written as 20. A size of 0
    // or less writes no element, and the default from Styles applies.
    if (font.size > 0) props += "<w:sz w:val=\"" + std::to_string(font.size * 2) + "\"/>";
    if (font.style & FontUnderline) props += "<w:u w:val=\"single\"/>";
    return "<w:r><w:rPr>" + props + "</w:rPr><w:t xml:space=\"preserve\">" + escapeXml(cell.text) +
           "</w:t></w:r>";
}

// A null cell gives an empty paragraph. Table cells without text need one, because a w:tc must
// hold at least one paragraph, and documentXml also uses one to carry a page break.
std::string paragraph(const GridCell* cell, bool pageBreakBefore = false) {
    // Paragraph and run properties keep the order the schema gives them.
    std::string p = "<w:p><w:pPr>";
    if (pageBreakBefore) p += "<w:pageBreakBefore/>";
    p += "<w:spacing w:before=\"0\" w:after=\"0\"/>";
    if (cell != nullptr && cell->item->align == Align::Right) p += "<w:jc w:val=\"right\"/>";
    if (cell != nullptr && cell->item->align == Align::Center) p += "<w:jc w:val=\"center\"/>";
    p += "</w:pPr>";
    if (cell != nullptr) p += run(*cell);
    return p + "</w:p>";
}

// Builds the body in row order with two pieces of state: whether a table is open, and whether the
// next thing written must start a new page. Rows must come grouped by page, since a change of page
// number is what triggers a break.
std::string documentXml(const std::vector<Page>& pages, const PageGrid& grid) {
    std::string body;
    bool inTable = false;
    bool breakPending = false;
    std::size_t page = 0;
    std::string gridColumns;
    for (std::int32_t width : grid.widths)
        gridColumns += "<w:gridCol w:w=\"" + std::to_string(twips(width)) + "\"/>";
    // Does nothing when no table is open, so each place that must end a table can call it without
    // checking first.
    auto closeTable = [&] {
        if (inTable) body += "</w:tbl>";
        inTable = false;
    };
    for (const GridRow& row : grid.rows) {
        // The counter starts at 0, so rows of page 0 at the beginning cause no break and the
        // document does not open with a blank page. The open table is closed first, because a
        // table may not run across the break.
        if (row.page != page) {
            closeTable();
            page = row.page;
            breakPending = true;
        }
        // A single text keeps its alignment and font but loses its column position, as it is
        // written outside any table. It can carry the pending break itself, so no extra paragraph
        // is needed.
        if (row.cells.size() == 1) {
            closeTable();
            body += paragraph(&row.cells.front(), breakPending);
            breakPending = false;
            continue;
        }
        // The new page starts with a table, and the break is a paragraph property, so an empty
        // paragraph ahead of the table carries it.
        if (breakPending) {
            body += paragraph(nullptr, true);
            breakPending = false;
        }
        if (!inTable) {
            body +=
                "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblLayout w:type=\"fixed\"/>"
                "<w:tblCellMar><w:left w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"0\" "
                "w:type=\"dxa\"/></w:tblCellMar>"
                "</w:tblPr><w:tblGrid>" +
                gridColumns + "</w:tblGrid>";
            inTable = true;
        }
        body += "<w:tr>";
        // Walks all the columns of the grid, not just the filled ones, so that each row has as
        // many cells as w:tblGrid has columns and the texts stay under one another. With texts in
        // columns 0 and 2 of three, column 1 gets an empty paragraph.
        for (std::size_t c = 0; c < grid.columns.size(); ++c) {
            body += "<w:tc><w:tcPr><w:tcW w:w=\"" + std::to_string(twips(grid.widths[c])) +
                    "\" w:type=\"dxa\"/></w:tcPr>";
            auto cell = std::find_if(row.cells.begin(), row.cells.end(),
                                     [c](const GridCell& g) { return g.column == c; });
            body += paragraph(cell == row.cells.end() ? nullptr : &*cell);
            body += "</w:tc>";
        }
        body += "</w:tr>";
    }
    closeTable();

    // The document has one section, so the first page's size holds for all pages; without pages it
    // falls back to A4 upright. The w:sectPr must be the last child of the body, hence after the
    // last table is closed.
    const PageSize size = pages.empty() ? PageSize{8268, 11693} : pages.front().size;
    const bool landscape = size.width > size.height;
    body += "<w:sectPr><w:pgSz w:w=\"" + std::to_string(twips(size.width)) + "\" w:h=\"" +
            std::to_string(twips(size.height)) + "\"" + (landscape ? " w:orient=\"landscape\"" : "") +
            "/><w:pgMar w:top=\"720\" w:right=\"720\" w:bottom=\"720\" w:left=\"720\" w:header=\"0\" "
            "w:footer=\"0\" "
            "w:gutter=\"0\"/></w:sectPr>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
           body + "</w:body></w:document>";
}

// Must cover each part that writeDocument zips: the two .rels files by extension, the other three
// by name. A new part under word/ needs its own Override here and a relationship below.
const char* const ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/word/settings.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
    "</Types>";

const char* const PackageRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// Targets are relative to the folder of document.xml, so styles.xml means word/styles.xml.
const char* const DocumentRelationships =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
    "Target=\"settings.xml\"/></Relationships>";

// The document font: Segoe UI 10.
const char* const Styles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults>"
    "<w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Segoe UI\" w:hAnsi=\"Segoe UI\" w:cs=\"Segoe UI\"/>"
    "<w:sz w:val=\"20\"/></w:rPr></w:rPrDefault>"
    "<w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"240\" "
    "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault>"
    "</w:docDefaults></w:styles>";

std::string base64(const unsigned char* data, std::size_t size) {
    // The encoded length counts the terminating zero, which the resize below cuts off: 64 bytes
    // need 89 characters here and leave 88.
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), data, size, sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
}

// UTF-8 to UTF-16LE bytes.
std::string utf16le(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        // The lead byte gives the sequence length, and the mask keeps its payload bits. For C3 A9,
        // n is 2, C3 & 1F is 3, and (3 << 6) | 29 is E9, written as E9 00. A sequence cut off by
        // the end of the text is taken as single bytes, so nothing is read past the end.
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (n > 1 && i + n <= text.size()) {
            c = b & (0xFF >> (n + 1));
            for (std::size_t k = 1; k < n; ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        } else {
            n = 1;
        }
        i += n;
        auto unit = [&out](char32_t u) {
            out += static_cast<char>(u & 0xFF);
            out += static_cast<char>((u >> 8) & 0xFF);
        };
        // Beyond 16 bits a surrogate pair is needed: 1F600 less 10000 is F600, giving D83D and
        // DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

constexpr std::uint32_t SpinCount = 100000;

}  // namespace

std::string documentProtection(const std::string& password) {
    if (sodium_init() < 0) return {};
    unsigned char salt[16];
    randombytes_buf(salt, sizeof salt);
    unsigned char hash[crypto_hash_sha512_BYTES];
    const std::string input =
        std::string(reinterpret_cast<const char*>(salt), sizeof salt) + utf16le(password);
    crypto_hash_sha512(hash, reinterpret_cast<const unsigned char*>(input.data()), input.size());
    // Each round hashes the previous hash followed by the round number as four little-endian
    // bytes; round 258 appends 02 01 00 00. Word repeats these steps from the salt and spin count
    // in the element, so order, byte order and count must agree with what is written there.
    for (std::uint32_t i = 0; i < SpinCount; ++i) {
        unsigned char round[crypto_hash_sha512_BYTES + 4];
        std::copy(hash, hash + sizeof hash, round);
        for (int k = 0; k < 4; ++k)
            round[sizeof hash + static_cast<std::size_t>(k)] = static_cast<unsigned char>(i >> (8 * k));
        crypto_hash_sha512(hash, round, sizeof round);
    }
    return "<w:documentProtection w:edit=\"readOnly\" w:enforcement=\"1\" w:algorithmName=\"SHA-512\" "
           "w:hashValue=\"" +
           base64(hash, sizeof hash) + "\" w:saltValue=\"" + base64(salt, sizeof salt) + "\" w:spinCount=\"" +
           std::to_string(SpinCount) + "\"/>";
}

namespace {

WriteResult writeDocument(const std::vector<Page>& pages, const PageGrid& grid, const std::string& fileName,
                          const OfficeOptions& options) {
    WriteResult result;
    result.fileName = fileName;

    const std::string settings =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
        (options.editPassword.empty() ? std::string() : documentProtection(options.editPassword)) +
        "</w:settings>";
    // The zip sources below point into these strings without copying them, and libzip reads them
    // in zip_close, so the array has to outlive that call.
    const std::string parts[][2] = {
        {"[Content_Types].xml", ContentTypes},
        {"_rels/.rels", PackageRelationships},
        {"word/_rels/document.xml.rels", DocumentRelationships},
        {"word/document.xml", documentXml(pages, grid)},
        {"word/styles.xml", Styles},
        {"word/settings.xml", settings},
    };

    // libzip writes into a temporary file beside the target and renames it
    // only when the archive is complete, so a failure leaves an existing file as it was.
    int code = 0;
    zip_t* archive = zip_open(fileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        std::string detail = zip_error_strerror(&error);
        zip_error_fini(&error);
        return writeFailure(WriteError::CannotWrite, fileName, detail);
    }
    for (const auto& part : parts) {
        zip_source_t* source = zip_source_buffer(archive, part[1].data(), part[1].size(), 0);
        if (source == nullptr || zip_file_add(archive, part[0].c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes over the source only when it succeeds, so after a failure it is
            // still ours to free. The message is copied before zip_discard, which releases the
            // archive that owns it.
            if (source != nullptr) zip_source_free(source);
            std::string detail = zip_strerror(archive);
            zip_discard(archive);
            return writeFailure(WriteError::CannotWrite, fileName, detail);
        }
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        std::string detail = zip_strerror(archive);
        zip_discard(archive);
        return writeFailure(WriteError::CannotWrite, fileName, detail);
    }
    return result;
}

}  // namespace

WriteResult writeDocx(const PageQueue& queue, const std::string& fileName, const OfficeOptions& options) {
    WriteResult result;
    result.fileName = fileName;
    std::vector<Page> pages;
    PageGrid grid;
    if (!loadPageGrid(queue, pages, grid, result)) return result;
    // The target is the final file, or a temporary one when an open password is set.
    return writeOfficeFile(fileName, options.openPassword, [&](const std::string& target) {
        return writeDocument(pages, grid, target, options);
    });
}

}  // namespace report
