#pragma once
// ComponentRegistry: the component types that template and scene files may name,
// each with its factory and its field access (read, write, copy) generated from
// the type's one field declaration. One per engine (ComponentRegistry::Instance()).
//
// Types are registered by explicit calls at start-up — RegisterEngineComponents
// for the engine's own, the game's list for its own — never by static objects,
// which a static library drops when nothing references them:
//
//   registry.Register<BoxCollider>("BoxCollider");
//
// A registered type is default-constructible; its fields are those of its
// RUNNER_FIELDS list (a type without one has none). Constructors must not reach
// out to the engine: templates construct their components once, as prototypes
// that never wake; a component joins the world in Awake or OnEnable.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/FieldCodec.h"

namespace engine {

class ComponentRegistry {
  public:
    struct Type {
        std::string name;
        std::type_index type;
        std::unique_ptr<Component> (*create)();
        // Reads a file's "fields" object into the component.
        bool (*readFields)(Component& c, const FieldValue& fields, FieldReadContext& ctx);
        // The component's fields in the file form.
        FieldValue (*writeFields)(const Component& c, FieldWriteContext& ctx);
        // Copies src's fields into dst, a component of the same type.
        void (*copyFields)(Component& dst, const Component& src, const CloneMap& map);
        // True when c is of this type or derives from it.
        bool (*isInstance)(const Component& c);
    };

    // The current engine's registry.
    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components are registered");
        static_assert(std::is_default_constructible_v<T>,
                      "a registered component needs a default constructor");
        Type t{std::move(name),
               std::type_index(typeid(T)),
               []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
               [](Component& c, const FieldValue& fields, FieldReadContext& ctx) {
                   if constexpr (IsReflected<T>) {
                       return ReadFields(static_cast<T&>(c), fields, ctx);
                   } else {
                       for (const auto& member : fields.Members()) {
                           FieldReadContext::Scope scope(ctx, member.first);
                           ctx.Fail("unknown field '" + member.first + "' (known: none)");
                       }
                       return fields.Members().empty();
                   }
               },
               [](const Component& c, FieldWriteContext& ctx) {
                   if constexpr (IsReflected<T>)
                       return WriteFields(static_cast<const T&>(c), ctx);
                   else
                       return FieldValue::MakeObject();
               },
               [](Component& dst, const Component& src, const CloneMap& map) {
                   if constexpr (IsReflected<T>)
                       CopyFields(static_cast<T&>(dst), static_cast<const T&>(src), map);
               },
               [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }};
        Add(std::move(t));
    }

    const Type* Find(std::string_view name) const;
    const Type* Find(std::type_index type) const;
    // The registered type of c's dynamic type, or null.
    const Type* TypeOf(const Component& c) const { return Find(std::type_index(typeid(c))); }
    size_t Size() const { return types_.size(); }
    // The registered names, sorted and joined with ", " (for messages).
    std::string KnownNames() const;

  private:
    void Add(Type type);

    std::vector<std::unique_ptr<Type>> types_;
    std::unordered_map<std::string_view, const Type*> byName_;
    std::unordered_map<std::type_index, const Type*> byType_;
};

}  // namespace engine
