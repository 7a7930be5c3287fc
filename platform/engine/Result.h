#pragma once
// Result<T>: the value of an operation that can fail at run time for reasons outside the
// program (a file, the network, bad outside data). The error is one plain line that names the
// place, the input and the reason: "LoadChart: 'x.mid': track 2 truncated at byte 811".
// C++20 has no std::expected; this is the one small type that stands in for it.

#include <fmt/format.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace hr {

struct Error {
    std::string message;
};

// Builds an Error with the log's formatting: return MakeError("Files::Read: '{}': {}", path, why);
template <class... Args> [[nodiscard]] Error MakeError(fmt::format_string<Args...> f, Args&&... args) {
    return Error{fmt::format(f, std::forward<Args>(args)...)};
}

template <class T> class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool Ok() const { return data_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & { return std::get<0>(data_); }
    const T& Value() const& { return std::get<0>(data_); }
    T&& Value() && { return std::get<0>(std::move(data_)); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }
    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }

    // The value, or `fallback` when this holds an error.
    T ValueOr(T fallback) const& { return Ok() ? Value() : std::move(fallback); }

    // The error's message; empty when this holds a value.
    const std::string& ErrorMessage() const {
        static const std::string kNone;   // immutable
        return Ok() ? kNone : std::get<1>(data_).message;
    }
    const hr::Error& GetError() const { return std::get<1>(data_); }

private:
    std::variant<T, hr::Error> data_;
};

// An operation with nothing to return but success or a reason.
template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Error error) : error_(std::move(error)) {}

    bool Ok() const { return !error_.has_value(); }
    explicit operator bool() const { return Ok(); }
    const std::string& ErrorMessage() const {
        static const std::string kNone;   // immutable
        return error_ ? error_->message : kNone;
    }
    const hr::Error& GetError() const { return *error_; }

private:
    std::optional<hr::Error> error_;
};

using Status = Result<void>;

} // namespace hr
