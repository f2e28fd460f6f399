#pragma once

#include <utility>
#include <variant>

#include "refusal.hpp"

namespace corvane {

// What a function that can fail on its input returns across a module boundary: the value, or
// the Refusal that the API layer would answer with. (GCC 12 has no std::expected.)
template <class T>
class Result {
public:
    Result(T value) : outcome_(std::move(value)) {}            // NOLINT(google-explicit-constructor)
    Result(Refusal refusal) : outcome_(std::move(refusal)) {}  // NOLINT(google-explicit-constructor)

    explicit operator bool() const { return std::holds_alternative<T>(outcome_); }

    T& value() { return std::get<T>(outcome_); }
    const T& value() const { return std::get<T>(outcome_); }
    const Refusal& refusal() const { return std::get<Refusal>(outcome_); }

private:
    std::variant<T, Refusal> outcome_;
};

}  // namespace corvane
