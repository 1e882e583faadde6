#pragma once
// FieldValue: one JSON value of a template, scene or table file held in memory,
// with object members kept in the order the file writes them. The loader parses a
// file into it once; the field codec reads component fields from it and writes
// them into it. Parsing and printing live in FieldValue.cpp, so no JSON library
// reaches the headers. A plain value type: the caller owns it.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace json_detail {
class JsonWriter;
}

class FieldValue {
  public:
    enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };
    using Member = std::pair<std::string, FieldValue>;

    // Objects and arrays nested deeper than this are refused by Parse, so that no
    // file can exhaust the stack of the recursive readers behind it.
    static constexpr int kMaxDepth = 128;

    FieldValue() = default;
    static FieldValue MakeBool(bool value);
    static FieldValue MakeInteger(int64_t value);
    static FieldValue MakeDouble(double value);
    // A number that came from a float field: printed in the shortest form that
    // reads back to the same float (0.1f prints as 0.1).
    static FieldValue MakeFloat(float value);
    static FieldValue MakeString(std::string value);
    static FieldValue MakeArray();
    static FieldValue MakeObject();

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    bool IsNumber() const { return kind_ == Kind::Number; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    bool AsBool() const { return bool_; }
    double AsDouble() const { return number_; }
    // True when the number is held exactly as a 64-bit integer (AsInteger).
    bool IsInteger() const { return integral_; }
    int64_t AsInteger() const { return integer_; }
    const std::string& AsString() const { return string_; }

    const std::vector<FieldValue>& Items() const { return items_; }
    const std::vector<Member>& Members() const { return members_; }
    // The first member with this key, or null (also when this is not an object).
    const FieldValue* Find(std::string_view key) const;

    // Builders: Push appends to an array, Add appends a member to an object.
    FieldValue& Push(FieldValue value);
    FieldValue& Add(std::string key, FieldValue value);

    // "a string", "an array of 2", "the number 3.5": for error messages.
    std::string Describe() const;

    // Strict JSON (RFC 8259), UTF-8. A duplicate key in an object, or nesting deeper
    // than kMaxDepth, is an error too. On failure returns false and error says what
    // and where ("syntax error ... at line 3, column 7"); out is then unspecified.
    static bool Parse(std::string_view text, FieldValue& out, std::string& error);

    // The JSON text: compact, or indented four spaces a level.
    std::string ToJson(bool pretty = false) const;

  private:
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    bool integral_ = false;
    bool single_ = false;
    int64_t integer_ = 0;
    double number_ = 0.0;
    std::string string_;
    std::vector<FieldValue> items_;
    std::vector<Member> members_;

    static void Print(json_detail::JsonWriter& w, const FieldValue& v);
    friend class FieldValueBuilder;
};

// Appends the JSON pointer token for key (RFC 6901: '~' as "~0", '/' as "~1").
void AppendPointerToken(std::string& pointer, std::string_view key);

}  // namespace engine
