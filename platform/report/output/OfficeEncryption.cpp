/*
 * Encrypts a finished Office package with a password in the agile scheme and stores it as a
 * compound file. writeOfficeFile has the plain package written to a private temporary folder,
 * reads it back, passes it to encryptOfficePackage and writes the result to the real target. The
 * package is encrypted with a random key, and the password encrypts that key, so the password hash
 * is computed once per file. The helpers signal trouble by throwing Failure, which
 * encryptOfficePackage turns into an error text.
 */
#include "platform/report/output/OfficeEncryption.h"

#include <gsf/gsf-infile.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <QString>

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace report {

namespace {

using Bytes = std::vector<unsigned char>;

// Also written to the EncryptionInfo XML, from which a reader learns how many rounds to repeat.
constexpr int SpinCount = 100000;
constexpr std::size_t KeyBytes = 32;    // AES-256
constexpr std::size_t BlockBytes = 16;  // AES block, also the IV length
constexpr std::size_t SaltBytes = 16;
constexpr std::size_t HashBytes = 64;  // SHA-512
constexpr std::size_t SegmentBytes = 4096;

// The block keys the format fixes for each value derived from the password
// or from the package key.
constexpr std::array<unsigned char, 8> VerifierInputBlock = {0xfe, 0xa7, 0xd2, 0x76, 0x3b, 0x4b, 0x9e, 0x79};
constexpr std::array<unsigned char, 8> VerifierHashBlock = {0xd7, 0xaa, 0x0f, 0x6d, 0x30, 0x61, 0x34, 0x4e};
constexpr std::array<unsigned char, 8> KeyValueBlock = {0x14, 0x6e, 0x0b, 0xe7, 0xab, 0xac, 0xd0, 0xd6};
constexpr std::array<unsigned char, 8> HmacKeyBlock = {0x5f, 0xb2, 0xad, 0x01, 0x0c, 0xb9, 0xe1, 0xf6};
constexpr std::array<unsigned char, 8> HmacValueBlock = {0xa0, 0x67, 0x7f, 0x02, 0xb2, 0x2c, 0x84, 0x33};

// Wipes what it holds when it goes, so no key or password copy outlives the call.
struct Secret {
    Bytes bytes;
    ~Secret() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

// Thrown by the helpers here and caught in encryptOfficePackage, so it does not leave this code.
struct Failure {
    std::string what;
};

void append(Bytes& to, const unsigned char* data, std::size_t size) {
    to.insert(to.end(), data, data + size);
}
void append(Bytes& to, const Bytes& data) {
    append(to, data.data(), data.size());
}
template <std::size_t N>
void append(Bytes& to, const std::array<unsigned char, N>& data) {
    append(to, data.data(), N);
}
// Lowest byte first, whatever the machine's byte order: 0x40 becomes 40 00 00 00.
void appendU32(Bytes& to, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) to.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

Bytes randomBytes(std::size_t size) {
    Bytes bytes(size);
    if (RAND_bytes(bytes.data(), static_cast<int>(size)) != 1) throw Failure{"no random bytes"};
    return bytes;
}

Bytes sha512(const Bytes& data) {
    Bytes hash(HashBytes);
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), hash.data(), &size, EVP_sha512(), nullptr) != 1)
        throw Failure{"SHA-512 failed"};
    return hash;
}

// AES-256-CBC over data padded with zeros to whole blocks.
Bytes encrypt(const Bytes& key, const Bytes& iv, Bytes data) {
    // Rounds up to whole blocks: 20 bytes become 32, while 32 stay 32. The zeros cannot be told
    // from data afterwards, so a caller with data of arbitrary length must store the length
    // elsewhere, as the package does.
    data.resize((data.size() + BlockBytes - 1) / BlockBytes * BlockBytes, 0);
    Bytes out(data.size() + BlockBytes);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    int written = 0, last = 0;
    // OpenSSL's own padding is switched off because the data already fills whole blocks; left on,
    // it would add another block and the sizes would no longer fit the format.
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written, data.data(), static_cast<int>(data.size())) !=
            1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &last) != 1)
        throw Failure{"AES encryption failed"};
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// An IV from the key data's salt and a block key (or a segment number):
// the first block of their hash.
Bytes ivFrom(const Bytes& salt, const Bytes& block) {
    Bytes input = salt;
    append(input, block);
    Bytes hash = sha512(input);
    hash.resize(BlockBytes);
    return hash;
}

// The password's hash after the spin count: H0 = SHA512(salt + password),
// Hn = SHA512(n - 1 as 32 bits + Hn-1).
Bytes passwordHash(const Bytes& salt, const Bytes& passwordUtf16) {
    Bytes input = salt;
    append(input, passwordUtf16);
    Bytes hash = sha512(input);
    // The input holds a copy of the password, so it is wiped as soon as it has been hashed.
    OPENSSL_cleanse(input.data(), input.size());
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context) throw Failure{"SHA-512 failed"};
    unsigned char round[4];
    // The round number goes in before the previous hash, the reverse of the order in
    // documentProtection. The hash buffer is both input and output, which works because the digest
    // has taken it in before the final call overwrites it.
    for (std::uint32_t i = 0; i < SpinCount; ++i) {
        for (int b = 0; b < 4; ++b) round[b] = static_cast<unsigned char>(i >> (8 * b));
        unsigned int size = 0;
        if (EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) != 1 ||
            EVP_DigestUpdate(context.get(), round, 4) != 1 ||
            EVP_DigestUpdate(context.get(), hash.data(), hash.size()) != 1 ||
            EVP_DigestFinal_ex(context.get(), hash.data(), &size) != 1)
            throw Failure{"SHA-512 failed"};
    }
    return hash;
}

template <std::size_t N>
Bytes derivedKey(const Bytes& hash, const std::array<unsigned char, N>& block) {
    // One slow password hash serves several keys: a different block key appended each time gives
    // an unrelated result, without another run of the spin loop. The 64-byte hash is cut to the 32
    // bytes AES-256 takes.
    Bytes input = hash;
    append(input, block);
    Bytes key = sha512(input);
    OPENSSL_cleanse(input.data(), input.size());
    key.resize(KeyBytes);
    return key;
}

std::string base64(const Bytes& data) {
    // The extra byte is for the terminating zero EVP_EncodeBlock writes but leaves out of its
    // count: 16 bytes need 25 here and come back as 24.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                     static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(size));
    return out;
}

// The length-prefixed UTF-16LE strings of the data-space streams, padded to four bytes.
void appendUnicode(Bytes& to, const char16_t* text) {
    // The length prefix counts bytes, not characters, and leaves out the padding. Padding goes by
    // the size of the whole buffer, so the buffer must be laid out from the start of its
    // structure. In dataSpaceDefinition the 25 characters follow 8 bytes: 8 + 4 + 50 is 62, so two
    // zeros are added.
    Bytes chars;
    for (const char16_t* c = text; *c; ++c) {
        chars.push_back(static_cast<unsigned char>(*c & 0xff));
        chars.push_back(static_cast<unsigned char>(*c >> 8));
    }
    appendU32(to, static_cast<std::uint32_t>(chars.size()));
    append(to, chars);
    while (to.size() % 4) to.push_back(0);
}

void appendVersion(Bytes& to) {
    for (int i = 0; i < 3; ++i) {  // reader, updater, writer: 1.0
        to.push_back(1), to.push_back(0);
        to.push_back(0), to.push_back(0);
    }
}

// Unused path places after the name are null; a stream three folders deep fills all four.
struct Stream {
    const char* path[4];  // folders and the stream's name
    Bytes data;
};

Bytes dataSpaceVersion() {
    Bytes b;
    appendUnicode(b, u"Microsoft.Container.DataSpaces");
    appendVersion(b);
    return b;
}

Bytes dataSpaceMap() {
    Bytes entry;
    appendU32(entry, 1);  // one reference component
    appendU32(entry, 0);  // a stream
    appendUnicode(entry, u"EncryptedPackage");
    appendUnicode(entry, u"StrongEncryptionDataSpace");
    Bytes b;
    appendU32(b, 8);  // header length
    appendU32(b, 1);  // one entry
    // The entry's length includes this four-byte field itself, hence the 4: the entry built above
    // has 100 bytes, so 104 is written.
    appendU32(b, static_cast<std::uint32_t>(entry.size() + 4));
    append(b, entry);
    return b;
}

Bytes dataSpaceDefinition() {
    Bytes b;
    appendU32(b, 8);
    appendU32(b, 1);
    appendUnicode(b, u"StrongEncryptionTransform");
    return b;
}

Bytes transformInfo() {
    // Built apart because its size goes into the field ahead of it: 4 + 76 bytes of text make 80,
    // so the header length is 88.
    Bytes id;
    appendUnicode(id, u"{FF9A3F03-56EF-4613-BDD5-5A41C1D07246}");
    Bytes b;
    appendU32(b, static_cast<std::uint32_t>(8 + id.size()));  // the header up to the transform's name
    appendU32(b, 1);                                          // a transform of the package
    append(b, id);
    appendUnicode(b, u"Microsoft.Container.EncryptionTransform");
    appendVersion(b);
    appendU32(b, 0);  // no encryption name
    appendU32(b, 0);  // block size
    appendU32(b, 0);  // cipher mode
    appendU32(b, 4);  // reserved
    return b;
}

// Used for both the package key data and the password's key encryptor, which differ in their salt.
// The sizes are spelled out as text, so they must be changed together with the constants above.
std::string cipherAttributes(const Bytes& salt) {
    return "saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" "
           "cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"SHA512\" saltValue=\"" +
           base64(salt) + "\"";
}

// Writes the streams into a compound file in memory.
std::string compoundFile(const std::vector<Stream>& streams) {
    // A static initialiser runs once, even when several threads arrive together, so libgsf is set
    // up before its first use and not again.
    static const bool initialised = (gsf_init(), true);
    (void)initialised;
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(memory);
    if (root == nullptr) {
        g_object_unref(memory);
        throw Failure{"the compound file could not be made"};
    }
    bool ok = true;
    std::vector<std::pair<std::string, GsfOutfile*>> folders;  // open folders by path
    // Returns the folder for the first depth parts of the path, creating what is missing and
    // reusing what is already open. Without the lookup, Version and DataSpaceMap would each get a
    // DataSpaces folder of their own.
    auto folderFor = [&](const Stream& stream, int depth) {
        GsfOutfile* parent = root;
        std::string path;
        for (int i = 0; i < depth; ++i) {
            path += std::string("/") + stream.path[i];
            GsfOutfile* found = nullptr;
            for (auto& [name, folder] : folders)
                if (name == path) found = folder;
            if (found == nullptr) {
                found = GSF_OUTFILE(gsf_outfile_new_child(parent, stream.path[i], TRUE));
                folders.emplace_back(path, found);
            }
            parent = found;
        }
        return parent;
    };
    for (const Stream& stream : streams) {
        // Ends on the last non-null place, which is the stream's name; the places before it are
        // folders. EncryptionInfo gives 0 and goes straight into the root.
        int depth = 0;
        while (depth + 1 < 4 && stream.path[depth + 1] != nullptr) ++depth;
        GsfOutfile* folder = folderFor(stream, depth);
        GsfOutput* child = gsf_outfile_new_child(folder, stream.path[depth], FALSE);
        // After a failure nothing more is written, but children are still closed and released, so
        // the cleanup is the same on both paths.
        ok = ok && child != nullptr && gsf_output_write(child, stream.data.size(), stream.data.data());
        if (child != nullptr) {
            ok = gsf_output_close(child) && ok;
            g_object_unref(child);
        }
    }
    // Folders were added parent first, so going backwards closes the inner ones before those that
    // contain them, and the root last of all.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        ok = gsf_output_close(GSF_OUTPUT(it->second)) && ok;
        g_object_unref(it->second);
    }
    ok = gsf_output_close(GSF_OUTPUT(root)) && ok;
    g_object_unref(root);
    std::string bytes;
    if (ok) {
        // The bytes belong to the memory output, so they are copied before it is released.
        const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory));
        bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(gsf_output_size(memory)));
    }
    g_object_unref(memory);  // closed with the compound file
    if (!ok) throw Failure{"the compound file could not be written"};
    return bytes;
}

}  // namespace

std::optional<std::string> encryptOfficePackage(std::string_view package, std::string_view password,
                                                std::string& error) {
    try {
        Secret utf16;
        {
            const std::u16string text =
                QString::fromUtf8(password.data(), static_cast<qsizetype>(password.size())).toStdU16String();
            for (char16_t c : text) {
                utf16.bytes.push_back(static_cast<unsigned char>(c & 0xff));
                utf16.bytes.push_back(static_cast<unsigned char>(c >> 8));
            }
        }
        const Bytes keySalt = randomBytes(SaltBytes);       // the package's key data
        const Bytes passwordSalt = randomBytes(SaltBytes);  // the password's key encryptor
        Secret packageKey{randomBytes(KeyBytes)};

        // The package: its length, then 4096-byte segments, each with its own IV.
        Bytes encrypted;
        // The true length goes in front, unencrypted, as eight little-endian bytes, because zero
        // padding hides where the last segment ends. A reader cuts the decrypted data to this
        // length.
        appendU32(encrypted, static_cast<std::uint32_t>(package.size() & 0xffffffffu));
        appendU32(encrypted, static_cast<std::uint32_t>(static_cast<std::uint64_t>(package.size()) >> 32));
        // For a package of 5000 bytes the segments hold 4096 and 904 bytes; the second is padded
        // to 912, so the stream has 8 + 4096 + 912 = 5016 bytes. Other segments need no padding,
        // as 4096 is a multiple of the block size. The segment number goes into the IV, so equal
        // segments encrypt differently.
        for (std::size_t at = 0, segment = 0; at < package.size(); at += SegmentBytes, ++segment) {
            const std::size_t size = std::min(SegmentBytes, package.size() - at);
            Bytes number;
            appendU32(number, static_cast<std::uint32_t>(segment));
            const Bytes plain(reinterpret_cast<const unsigned char*>(package.data()) + at,
                              reinterpret_cast<const unsigned char*>(package.data()) + at + size);
            append(encrypted, encrypt(packageKey.bytes, ivFrom(keySalt, number), plain));
        }

        // Integrity: an HMAC over the encrypted stream, its key and value stored encrypted.
        const Bytes hmacKey = randomBytes(HashBytes);
        Bytes hmac(HashBytes);
        unsigned int hmacSize = 0;
        // Runs after the last segment is appended, since it has to cover the complete stream, the
        // length in front included.
        if (HMAC(EVP_sha512(), hmacKey.data(), static_cast<int>(hmacKey.size()), encrypted.data(),
                 encrypted.size(), hmac.data(), &hmacSize) == nullptr)
            throw Failure{"HMAC failed"};
        const Bytes hmacKeyBlock(HmacKeyBlock.begin(), HmacKeyBlock.end());
        const Bytes hmacValueBlock(HmacValueBlock.begin(), HmacValueBlock.end());
        const Bytes encryptedHmacKey = encrypt(packageKey.bytes, ivFrom(keySalt, hmacKeyBlock), hmacKey);
        const Bytes encryptedHmacValue = encrypt(packageKey.bytes, ivFrom(keySalt, hmacValueBlock), hmac);

        // The password's verifier and the package key, encrypted with keys from the password.
        Secret hash{passwordHash(passwordSalt, utf16.bytes)};
        // Lets a reader check a password: it decrypts this random input and its hash with the two
        // derived keys and sees whether they match. These three values use the password's salt
        // directly as IV, not one from ivFrom.
        const Bytes verifierInput = randomBytes(SaltBytes);
        Secret inputKey{derivedKey(hash.bytes, VerifierInputBlock)};
        Secret hashKey{derivedKey(hash.bytes, VerifierHashBlock)};
        Secret valueKey{derivedKey(hash.bytes, KeyValueBlock)};
        const Bytes encryptedVerifierInput = encrypt(inputKey.bytes, passwordSalt, verifierInput);
        const Bytes encryptedVerifierHash = encrypt(hashKey.bytes, passwordSalt, sha512(verifierInput));
        const Bytes encryptedKeyValue = encrypt(valueKey.bytes, passwordSalt, packageKey.bytes);

        const std::string xml =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
            "<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
            "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\" "
            "xmlns:c=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\">"
            "<keyData " +
            cipherAttributes(keySalt) +
            "/>"
            "<dataIntegrity encryptedHmacKey=\"" +
            base64(encryptedHmacKey) + "\" encryptedHmacValue=\"" + base64(encryptedHmacValue) +
            "\"/>"
            "<keyEncryptors><keyEncryptor "
            "uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
            "<p:encryptedKey spinCount=\"" +
            std::to_string(SpinCount) + "\" " + cipherAttributes(passwordSalt) +
            " encryptedVerifierHashInput=\"" + base64(encryptedVerifierInput) +
            "\" encryptedVerifierHashValue=\"" + base64(encryptedVerifierHash) + "\" encryptedKeyValue=\"" +
            base64(encryptedKeyValue) + "\"/></keyEncryptor></keyEncryptors></encryption>";
        // Two 16-bit numbers, followed by the flags the agile form requires and then the XML as
        // plain bytes.
        Bytes info = {4, 0, 4, 0};  // version 4.4: agile
        appendU32(info, 0x40);
        append(info, reinterpret_cast<const unsigned char*>(xml.data()), xml.size());

        // The literal is split because a hex escape takes in all the hex digits that follow:
        // joined up, the D and a of DataSpaces would become part of the escape.
        const char* const dataSpaces =
            "\x06"
            "DataSpaces";
        return compoundFile({
            {{dataSpaces, "Version", nullptr, nullptr}, dataSpaceVersion()},
            {{dataSpaces, "DataSpaceMap", nullptr, nullptr}, dataSpaceMap()},
            {{dataSpaces, "DataSpaceInfo", "StrongEncryptionDataSpace", nullptr}, dataSpaceDefinition()},
            {{dataSpaces, "TransformInfo", "StrongEncryptionTransform",
              "\x06"
              "Primary"},
             transformInfo()},
            {{"EncryptionInfo", nullptr, nullptr, nullptr}, info},
            {{"EncryptedPackage", nullptr, nullptr, nullptr}, encrypted},
        });
    } catch (const Failure& failure) {
        error = failure.what;
        return std::nullopt;
    }
}

WriteResult writeOfficeFile(const std::string& fileName, std::string_view openPassword,
                            const std::function<WriteResult(const std::string& target)>& writePlain) {
    // Without a password the writer works straight on the target, with no temporary copy.
    if (openPassword.empty()) return writePlain(fileName);
    namespace fs = std::filesystem;
    std::error_code ignored;
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // folder name afterwards.
    std::string folderName = (fs::temp_directory_path(ignored) / "kovantra-office-XXXXXX").string();
    if (::mkdtemp(folderName.data()) == nullptr)
        return writeFailure(WriteError::CannotWrite, fileName, "no temporary folder");
    const fs::path folder = folderName;  // made readable by us alone
    const std::string plainName = (folder / fs::path(fileName).filename()).string();
    WriteResult result = writePlain(plainName);
    std::string package;
    if (result.ok()) {
        std::ifstream in(plainName, std::ios::binary);
        package.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that could not be opened sets the fail bit without the end-of-file bit, and that
        // is what this catches.
        if (!in.good() && !in.eof())
            result = writeFailure(WriteError::CannotWrite, fileName, "the package could not be read back");
    }
    // Comes before the result is looked at, so the unencrypted package is deleted after a failure
    // as well.
    fs::remove_all(folder, ignored);
    if (!result.ok()) {
        // The writer was given the temporary path, so the name the caller asked for is put back.
        result.fileName = fileName;
        return result;
    }
    std::string error;
    const std::optional<std::string> encrypted = encryptOfficePackage(package, openPassword, error);
    // The plain package is wiped whether or not the encryption succeeded.
    OPENSSL_cleanse(package.data(), package.size());
    if (!encrypted) return writeFailure(WriteError::CannotWrite, fileName, error);
    return writeFileBytes(fileName, encrypted->data(), encrypted->size());
}

}  // namespace report
