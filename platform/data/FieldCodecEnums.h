#pragma once
// Enum names for template and scene files: an enum that declares its member names
// is read from a file by name ("Middle") or by value (1), and written by name.
//
//   enum class Position { Left, Middle, Right };
//   RUNNER_ENUM_NAMES(Position, Left, Middle, Right);   // same namespace as the enum
//
// For an enum nested in a class, write the macro after the class, in the class's
// namespace: RUNNER_ENUM_NAMES(PatternController::Kind, A, B). The declaration is a
// constexpr function found by argument-dependent lookup; an enum without one is
// read and written by value only.
#include <array>
#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/core/Reflect.h"

namespace engine {

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

namespace enum_detail {
template <class E>
concept HasNames = std::is_enum_v<E> && requires {
    RunnerEnumNames(static_cast<const E*>(nullptr));
};
}  // namespace enum_detail

template <class E>
concept HasEnumNames = enum_detail::HasNames<E>;

// The declared name of value, or empty when it has none.
template <class E>
requires HasEnumNames<E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& entry : RunnerEnumNames(static_cast<const E*>(nullptr)))
        if (entry.value == value) return entry.name;
    return {};
}

template <class E>
requires HasEnumNames<E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : RunnerEnumNames(static_cast<const E*>(nullptr)))
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

}  // namespace engine

#define RUNNER_ENUM_NAME_ONE(member) ::engine::EnumName<RunnerEnum>{#member, RunnerEnum::member},

#define RUNNER_ENUM_NAMES(Type, ...)                                                   \
    [[maybe_unused]] constexpr auto RunnerEnumNames(const Type*) {                     \
        using RunnerEnum = Type;                                                       \
        return std::array{RUNNER_REFLECT_FOR_EACH(RUNNER_ENUM_NAME_ONE, __VA_ARGS__)}; \
    }                                                                                  \
    static_assert(true)
