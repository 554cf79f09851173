// Fixed-width text fields as they sit in records: STRING(n), CSTRING(n) and
// PSTRING(n). Each type is exactly n bytes, standard-layout and trivially
// copyable, so it can be a member of a packed record struct whose byte image
// is the stored record. Text is single-byte Windows-1252.
//
// STRING(n)  blank padded to n; assigning a longer text cuts it, a shorter one pads.
// CSTRING(n) text ended by a NUL within n bytes, so it holds at most n-1 characters;
//            the bytes after the NUL are kept zero so equal values have equal images.
// PSTRING(n) a length byte followed by at most n-1 characters (and at most 255).
//
// All three compare as texts do everywhere in the system: byte (code) order with
// trailing blanks not significant ("AB" == "AB  ").
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Text.h"

namespace rt {

template <std::size_t N>
struct FixedString {
    static_assert(N >= 1, "STRING needs at least one byte");
    static constexpr std::size_t width = N;

    char bytes[N];

    FixedString() noexcept { std::memset(bytes, ' ', N); }
    FixedString(std::string_view text) noexcept { assign(text); }
    FixedString(const char* text) noexcept { assign(std::string_view(text)); }
    FixedString(const std::string& text) noexcept { assign(std::string_view(text)); }
    template <std::size_t M>
    FixedString(const FixedString<M>& other) noexcept {
        assign(other.view());
    }
    FixedString(const FixedString&) noexcept = default;
    FixedString& operator=(const FixedString&) noexcept = default;

    FixedString& operator=(std::string_view text) noexcept {
        assign(text);
        return *this;
    }
    FixedString& operator=(const char* text) noexcept {
        assign(std::string_view(text));
        return *this;
    }
    FixedString& operator=(const std::string& text) noexcept {
        assign(std::string_view(text));
        return *this;
    }
    template <std::size_t M>
    FixedString& operator=(const FixedString<M>& other) noexcept {
        assign(other.view());
        return *this;
    }

    // Longer text is cut at N, shorter text is padded with blanks.
    void assign(std::string_view text) noexcept {
        const std::size_t n = std::min(N, text.size());
        if (n) std::memmove(bytes, text.data(), n);
        std::memset(bytes + n, ' ', N - n);
    }
    void clear() noexcept { std::memset(bytes, ' ', N); }

    // The full field with its padding (what concatenation of an unclipped field gives).
    std::string_view view() const noexcept { return {bytes, N}; }
    std::string str() const { return std::string(bytes, N); }
    // The text without trailing blanks.
    std::string_view clippedView() const noexcept { return clipView(view()); }
    std::string clipped() const { return std::string(clippedView()); }
    bool blank() const noexcept { return clippedView().empty(); }

    static constexpr std::size_t size() noexcept { return N; }
    char& operator[](std::size_t i) noexcept { return bytes[i]; }
    char operator[](std::size_t i) const noexcept { return bytes[i]; }

    operator std::string_view() const noexcept { return view(); }
};

template <std::size_t N>
struct CString {
    static_assert(N >= 1, "CSTRING needs room for its NUL");
    static constexpr std::size_t width = N;
    static constexpr std::size_t capacity = N - 1;

    char bytes[N];

    CString() noexcept { std::memset(bytes, 0, N); }
    CString(std::string_view text) noexcept { assign(text); }
    CString(const char* text) noexcept { assign(std::string_view(text)); }
    CString(const std::string& text) noexcept { assign(std::string_view(text)); }
    CString(const CString&) noexcept = default;
    CString& operator=(const CString&) noexcept = default;

    CString& operator=(std::string_view text) noexcept {
        assign(text);
        return *this;
    }
    CString& operator=(const char* text) noexcept {
        assign(std::string_view(text));
        return *this;
    }
    CString& operator=(const std::string& text) noexcept {
        assign(std::string_view(text));
        return *this;
    }

    // Text longer than N-1 is cut; a NUL inside the text ends it.
    void assign(std::string_view text) noexcept {
        std::size_t n = std::min(capacity, text.size());
        if (const void* nul = n ? std::memchr(text.data(), '\0', n) : nullptr)
            n = static_cast<std::size_t>(static_cast<const char*>(nul) - text.data());
        if (n) std::memmove(bytes, text.data(), n);
        std::memset(bytes + n, 0, N - n);
    }
    void clear() noexcept { std::memset(bytes, 0, N); }

    // The text up to its NUL (a corrupt image without one yields all N bytes).
    std::string_view view() const noexcept {
        const void* nul = std::memchr(bytes, '\0', N);
        return {bytes, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : N};
    }
    std::string str() const { return std::string(view()); }
    std::string_view clippedView() const noexcept { return clipView(view()); }
    std::string clipped() const { return std::string(clippedView()); }
    bool blank() const noexcept { return clippedView().empty(); }
    const char* c_str() const noexcept { return bytes; }  // NUL-terminated when assigned through this type

    static constexpr std::size_t size() noexcept { return N; }

    operator std::string_view() const noexcept { return view(); }
};

template <std::size_t N>
struct PString {
    static_assert(N >= 2 && N <= 256, "PSTRING is a length byte and 1 to 255 characters");
    static constexpr std::size_t width = N;
    static constexpr std::size_t capacity = N - 1;

    std::uint8_t length;
    char bytes[N - 1];

    PString() noexcept { clear(); }
    PString(std::string_view text) noexcept { assign(text); }
    PString(const char* text) noexcept { assign(std::string_view(text)); }
    PString(const std::string& text) noexcept { assign(std::string_view(text)); }
    PString(const PString&) noexcept = default;
    PString& operator=(const PString&) noexcept = default;

    PString& operator=(std::string_view text) noexcept {
        assign(text);
        return *this;
    }
    PString& operator=(const char* text) noexcept {
        assign(std::string_view(text));
        return *this;
    }
    PString& operator=(const std::string& text) noexcept {
        assign(std::string_view(text));
        return *this;
    }

    void assign(std::string_view text) noexcept {
        const std::size_t n = std::min(capacity, text.size());
        length = static_cast<std::uint8_t>(n);
        if (n) std::memmove(bytes, text.data(), n);
        std::memset(bytes + n, 0, capacity - n);
    }
    void clear() noexcept {
        length = 0;
        std::memset(bytes, 0, capacity);
    }

    // A length byte beyond the field (a corrupt image) is held to the field.
    std::string_view view() const noexcept { return {bytes, std::min<std::size_t>(length, capacity)}; }
    std::string str() const { return std::string(view()); }
    std::string_view clippedView() const noexcept { return clipView(view()); }
    std::string clipped() const { return std::string(clippedView()); }
    bool blank() const noexcept { return clippedView().empty(); }

    static constexpr std::size_t size() noexcept { return N; }

    operator std::string_view() const noexcept { return view(); }
};

template <class T>
struct IsFieldText : std::false_type {};
template <std::size_t N>
struct IsFieldText<FixedString<N>> : std::true_type {};
template <std::size_t N>
struct IsFieldText<CString<N>> : std::true_type {};
template <std::size_t N>
struct IsFieldText<PString<N>> : std::true_type {};

template <class T>
concept FieldText = IsFieldText<std::remove_cvref_t<T>>::value;

// Comparison of a text field with another field or any text, trailing blanks ignored.
template <FieldText A, FieldText B>
bool operator==(const A& a, const B& b) noexcept {
    return compareText(a.view(), b.view()) == 0;
}
template <FieldText A, FieldText B>
std::strong_ordering operator<=>(const A& a, const B& b) noexcept {
    return compareText(a.view(), b.view()) <=> 0;
}
template <FieldText A>
bool operator==(const A& a, std::string_view b) noexcept {
    return compareText(a.view(), b) == 0;
}
template <FieldText A>
std::strong_ordering operator<=>(const A& a, std::string_view b) noexcept {
    return compareText(a.view(), b) <=> 0;
}
template <FieldText A>
bool operator==(const A& a, const char* b) noexcept {
    return compareText(a.view(), std::string_view(b)) == 0;
}
template <FieldText A>
std::strong_ordering operator<=>(const A& a, const char* b) noexcept {
    return compareText(a.view(), std::string_view(b)) <=> 0;
}

}  // namespace rt
