#pragma once
// FieldCodec: reads a reflected object's fields (see platform/core/Reflect.h) from
// the values of a template or scene file, writes them back, and copies them from
// one object to another with references remapped. The one field declaration of a
// component serves all three: loading, Instantiate of a live node, and dumps.
//
// Field types and their form in a file:
//   bool, integers, float, double      true, 3, 0.5 (an integer field takes 3 or 3.0)
//   enums                              "Middle" when the enum declares its names
//                                      (FieldCodecEnums.h), or the value 1
//   std::string                        "text"
//   glm vectors                        [x, y, z]; a 4- or 3-vector also "#rrggbb" or
//                                      "#rrggbbaa" (colours)
//   glm quaternions                    [x, y, z, w], or Euler degrees [x, y, z]
//   std::vector, std::array            [ ... ] (an array needs exactly its size)
//   std::map with string keys          { "key": value }
//   reflected records                  { "field": value }
//   Ref<Node>                          "#Child/Path" in the same template ("#" alone is
//                                      its root), or "@Path/To/Template" (its root)
//   Ref<T> to a component              "#Child/Path:Type", or "#Child/Path" for the first
//                                      component that is a T; "@Path:Type" likewise
//   AssetRef<T>                        "@Path/To/Asset"
// null leaves a value as it is (a reference: empty). Unknown fields are errors that
// list the known ones; missing fields keep their defaults.
//
// Errors are collected, not thrown: each names the JSON pointer of the faulty value
// and the reason, and reading goes on so that one pass finds every problem.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Node.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/data/AssetRef.h"
#include "platform/data/FieldCodecEnums.h"
#include "platform/data/FieldValue.h"
#include "platform/data/Resources.h"

namespace engine {

// The copies made by one Instantiate: source object -> its copy. Filled while the
// copy is built, sealed, then looked up while fields are copied.
class CloneMap {
  public:
    void Reserve(size_t n) { pairs_.reserve(n); }
    void Add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }
    // Sorts for lookup; call after the last Add.
    void Seal() { std::sort(pairs_.begin(), pairs_.end()); }
    // The copy of from, or null when from was not copied.
    Object* Find(const Object* from) const {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), from,
                                   [](const auto& p, const Object* key) { return p.first < key; });
        return it != pairs_.end() && it->first == from ? it->second : nullptr;
    }
    size_t Size() const { return pairs_.size(); }

  private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

// Turns the references of a file into objects while its fields are read.
class FieldResolver {
  public:
    virtual ~FieldResolver() = default;
    // A node from "#Path" or "@Path"; null with the reason when there is none.
    virtual Node* ResolveNode(std::string_view ref, std::string& whyNot) = 0;
    // A component from "#Path[:Type]" or "@Path[:Type]" that `accepts` takes;
    // wanted names the field's type in messages.
    virtual Component* ResolveComponent(std::string_view ref, bool (*accepts)(const Component&),
                                        std::type_index wanted, std::string& whyNot) = 0;
    // An asset from a resource path (without the '@').
    virtual std::shared_ptr<const void> ResolveAsset(AssetKind kind, std::string_view path,
                                                     std::string& whyNot) = 0;
};

// The state of one read: the file, where in it, and the problems found so far.
class FieldReadContext {
  public:
    FieldReadContext(std::string file, FieldResolver* resolver, std::vector<AssetProblem>& problems)
        : file_(std::move(file)), resolver_(resolver), problems_(problems) {}

    // The JSON pointer of the value being read.
    std::string pointer;

    FieldResolver* Resolver() const { return resolver_; }
    const std::string& File() const { return file_; }
    // Records a problem at the current pointer; returns false for `return ctx.Fail(...)`.
    bool Fail(std::string reason) {
        problems_.push_back({file_, pointer, std::move(reason)});
        return false;
    }
    size_t ProblemCount() const { return problems_.size(); }

    // Appends a key or an index to the pointer for its lifetime.
    class Scope {
      public:
        Scope(FieldReadContext& ctx, std::string_view key) : ctx_(ctx), size_(ctx.pointer.size()) {
            AppendPointerToken(ctx.pointer, key);
        }
        Scope(FieldReadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.pointer.size()) {
            ctx.pointer += '/';
            ctx.pointer += std::to_string(index);
        }
        ~Scope() { ctx_.pointer.resize(size_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FieldReadContext& ctx_;
        size_t size_;
    };

  private:
    std::string file_;
    FieldResolver* resolver_;
    std::vector<AssetProblem>& problems_;
};

// The state of one write: the subtree being written (references into it become
// "#Path"), the loader (references to cached templates become "@Path"), and the
// problems (references that cannot be written).
class FieldWriteContext {
  public:
    FieldWriteContext(const Node* root, const Resources* resources, std::vector<AssetProblem>& problems)
        : root_(root), resources_(resources), problems_(problems) {}

    std::string pointer;

    FieldValue NodeRef(const Node* target);
    FieldValue ComponentRef(const Component* target);
    void Problem(std::string reason) { problems_.push_back({"", pointer, std::move(reason)}); }

  private:
    std::string PathFromRoot(const Node* target);

    const Node* root_;
    const Resources* resources_;
    std::vector<AssetProblem>& problems_;
};

namespace field_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
struct IsGlmVec : std::false_type {};
template <glm::length_t L, class E, glm::qualifier Q>
struct IsGlmVec<glm::vec<L, E, Q>> : std::true_type {};

template <class T>
struct IsGlmQuat : std::false_type {};
template <class E, glm::qualifier Q>
struct IsGlmQuat<glm::qua<E, Q>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<AssetRef<T>> : std::true_type {};

template <class T>
inline constexpr bool kUnsupported = false;

// Parses "#rrggbb" or "#rrggbbaa" into 0..1 channels; false when malformed.
bool ParseHexColor(std::string_view text, glm::vec4& out);
// The resolver's answer for a string that is not a reference.
bool FailNotReference(FieldReadContext& ctx, const FieldValue& v);
// "Collider", or the C++ type name when it is not a registered component.
std::string ComponentTypeLabel(std::type_index type);

template <class T>
bool Read(const FieldValue& v, T& out, FieldReadContext& ctx);

inline bool Expect(FieldReadContext& ctx, const FieldValue& v, std::string_view what) {
    return ctx.Fail("expected " + std::string(what) + ", found " + v.Describe());
}

template <class I>
bool ReadInteger(const FieldValue& v, I& out, FieldReadContext& ctx) {
    if (!v.IsNumber() || !v.IsInteger()) return Expect(ctx, v, "an integer");
    const int64_t raw = v.AsInteger();
    if constexpr (std::is_signed_v<I>) {
        if (raw < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            raw > static_cast<int64_t>(std::numeric_limits<I>::max()))
            return ctx.Fail("integer " + std::to_string(raw) + " is out of range");
    } else {
        if (raw < 0 || static_cast<uint64_t>(raw) > static_cast<uint64_t>(std::numeric_limits<I>::max()))
            return ctx.Fail("integer " + std::to_string(raw) + " is out of range");
    }
    out = static_cast<I>(raw);
    return true;
}

template <class E>
bool ReadEnum(const FieldValue& v, E& out, FieldReadContext& ctx) {
    if (v.IsString()) {
        if constexpr (HasEnumNames<E>) {
            if (auto value = EnumFromName<E>(v.AsString())) {
                out = *value;
                return true;
            }
            std::string known;
            for (const auto& entry : RunnerEnumNames(static_cast<const E*>(nullptr))) {
                if (!known.empty()) known += ", ";
                known += entry.name;
            }
            return ctx.Fail("unknown name '" + v.AsString() + "' (known: " + known + ")");
        } else {
            return ctx.Fail("this enum is read by value only; found a string");
        }
    }
    std::underlying_type_t<E> raw{};
    if (!ReadInteger(v, raw, ctx)) return false;
    out = static_cast<E>(raw);
    return true;
}

template <class Record>
bool ReadRecord(const FieldValue& v, Record& record, FieldReadContext& ctx) {
    if (!v.IsObject()) return Expect(ctx, v, "an object");
    bool ok = true;
    for (const auto& member : v.Members()) {
        // Named references, not structured bindings: lambdas capture these portably.
        const std::string& key = member.first;
        const FieldValue& value = member.second;
        bool found = false;
        ForEachField(record, [&](std::string_view name, auto& field) {
            if (found || name != key) return;
            found = true;
            FieldReadContext::Scope scope(ctx, key);
            if (!Read(value, field, ctx)) ok = false;
        });
        if (!found) {
            FieldReadContext::Scope scope(ctx, key);
            std::string known;
            ForEachField(record, [&](std::string_view name, const auto&) {
                if (!known.empty()) known += ", ";
                known += name;
            });
            ctx.Fail("unknown field '" + key + "' (known: " + (known.empty() ? "none" : known) + ")");
            ok = false;
        }
    }
    return ok;
}

template <class T>
bool Read(const FieldValue& v, T& out, FieldReadContext& ctx) {
    if constexpr (IsRef<T>::value) {
        if (v.IsNull()) {
            out.Reset();
            return true;
        }
    } else if constexpr (IsAssetRef<T>::value) {
        if (v.IsNull()) {
            out.Reset();
            return true;
        }
    } else {
        if (v.IsNull()) return true;
    }

    if constexpr (std::is_same_v<T, bool>) {
        if (!v.IsBool()) return Expect(ctx, v, "true or false");
        out = v.AsBool();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        return ReadEnum(v, out, ctx);
    } else if constexpr (std::is_integral_v<T>) {
        return ReadInteger(v, out, ctx);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!v.IsNumber()) return Expect(ctx, v, "a number");
        const double d = v.AsDouble();
        if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return ctx.Fail("number is out of range");
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!v.IsString()) return Expect(ctx, v, "a string");
        out = v.AsString();
        return true;
    } else if constexpr (IsGlmVec<T>::value) {
        constexpr glm::length_t L = T::length();
        if constexpr ((L == 3 || L == 4) && std::is_floating_point_v<typename T::value_type>) {
            if (v.IsString()) {
                glm::vec4 c;
                if (!ParseHexColor(v.AsString(), c))
                    return ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
                for (glm::length_t i = 0; i < L; ++i)
                    out[i] = static_cast<typename T::value_type>(c[i]);
                return true;
            }
        }
        if (!v.IsArray() || v.Items().size() != static_cast<size_t>(L))
            return Expect(ctx, v, "an array of " + std::to_string(L) + " numbers");
        T staged = out;
        bool ok = true;
        for (glm::length_t i = 0; i < L; ++i) {
            FieldReadContext::Scope scope(ctx, static_cast<size_t>(i));
            ok = Read(v.Items()[static_cast<size_t>(i)], staged[i], ctx) && ok;
        }
        if (ok) out = staged;
        return ok;
    } else if constexpr (IsGlmQuat<T>::value) {
        if (v.IsArray() && v.Items().size() == 3) {
            glm::vec3 euler{0.0f};
            if (!Read(v, euler, ctx)) return false;
            out = T(QuatFromEuler(euler));
            return true;
        }
        if (!v.IsArray() || v.Items().size() != 4)
            return Expect(ctx, v, "[x, y, z, w] or Euler degrees [x, y, z]");
        glm::vec4 xyzw{0.0f};
        if (!Read(v, xyzw, ctx)) return false;
        out.x = static_cast<typename T::value_type>(xyzw.x);
        out.y = static_cast<typename T::value_type>(xyzw.y);
        out.z = static_cast<typename T::value_type>(xyzw.z);
        out.w = static_cast<typename T::value_type>(xyzw.w);
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!v.IsArray()) return Expect(ctx, v, "an array");
        T staged;
        staged.reserve(v.Items().size());
        bool ok = true;
        for (size_t i = 0; i < v.Items().size(); ++i) {
            FieldReadContext::Scope scope(ctx, i);
            typename T::value_type item{};
            ok = Read(v.Items()[i], item, ctx) && ok;
            staged.push_back(std::move(item));
        }
        if (ok) out = std::move(staged);
        return ok;
    } else if constexpr (IsStdArray<T>::value) {
        if (!v.IsArray() || v.Items().size() != out.size())
            return Expect(ctx, v, "an array of " + std::to_string(out.size()));
        bool ok = true;
        for (size_t i = 0; i < out.size(); ++i) {
            FieldReadContext::Scope scope(ctx, i);
            ok = Read(v.Items()[i], out[i], ctx) && ok;
        }
        return ok;
    } else if constexpr (IsStringMap<T>::value) {
        if (!v.IsObject()) return Expect(ctx, v, "an object");
        T staged;
        bool ok = true;
        for (const auto& [key, value] : v.Members()) {
            FieldReadContext::Scope scope(ctx, key);
            typename T::mapped_type item{};
            ok = Read(value, item, ctx) && ok;
            staged.insert_or_assign(key, std::move(item));
        }
        if (ok) out = std::move(staged);
        return ok;
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cv_t<std::remove_pointer_t<decltype(out.Get())>>;
        if (!v.IsString() || v.AsString().empty() || (v.AsString()[0] != '#' && v.AsString()[0] != '@'))
            return FailNotReference(ctx, v);
        if (!ctx.Resolver()) return ctx.Fail("references cannot be resolved here");
        std::string whyNot;
        if constexpr (std::is_same_v<Target, Node>) {
            Node* node = ctx.Resolver()->ResolveNode(v.AsString(), whyNot);
            if (!node) return ctx.Fail(whyNot);
            out = node;
        } else {
            static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at nodes or components");
            Component* c = ctx.Resolver()->ResolveComponent(
                v.AsString(),
                [](const Component& candidate) { return dynamic_cast<const Target*>(&candidate) != nullptr; },
                std::type_index(typeid(Target)), whyNot);
            if (!c) return ctx.Fail(whyNot);
            out = dynamic_cast<Target*>(c);
        }
        return true;
    } else if constexpr (IsAssetRef<T>::value) {
        using Asset = typename T::AssetType;
        if (!v.IsString() || v.AsString().size() < 2 || v.AsString()[0] != '@')
            return Expect(ctx, v, "an asset reference \"@Path/To/Asset\"");
        if (!ctx.Resolver()) return ctx.Fail("references cannot be resolved here");
        std::string path = v.AsString().substr(1);
        std::string whyNot;
        auto asset = ctx.Resolver()->ResolveAsset(AssetKindOf<Asset>::value, path, whyNot);
        if (!asset) return ctx.Fail(whyNot);
        out = T(std::move(path), std::static_pointer_cast<const Asset>(std::move(asset)));
        return true;
    } else if constexpr (IsReflected<T>) {
        return ReadRecord(v, out, ctx);
    } else {
        static_assert(kUnsupported<T>, "this field type has no file form");
        return false;
    }
}

template <class T>
FieldValue Write(const T& value, FieldWriteContext& ctx);

template <class Record>
FieldValue WriteRecord(const Record& record, FieldWriteContext& ctx) {
    FieldValue out = FieldValue::MakeObject();
    ForEachField(record, [&](std::string_view name, const auto& member) {
        const size_t size = ctx.pointer.size();
        AppendPointerToken(ctx.pointer, name);
        out.Add(std::string(name), Write(member, ctx));
        ctx.pointer.resize(size);
    });
    return out;
}

template <class Sequence>
FieldValue WriteSequence(const Sequence& items, FieldWriteContext& ctx) {
    FieldValue out = FieldValue::MakeArray();
    size_t i = 0;
    for (const auto& item : items) {
        const size_t size = ctx.pointer.size();
        ctx.pointer += '/';
        ctx.pointer += std::to_string(i++);
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, bool>)
            out.Push(FieldValue::MakeBool(item));
        else
            out.Push(Write(item, ctx));
        ctx.pointer.resize(size);
    }
    return out;
}

template <class T>
FieldValue Write(const T& value, FieldWriteContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        return FieldValue::MakeBool(value);
    } else if constexpr (std::is_enum_v<T>) {
        if constexpr (HasEnumNames<T>) {
            std::string_view name = EnumToName(value);
            if (!name.empty()) return FieldValue::MakeString(std::string(name));
        }
        return FieldValue::MakeInteger(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return FieldValue::MakeInteger(static_cast<int64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        return FieldValue::MakeFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return FieldValue::MakeDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return FieldValue::MakeString(value);
    } else if constexpr (IsGlmVec<T>::value) {
        FieldValue out = FieldValue::MakeArray();
        for (glm::length_t i = 0; i < T::length(); ++i)
            out.Push(Write(value[i], ctx));
        return out;
    } else if constexpr (IsGlmQuat<T>::value) {
        FieldValue out = FieldValue::MakeArray();
        for (auto c : {value.x, value.y, value.z, value.w})
            out.Push(Write(c, ctx));
        return out;
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        return WriteSequence(value, ctx);
    } else if constexpr (IsStringMap<T>::value) {
        FieldValue out = FieldValue::MakeObject();
        for (const auto& [key, item] : value)
            out.Add(key, Write(item, ctx));
        return out;
    } else if constexpr (IsRef<T>::value) {
        using Target = std::remove_cv_t<std::remove_pointer_t<decltype(value.Get())>>;
        if constexpr (std::is_same_v<Target, Node>)
            return ctx.NodeRef(value.Get());
        else
            return ctx.ComponentRef(value.Get());
    } else if constexpr (IsAssetRef<T>::value) {
        if (value.Path().empty()) return FieldValue();
        return FieldValue::MakeString("@" + value.Path());
    } else if constexpr (IsReflected<T>) {
        return WriteRecord(value, ctx);
    } else {
        static_assert(kUnsupported<T>, "this field type has no file form");
        return FieldValue();
    }
}

// Points the references of value that target copied objects at their copies;
// references to anything else stay as they are.
template <class T>
void Remap(T& value, const CloneMap& map) {
    if constexpr (IsRef<T>::value) {
        using Target = std::remove_cv_t<std::remove_pointer_t<decltype(value.Get())>>;
        if (Target* target = value.Get())
            if (Object* copy = map.Find(static_cast<const Object*>(target)))
                value = static_cast<Target*>(copy);
    } else if constexpr (IsVector<T>::value || IsStdArray<T>::value) {
        if constexpr (!std::is_same_v<typename T::value_type, bool>)
            for (auto& item : value)
                Remap(item, map);
    } else if constexpr (IsStringMap<T>::value) {
        for (auto& [key, item] : value)
            Remap(item, map);
    } else if constexpr (IsReflected<T> && !IsAssetRef<T>::value) {
        ForEachField(value, [&](std::string_view, auto& member) { Remap(member, map); });
    }
}

}  // namespace field_detail

// Reads the members of object (a file's "fields") into obj's fields.
template <class T>
bool ReadFields(T& obj, const FieldValue& object, FieldReadContext& ctx) {
    return field_detail::ReadRecord(object, obj, ctx);
}

// obj's fields as an object of the file form.
template <class T>
FieldValue WriteFields(const T& obj, FieldWriteContext& ctx) {
    return field_detail::WriteRecord(obj, ctx);
}

// Copies every field of src into dst (two objects of the same type), pointing
// references at the copies that map knows.
template <class T>
void CopyFields(T& dst, const T& src, const CloneMap& map) {
    // Pair the members by position: the first visit collects src's, the second
    // assigns dst's. Components cannot be copied whole, their members can.
    constexpr size_t kInline = 64;
    const void* inlineSlots[kInline];
    std::vector<const void*> heapSlots;
    size_t count = 0;
    ForEachField(src, [&](std::string_view, const auto&) { ++count; });
    const void** slots = inlineSlots;
    if (count > kInline) {
        heapSlots.resize(count);
        slots = heapSlots.data();
    }
    size_t i = 0;
    ForEachField(src, [&](std::string_view, const auto& member) { slots[i++] = &member; });
    i = 0;
    ForEachField(dst, [&](std::string_view, auto& member) {
        using M = std::remove_reference_t<decltype(member)>;
        member = *static_cast<const M*>(slots[i++]);
        field_detail::Remap(member, map);
    });
}

}  // namespace engine
