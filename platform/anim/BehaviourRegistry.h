#pragma once
// BehaviourRegistry: the state behaviour types a controller file may name, by
// their registered name. The game registers its behaviours once at start-up:
//
//     BehaviourRegistry::Register<PlayerRun>("PlayerRun");
//
// Each Animator then makes its own instances when it binds a controller, and sets
// the fields the file gives ({"type": "PlayerRun", "starterSpeed": 8}) on the
// fields the type declares with RUNNER_FIELDS: numbers go to arithmetic and enum
// fields (whole numbers only for integers and enums), true/false to bool fields,
// strings to std::string fields. An unknown field or a value of the wrong kind
// is logged and skipped, the other fields still apply.
//
// The registry is process-wide: it maps names to code, which is the same for
// every engine context, so tests and the server's verifier need not repeat it.
// Main thread only. Registering a name again replaces the earlier type.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/anim/BehaviourDesc.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/core/Reflect.h"

namespace engine {

class BehaviourRegistry {
  public:
    using Factory = std::unique_ptr<StateMachineBehaviour> (*)(const BehaviourDesc&, std::string_view);

    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>,
                      "a state behaviour derives from StateMachineBehaviour");
        Add(std::move(name), &Make<T>);
    }
    static bool IsRegistered(std::string_view name);
    static void Unregister(std::string_view name);

    // A new instance for `desc`, fields set; null (logged) when the type is not
    // registered. `where` names the state or machine in messages.
    static std::unique_ptr<StateMachineBehaviour> Create(const BehaviourDesc& desc, std::string_view where);

  private:
    static void Add(std::string name, Factory factory);
    static void ReportField(const BehaviourDesc& desc, const BehaviourField& field, std::string_view where,
                            bool known);

    template <class M>
    static bool Assign(M& member, const BehaviourFieldValue& v) {
        using Kind = BehaviourFieldValue::Kind;
        if constexpr (std::is_const_v<M>) {
            return false;
        } else if constexpr (std::is_same_v<M, bool>) {
            if (v.kind != Kind::Bool) return false;
            member = v.boolean;
            return true;
        } else if constexpr (std::is_enum_v<M>) {
            std::underlying_type_t<M> raw{};
            if (!Assign(raw, v)) return false;
            member = static_cast<M>(raw);
            return true;
        } else if constexpr (std::is_integral_v<M>) {
            if (v.kind != Kind::Number || v.number != std::floor(v.number) ||
                v.number < static_cast<double>(std::numeric_limits<M>::min()) ||
                v.number > static_cast<double>(std::numeric_limits<M>::max()))
                return false;
            member = static_cast<M>(v.number);
            return true;
        } else if constexpr (std::is_floating_point_v<M>) {
            if (v.kind != Kind::Number) return false;
            member = static_cast<M>(v.number);
            return true;
        } else if constexpr (std::is_same_v<M, std::string>) {
            if (v.kind != Kind::String) return false;
            member = v.text;
            return true;
        } else {
            return false;
        }
    }

    template <class T>
    static std::unique_ptr<StateMachineBehaviour> Make(const BehaviourDesc& desc, std::string_view where) {
        auto b = std::make_unique<T>();
        for (const BehaviourField& f : desc.fields) {
            bool known = false;
            bool assigned = false;
            if constexpr (IsReflected<T>) {
                ForEachField(*b, [&](std::string_view name, auto& member) {
                    if (known || name != f.name) return;
                    known = true;
                    assigned = Assign(member, f.value);
                });
            }
            if (!assigned) ReportField(desc, f, where, known);
        }
        return b;
    }
};

}  // namespace engine
