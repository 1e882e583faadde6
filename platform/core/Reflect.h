#pragma once
// Field reflection: a type lists its fields once, and generic code (the JSON
// record reader and writer, the template and scene loader, debug dumps) visits
// them by name in declaration order.
//
// Two ways to declare the fields:
//
//   struct EquipInfo { int id = 0; std::string name; };
//   RUNNER_REFLECT(EquipInfo, id, name);          // after the type, same namespace
//
//   class Coin : public Component {
//       RUNNER_FIELDS(value, spinSpeed_);         // inside the body; private members welcome
//       int value = 1;
//       float spinSpeed_ = 90.0f;
//   };
//
// RUNNER_REFLECT suits plain records; it needs the fields to be public. RUNNER_FIELDS
// goes anywhere in a class body, whatever the access section, and does not change
// the access of what follows it. A class derived from a reflected class is not
// reflected by inheritance: it declares its own list, and RUNNER_FIELDS_WITH_BASE
// visits the base class's fields first.
//
// A field's name is the member's name; a trailing underscore (the engine's member
// style) is dropped, so `spinSpeed_` is visited as "spinSpeed".
//
// engine::ForEachField(obj, visitor) calls visitor(std::string_view name, member&)
// for every field in order; the member is const when obj is. Everything is inline
// templates: a visit costs what the visitor does and nothing more.
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// The one door through which the generic code reaches a class's generated members,
// so that RUNNER_FIELDS works in private sections.
struct ReflectAccess {
    // True when T itself (not a base class of T) declares its fields inside its body.
    // The test sits in here so that it has the access a friend has.
    template <class T>
    static consteval bool DeclaresMemberFields() {
        if constexpr (requires(const T& obj) { obj.RunnerFieldsOwner(); }) {
            return std::is_same_v<decltype(std::declval<const T&>().RunnerFieldsOwner()), const T*>;
        } else {
            return false;
        }
    }

    template <class Self, class Visitor>
    static constexpr void Visit(Self& self, Visitor& visitor) {
        std::remove_const_t<Self>::RunnerVisitFields(self, visitor);
    }
};

namespace reflect_detail {

// The name a member is visited under: its spelling without a trailing underscore.
consteval std::string_view FieldName(std::string_view spelled) {
    if (spelled.size() > 1 && spelled.back() == '_') spelled.remove_suffix(1);
    return spelled;
}

template <class T>
concept HasMemberFields = ReflectAccess::DeclaresMemberFields<T>();

struct NoVisitor {
    template <class M>
    constexpr void operator()(std::string_view, M&) const {}
};

// Declared after the type: found by argument-dependent lookup, and constrained to
// exactly that type, so a derived class does not pick it up.
template <class T>
concept HasFreeFields = requires(T& obj, NoVisitor& visitor) {
    RunnerVisitFields(obj, visitor);
};

}  // namespace reflect_detail

// True for a type that declares its fields with RUNNER_REFLECT or RUNNER_FIELDS.
template <class T>
concept IsReflected = reflect_detail::HasMemberFields<std::remove_cvref_t<T>> ||
    reflect_detail::HasFreeFields<std::remove_cvref_t<T>>;

// Calls visitor(std::string_view name, member&) for each declared field of obj, in
// declaration order. With a const obj the members are const.
template <class T, class Visitor>
requires IsReflected<T>
constexpr void ForEachField(T& obj, Visitor&& visitor) {
    using Plain = std::remove_const_t<T>;
    if constexpr (reflect_detail::HasMemberFields<Plain>) {
        ReflectAccess::Visit(obj, visitor);
    } else {
        RunnerVisitFields(obj, visitor);
    }
}

}  // namespace engine

// ---- The macros. ----
// A bounded preprocessor loop: RUNNER_REFLECT_EXPAND rescans its argument 256 times,
// which is how many fields one declaration may list.
#define RUNNER_REFLECT_PARENS ()
#define RUNNER_REFLECT_EXPAND(...) \
    RUNNER_REFLECT_EXPAND4(        \
        RUNNER_REFLECT_EXPAND4(RUNNER_REFLECT_EXPAND4(RUNNER_REFLECT_EXPAND4(__VA_ARGS__))))
#define RUNNER_REFLECT_EXPAND4(...) \
    RUNNER_REFLECT_EXPAND3(         \
        RUNNER_REFLECT_EXPAND3(RUNNER_REFLECT_EXPAND3(RUNNER_REFLECT_EXPAND3(__VA_ARGS__))))
#define RUNNER_REFLECT_EXPAND3(...) \
    RUNNER_REFLECT_EXPAND2(         \
        RUNNER_REFLECT_EXPAND2(RUNNER_REFLECT_EXPAND2(RUNNER_REFLECT_EXPAND2(__VA_ARGS__))))
#define RUNNER_REFLECT_EXPAND2(...) \
    RUNNER_REFLECT_EXPAND1(         \
        RUNNER_REFLECT_EXPAND1(RUNNER_REFLECT_EXPAND1(RUNNER_REFLECT_EXPAND1(__VA_ARGS__))))
#define RUNNER_REFLECT_EXPAND1(...) __VA_ARGS__

#define RUNNER_REFLECT_FOR_EACH(macro, ...) \
    __VA_OPT__(RUNNER_REFLECT_EXPAND(RUNNER_REFLECT_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define RUNNER_REFLECT_FOR_EACH_STEP(macro, first, ...) \
    macro(first) __VA_OPT__(RUNNER_REFLECT_FOR_EACH_AGAIN RUNNER_REFLECT_PARENS(macro, __VA_ARGS__))
#define RUNNER_REFLECT_FOR_EACH_AGAIN() RUNNER_REFLECT_FOR_EACH_STEP

#define RUNNER_REFLECT_VISIT_ONE(field) \
    runnerVisitor(std::string_view(::engine::reflect_detail::FieldName(#field)), runnerSelf.field);

// clang-format off
// Inside a class body. Declares the visit and its owner check; ends without a
// semicolon so that the use site supplies one.
#define RUNNER_FIELDS(...)                                                                          \
    friend struct ::engine::ReflectAccess;                                                          \
    template <class RunnerSelf, class RunnerVisitor>                                                \
    static constexpr void RunnerVisitFields(RunnerSelf& runnerSelf, RunnerVisitor& runnerVisitor) { \
        RUNNER_REFLECT_FOR_EACH(RUNNER_REFLECT_VISIT_ONE, __VA_ARGS__)                              \
        (void)runnerSelf;                                                                           \
        (void)runnerVisitor;                                                                        \
    }                                                                                               \
    auto RunnerFieldsOwner() const -> decltype(this)

// Inside a class body: the fields of the reflected base class Base first, then these.
#define RUNNER_FIELDS_WITH_BASE(Base, ...)                                                          \
    friend struct ::engine::ReflectAccess;                                                          \
    template <class RunnerSelf, class RunnerVisitor>                                                \
    static constexpr void RunnerVisitFields(RunnerSelf& runnerSelf, RunnerVisitor& runnerVisitor) { \
        using RunnerBase = std::conditional_t<std::is_const_v<RunnerSelf>, const Base, Base>;       \
        ::engine::ForEachField(static_cast<RunnerBase&>(runnerSelf), runnerVisitor);                \
        RUNNER_REFLECT_FOR_EACH(RUNNER_REFLECT_VISIT_ONE, __VA_ARGS__)                              \
    }                                                                                               \
    auto RunnerFieldsOwner() const -> decltype(this)

// After a type, at namespace scope in the type's own namespace.
#define RUNNER_REFLECT(Type, ...)                                                            \
    template <class RunnerSelf, class RunnerVisitor>                                         \
        requires std::is_same_v<std::remove_const_t<RunnerSelf>, Type>                       \
    constexpr void RunnerVisitFields(RunnerSelf& runnerSelf, RunnerVisitor& runnerVisitor) { \
        RUNNER_REFLECT_FOR_EACH(RUNNER_REFLECT_VISIT_ONE, __VA_ARGS__)                       \
        (void)runnerSelf;                                                                    \
        (void)runnerVisitor;                                                                 \
    }                                                                                        \
    static_assert(true)
// clang-format on
