#pragma once
// JSON records: reflected types (see platform/core/Reflect.h) written as JSON
// objects whose keys are the field names in field order, and read back from them.
//
//   std::string text = engine::ToJson(userInfo);     // {"checkID":1,"totalGold":0,...}
//   engine::JsonResult r = engine::FromJson(text, userInfo);
//   if (!r) Log::Warning("bad record: {}", r.Error());
//
// Member types: bool, integers, enums (as their integer value), float and double,
// std::string (UTF-8), std::vector, std::array, std::map with string keys, glm
// vectors and quaternions (arrays; a quaternion as [x, y, z, w]), and nested
// reflected records.
//
// Writing is compact (no spaces), keys in field order; floats in the shortest form
// that reads back to the same value (0.1f is written 0.1); a NaN or an infinity,
// which JSON cannot hold, as null; bytes of a string that are not UTF-8 as U+FFFD,
// so the text written is always valid JSON.
//
// Reading is strict JSON (RFC 8259) and never throws:
//   - a key that is missing keeps the field's current value (the default for a fresh
//     object), an unknown key is skipped, a null keeps the current value;
//   - a present list or map replaces the old contents; a std::array, glm vector or
//     quaternion needs exactly its number of elements;
//   - an integer field takes a number of integral value within its range (3 or 3.0,
//     not 3.5 or 300 for an int8_t); a float field any number in its range, one too
//     small for it as zero;
//   - a leading UTF-8 byte order mark is ignored;
//   - a wrong type, a number out of range, bad syntax, invalid UTF-8 or nesting
//     deeper than 128 objects and arrays fail the whole read. The error names the
//     JSON path and the place in the text ("$.curEquipData[2].unlock: expected true
//     or false, line 1, column 310"), and the target is left as it was.
//
// The reader and writer below are the non-template core the templates drive. The
// work is done in Json.cpp by our own single-pass reader, which fills the fields
// straight from the text (no document tree, no JSON library).
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/fwd.hpp>

#include "platform/core/Reflect.h"

namespace engine {

// The outcome of reading JSON: success, or an error text with path and place.
class JsonResult {
  public:
    JsonResult() = default;
    explicit JsonResult(std::string error) : error_(std::move(error)) {}

    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    // Empty on success.
    const std::string& Error() const { return error_; }

  private:
    std::string error_;
};

namespace json_detail {

// Appends JSON tokens to a string. Separators are derived from what the text ends
// with, so the templates never track "first element" state.
class JsonWriter {
  public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void Null() { out_ += "null"; }
    void Bool(bool value) { out_ += value ? "true" : "false"; }
    void Int(int64_t value);
    void UInt(uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);

    void BeginObject() { out_ += '{'; }
    void EndObject() { out_ += '}'; }
    // A member's key, preceded by a comma unless it is the object's first.
    void Key(std::string_view key);
    // The same for a reflected field's name, which never needs escaping.
    void FieldKey(std::string_view name);
    void BeginArray() { out_ += '['; }
    void EndArray() { out_ += ']'; }
    // Call before each array element: adds the comma unless it is the first.
    void Element() {
        if (out_.back() != '[') out_ += ',';
    }

  private:
    std::string& out_;
};

// A cursor over one JSON text. Every call returns false once the text has failed
// (syntax or type); the first error is kept, and the templates add the path to it
// on their way back up.
class JsonReader {
  public:
    // Objects and arrays nested deeper than this are refused, so that no input can
    // exhaust the stack (records may be recursive, like a node and its children).
    static constexpr int kMaxDepth = 128;

    // A UTF-8 byte order mark before the text is ignored, as RFC 8259 allows.
    explicit JsonReader(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    }

    bool Failed() const { return failed_; }

    // True, consuming it, when the next value is null. Asked before every value, so
    // the answer for compact text that holds no null here is found inline.
    bool TakeNull() {
        if (pos_ < text_.size() && static_cast<unsigned char>(text_[pos_]) > ' ' && text_[pos_] != 'n') {
            return false;
        }
        return TakeNullSlow();
    }

    // Objects: BeginObject, then NextMember until it returns false (the closing brace
    // or an error; tell them apart with Failed). The key view lasts until the next
    // NextMember call.
    bool BeginObject();
    bool NextMember(std::string_view& key);
    // Arrays: BeginArray, then NextElement before each element until it returns false.
    bool BeginArray();
    bool NextElement();

    bool ReadBool(bool& value);
    bool ReadSigned(int64_t& value, int64_t min, int64_t max);
    bool ReadUnsigned(uint64_t& value, uint64_t max);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    bool ReadString(std::string& value);
    // Checks and steps over any one value.
    bool SkipValue();
    // Only whitespace may follow the top value.
    bool Finish();

    // Reports that the next value has the wrong type for its field.
    bool FailType(const char* expected);
    bool FailCount(std::size_t expected);

    // The path of the failed value, built from the inside out.
    void PrependKey(std::string_view key);
    void PrependIndex(std::size_t index);

    JsonResult Result() const;

  private:
    bool Fail(const char* message);
    bool FailAt(std::size_t pos, const char* message);
    bool TakeNullSlow();
    bool SkipWhitespaceAndPeek(char& c);
    bool SkipWhitespaceSlow(char& c);
    bool ParseString(std::string& scratch, std::string_view& view);
    bool ParseEscape(std::string& scratch);
    bool ScanNumber(std::string_view& token, bool& integral);
    bool ScanLiteral(std::string_view word);
    bool SkipValueAt(int depth);
    bool Enter();
    void Leave() { --depth_; }

    std::string_view text_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool afterOpen_ = false;  // just past '{' or '[': the next member or element takes no comma
    bool failed_ = false;
    std::size_t errorPos_ = 0;
    const char* message_ = nullptr;
    std::string detail_;
    std::string path_;
    std::string keyScratch_;
    std::string skipScratch_;
};

// Re-indents compact JSON text, four spaces a level.
std::string Indent(std::string_view compact);

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class E, std::size_t N>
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
inline constexpr bool kUnsupported = false;

template <class T>
void WriteValue(JsonWriter& w, const T& value);
template <class T>
bool ReadValue(JsonReader& r, T& value);

template <class Sequence>
void WriteSequence(JsonWriter& w, const Sequence& items) {
    w.BeginArray();
    for (const auto& item : items) {
        w.Element();
        WriteValue(w, item);
    }
    w.EndArray();
}

template <class T>
void WriteValue(JsonWriter& w, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(w, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        w.Int(value);
    } else if constexpr (std::is_integral_v<T>) {
        w.UInt(value);
    } else if constexpr (std::is_same_v<T, float>) {
        w.Float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        w.Double(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.String(value);
    } else if constexpr (IsVector<T>::value) {
        if constexpr (std::is_same_v<typename T::value_type, bool>) {
            w.BeginArray();
            for (bool item : value) {
                w.Element();
                w.Bool(item);
            }
            w.EndArray();
        } else {
            WriteSequence(w, value);
        }
    } else if constexpr (IsStdArray<T>::value) {
        WriteSequence(w, value);
    } else if constexpr (IsStringMap<T>::value) {
        w.BeginObject();
        for (const auto& [key, item] : value) {
            w.Key(key);
            WriteValue(w, item);
        }
        w.EndObject();
    } else if constexpr (IsGlmVec<T>::value) {
        w.BeginArray();
        for (glm::length_t i = 0; i < T::length(); ++i) {
            w.Element();
            WriteValue(w, value[i]);
        }
        w.EndArray();
    } else if constexpr (IsGlmQuat<T>::value) {
        const std::array<typename T::value_type, 4> xyzw{value.x, value.y, value.z, value.w};
        WriteSequence(w, xyzw);
    } else if constexpr (IsReflected<T>) {
        w.BeginObject();
        ForEachField(value, [&w](std::string_view name, const auto& member) {
            w.FieldKey(name);
            WriteValue(w, member);
        });
        w.EndObject();
    } else {
        static_assert(kUnsupported<T>, "this member type has no JSON form");
    }
}

// Reads exactly `count` elements through read(index).
template <class ReadAt>
bool ReadFixedArray(JsonReader& r, std::size_t count, ReadAt&& read) {
    if (!r.BeginArray()) return false;
    std::size_t i = 0;
    while (r.NextElement()) {
        if (i == count) return r.FailCount(count);
        if (!read(i)) {
            r.PrependIndex(i);
            return false;
        }
        ++i;
    }
    if (r.Failed()) return false;
    return i == count || r.FailCount(count);
}

template <class T>
bool ReadRecord(JsonReader& r, T& record) {
    if (!r.BeginObject()) return false;
    std::string_view key;
    while (r.NextMember(key)) {
        bool found = false;
        bool ok = true;
        ForEachField(record, [&](std::string_view name, auto& member) {
            if (found || name != key) return;
            found = true;
            if (!ReadValue(r, member)) {
                r.PrependKey(name);
                ok = false;
            }
        });
        if (!ok) return false;
        if (!found && !r.SkipValue()) {
            r.PrependKey(key);  // SkipValue leaves the key's storage alone
            return false;
        }
    }
    return !r.Failed();
}

template <class T>
bool ReadValue(JsonReader& r, T& value) {
    if (r.TakeNull()) return !r.Failed();
    if constexpr (std::is_same_v<T, bool>) {
        return r.ReadBool(value);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadValue(r, raw)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        int64_t raw = 0;
        if (!r.ReadSigned(raw, std::numeric_limits<T>::min(), std::numeric_limits<T>::max())) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        uint64_t raw = 0;
        if (!r.ReadUnsigned(raw, std::numeric_limits<T>::max())) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return r.ReadFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        double raw = 0;
        if (!r.ReadDouble(raw)) return false;
        value = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return r.ReadString(value);
    } else if constexpr (IsVector<T>::value) {
        if (!r.BeginArray()) return false;
        value.clear();
        std::size_t i = 0;
        while (r.NextElement()) {
            typename T::value_type item{};
            if (!ReadValue(r, item)) {
                r.PrependIndex(i);
                return false;
            }
            value.push_back(std::move(item));
            ++i;
        }
        return !r.Failed();
    } else if constexpr (IsStdArray<T>::value) {
        return ReadFixedArray(r, value.size(), [&](std::size_t i) { return ReadValue(r, value[i]); });
    } else if constexpr (IsStringMap<T>::value) {
        if (!r.BeginObject()) return false;
        value.clear();
        std::string_view key;
        while (r.NextMember(key)) {
            std::string name(key);
            typename T::mapped_type item{};
            if (!ReadValue(r, item)) {
                r.PrependKey(name);
                return false;
            }
            value.insert_or_assign(std::move(name), std::move(item));
        }
        return !r.Failed();
    } else if constexpr (IsGlmVec<T>::value) {
        return ReadFixedArray(r, static_cast<std::size_t>(T::length()), [&](std::size_t i) {
            return ReadValue(r, value[static_cast<glm::length_t>(i)]);
        });
    } else if constexpr (IsGlmQuat<T>::value) {
        std::array<typename T::value_type, 4> xyzw{value.x, value.y, value.z, value.w};
        if (!ReadValue(r, xyzw)) return false;
        value.x = xyzw[0];
        value.y = xyzw[1];
        value.z = xyzw[2];
        value.w = xyzw[3];
        return true;
    } else if constexpr (IsReflected<T>) {
        return ReadRecord(r, value);
    } else {
        static_assert(kUnsupported<T>, "this member type has no JSON form");
        return false;
    }
}

// The data tables' shape: {"Items": [ ... ]}.
template <class T>
struct JsonTable {
    std::vector<T> Items;
    RUNNER_FIELDS(Items);
};

}  // namespace json_detail

// The JSON text of value: compact, or indented four spaces a level.
template <class T>
std::string ToJson(const T& value, bool prettyPrint = false) {
    std::string out;
    out.reserve(1024);
    json_detail::JsonWriter writer(out);
    json_detail::WriteValue(writer, value);
    return prettyPrint ? json_detail::Indent(out) : out;
}

// Reads text into value (see the top of this file). On failure value is unchanged.
template <class T>
JsonResult FromJson(std::string_view text, T& value) {
    json_detail::JsonReader reader(text);
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
        T staged(value);
        if (json_detail::ReadValue(reader, staged) && reader.Finish()) value = std::move(staged);
    } else {
        // Without a copy there is no staging: a failed read may leave value half read.
        if (json_detail::ReadValue(reader, value)) reader.Finish();
    }
    return reader.Result();
}

// A data table {"Items": [ ... ]} as a list. A text without "Items" gives an empty
// list; on failure items is unchanged.
template <class T>
JsonResult FromJsonTable(std::string_view text, std::vector<T>& items) {
    json_detail::JsonTable<T> table;
    JsonResult result = FromJson(text, table);
    if (result) items = std::move(table.Items);
    return result;
}

// A list written in the data tables' shape {"Items":[...]}.
template <class T>
std::string ToJsonTable(const std::vector<T>& items, bool prettyPrint = false) {
    std::string out;
    out.reserve(1024);
    json_detail::JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("Items");
    json_detail::WriteValue(writer, items);
    writer.EndObject();
    return prettyPrint ? json_detail::Indent(out) : out;
}

// Checks that text is one well-formed JSON value (strict, as FromJson reads).
JsonResult ValidateJson(std::string_view text);

}  // namespace engine
