// Use variables: the variable a control shows and edits, bound by reference.
//
// A binding reads and writes its variable as plain value text (a text field
// clipped, a number in plain digits, a date as its day number); the control's
// picture turns that into what the screen shows (see Picture.h). A binding
// refuses text that is not a value of its type (a letter for a number) and
// leaves the variable unchanged then.
#pragma once

#include <charconv>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/Decimal.h"
#include "platform/runtime/Text.h"

namespace classlib {

template <class T>
concept FieldTextLike = requires(T& v, const T& c, std::string_view s) {
    { c.clipped() } -> std::convertible_to<std::string>;
    v.assign(s);
};

template <class T>
concept DecimalLike = !std::is_arithmetic_v<T> && requires(T& v, const T& c) {
    rt::Decimal(c);
    v = rt::Decimal();
};

class UseBinding {
public:
    UseBinding() = default;

    bool bound() const { return static_cast<bool>(get_); }
    bool numeric() const { return numeric_; }
    // The variable as plain value text ("" when unbound).
    std::string get() const { return get_ ? get_() : std::string(); }
    // Stores plain value text; false (variable unchanged) when it does not fit the type.
    bool set(std::string_view text) const { return set_ ? set_(text) : false; }
    // Same variable (two controls on one variable, e.g. check boxes with values 1 and 2).
    const void* address() const { return address_; }

    template <FieldTextLike T>
    static UseBinding of(T& var) {
        return UseBinding(
            &var, false, [&var] { return std::string(var.clipped()); },
            [&var](std::string_view text) {
                var.assign(text);
                return true;
            });
    }
    static UseBinding of(std::string& var) {
        return UseBinding(
            &var, false, [&var] { return rt::clip(var); },
            [&var](std::string_view text) {
                var = std::string(text);
                return true;
            });
    }
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    static UseBinding of(T& var) {
        return UseBinding(
            &var, true, [&var] { return std::to_string(var); },
            [&var](std::string_view text) {
                const std::string t = rt::trim(text);
                if (t.empty()) {
                    var = 0;
                    return true;
                }
                rt::Decimal value;
                if (!rt::Decimal::parse(t, value)) return false;
                var = static_cast<T>(value.toInt64());
                return true;
            });
    }
    template <class T>
        requires std::is_floating_point_v<T>
    static UseBinding of(T& var) {
        return UseBinding(
            &var, true, [&var] { return rt::Decimal(static_cast<double>(var)).toString(); },
            [&var](std::string_view text) {
                const std::string t = rt::trim(text);
                rt::Decimal value;
                if (!t.empty() && !rt::Decimal::parse(t, value)) return false;
                var = static_cast<T>(value.toDouble());
                return true;
            });
    }
    template <DecimalLike T>
    static UseBinding of(T& var) {
        return UseBinding(
            &var, true, [&var] { return rt::Decimal(var).toString(); },
            [&var](std::string_view text) {
                const std::string t = rt::trim(text);
                rt::Decimal value;
                if (!t.empty() && !rt::Decimal::parse(t, value)) return false;
                var = value;
                return true;
            });
    }
    // A computed or otherwise special variable.
    static UseBinding custom(std::function<std::string()> get, std::function<bool(std::string_view)> set,
                             bool numeric = false, const void* address = nullptr) {
        return UseBinding(address, numeric, std::move(get), std::move(set));
    }

private:
    UseBinding(const void* address, bool numeric, std::function<std::string()> get,
               std::function<bool(std::string_view)> set)
        : address_(address), numeric_(numeric), get_(std::move(get)), set_(std::move(set)) {}

    const void* address_ = nullptr;
    bool numeric_ = false;
    std::function<std::string()> get_;
    std::function<bool(std::string_view)> set_;
};

}  // namespace classlib
