// Parsing through nlohmann/json's SAX interface (no second document tree), and
// printing through the record writer of Json.h so that numbers read the same way
// in records and in templates.
#include "platform/data/FieldValue.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/data/Json.h"

namespace engine {

// Turns JSON text into a tree of values and prints such a tree back. Parse hands the text to the
// SAX parser, whose events reach FieldValueBuilder; the builder makes nodes with the same Make
// functions other code uses and attaches them through Push and Add. A callback that returns false
// stops the parse, and the first message recorded is the one Parse reports. Numbers keep a double
// and, when integral_ is set, an exact int64 beside it; Print and Describe choose their form from
// that flag. Print walks the finished tree recursively into a JsonWriter.
FieldValue FieldValue::MakeBool(bool value) {
    FieldValue v;
    v.kind_ = Kind::Bool;
    v.bool_ = value;
    return v;
}

FieldValue FieldValue::MakeInteger(int64_t value) {
    FieldValue v;
    v.kind_ = Kind::Number;
    v.integral_ = true;
    v.integer_ = value;
    v.number_ = static_cast<double>(value);
    return v;
}

FieldValue FieldValue::MakeDouble(double value) {
    FieldValue v;
    v.kind_ = Kind::Number;
    v.number_ = value;
    // An integral double within range is also an integer, so 3.0 reads into an int.
    if (std::isfinite(value) && value == std::floor(value) && value >= -9.2e18 && value <= 9.2e18) {
        // The bounds lie just inside the int64 limit of about 9.223e18, so this cast cannot
        // overflow. 1e19 fails the test and stays a plain double, as does 0.5.
        v.integral_ = true;
        v.integer_ = static_cast<int64_t>(value);
    }
    return v;
}

// Remembers the single precision so that Print can narrow the value again: 0.1f widened to double
// is about 0.10000000149, and those extra digits would otherwise reach the file. A whole value
// such as 3.0f still prints as an integer, because Print tests integral_ first.
FieldValue FieldValue::MakeFloat(float value) {
    FieldValue v = MakeDouble(static_cast<double>(value));
    v.single_ = true;
    return v;
}

FieldValue FieldValue::MakeString(std::string value) {
    FieldValue v;
    v.kind_ = Kind::String;
    v.string_ = std::move(value);
    return v;
}

FieldValue FieldValue::MakeArray() {
    FieldValue v;
    v.kind_ = Kind::Array;
    return v;
}

FieldValue FieldValue::MakeObject() {
    FieldValue v;
    v.kind_ = Kind::Object;
    return v;
}

// Scans in insertion order and returns the first match, or null when the key is absent. The
// pointer refers into members_, so don't keep it across a later Add.
const FieldValue* FieldValue::Find(std::string_view key) const {
    for (const Member& m : members_)
        if (m.first == key) return &m.second;
    return nullptr;
}

// Treat the returned reference as good only until the next Push on the same value, which may
// relocate the items.
FieldValue& FieldValue::Push(FieldValue value) {
    items_.push_back(std::move(value));
    return items_.back();
}

// Appends without looking for an equal key. Parsed objects are checked for duplicates when they
// close; code that builds an object by hand must keep its keys distinct.
FieldValue& FieldValue::Add(std::string key, FieldValue value) {
    members_.emplace_back(std::move(key), std::move(value));
    return members_.back().second;
}

// Supplies the "found ..." half of reading errors. The array's size is included because a wrong
// length is a common mismatch: a 3-vector given two items reports "found an array of 2".
std::string FieldValue::Describe() const {
    switch (kind_) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return bool_ ? "true" : "false";
        case Kind::Number: {
            std::string text;
            json_detail::JsonWriter w(text);
            if (integral_)
                w.Int(integer_);
            else
                w.Double(number_);
            return "the number " + text;
        }
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "an array of " + std::to_string(items_.size());
        case Kind::Object:
            return "an object";
    }
    return "a value";
}

// Escapes the key as a JSON Pointer token, so a slash inside a key isn't taken for a level:
// "a/b~c" appends "/a~1b~0c". Working one character at a time keeps the '~' of an escape from
// being escaped again.
void AppendPointerToken(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (char c : key) {
        if (c == '~')
            pointer += "~0";
        else if (c == '/')
            pointer += "~1";
        else
            pointer += c;
    }
}

// ---- parsing ----

// Builds the tree from the parser's events. Pointers on the stack stay valid: only
// the innermost open container grows, and its own address is held by its parent,
// which does not change while it is open.
class FieldValueBuilder {
  public:
    using json = nlohmann::json;

    explicit FieldValueBuilder(FieldValue& root) : root_(root) {}

    bool null() { return Put(FieldValue()) != nullptr; }
    bool boolean(bool v) { return Put(FieldValue::MakeBool(v)) != nullptr; }
    bool number_integer(json::number_integer_t v) { return Put(FieldValue::MakeInteger(v)) != nullptr; }
    bool number_unsigned(json::number_unsigned_t v) {
        // The parser reports non-negative integers here, so an ordinary 3 takes this path and
        // becomes an int64.
        if (v <= static_cast<json::number_unsigned_t>(INT64_MAX))
            return Put(FieldValue::MakeInteger(static_cast<int64_t>(v))) != nullptr;
        FieldValue f = FieldValue::MakeDouble(static_cast<double>(v));
        f.integral_ = false;  // beyond int64: not exact
        return Put(std::move(f)) != nullptr;
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        return Put(FieldValue::MakeDouble(v)) != nullptr;
    }
    bool string(json::string_t& v) { return Put(FieldValue::MakeString(std::move(v))) != nullptr; }
    bool binary(json::binary_t&) { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) { return Open(FieldValue::MakeObject()); }
    bool key(json::string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool end_object() {
        // Take the pointer before the pop. Duplicates are checked here because only a closed
        // object has all its keys.
        FieldValue* object = stack_.back();
        stack_.pop_back();
        return CheckDuplicates(*object);
    }
    bool start_array(std::size_t) { return Open(FieldValue::MakeArray()); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without the tag.
        std::string what = e.what();
        // The tag is cut only when the message starts with it; the 2 covers the "] " that ends it.
        if (auto close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
            what.erase(0, close + 2);
        if (error_.empty()) error_ = std::move(what);
        return false;
    }

    const std::string& Error() const { return error_; }

  private:
    bool Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

    // Stores the value as the root, as an array item or as a member under the pending key, and
    // returns its address in the tree. That address is never null, so the scalar callbacks let
    // parsing continue.
    FieldValue* Put(FieldValue value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        FieldValue* top = stack_.back();
        if (top->IsArray()) return &top->Push(std::move(value));
        // One pending key is enough for nested objects: it is moved out here, before any inner
        // object can set its own.
        return &top->Add(std::move(key_), std::move(value));
    }

    bool Open(FieldValue container) {
        // Tested before the push, so exactly kMaxDepth open containers are accepted. This also
        // bounds Print's recursion on parsed trees.
        if (static_cast<int>(stack_.size()) >= FieldValue::kMaxDepth)
            return Fail("nesting deeper than " + std::to_string(FieldValue::kMaxDepth) + " levels");
        // The stack must hold the address of the stored container, not of the local parameter, or
        // later children would be lost.
        stack_.push_back(Put(std::move(container)));
        return true;
    }

    // Sorts views of the keys so that equal ones become neighbours: b, a, b gives a, b, b. The
    // object's own member order is untouched.
    bool CheckDuplicates(const FieldValue& object) {
        const auto& members = object.Members();
        if (members.size() < 2) return true;
        std::vector<std::string_view> keys;
        keys.reserve(members.size());
        for (const auto& m : members)
            keys.push_back(m.first);
        std::sort(keys.begin(), keys.end());
        auto dup = std::adjacent_find(keys.begin(), keys.end());
        if (dup == keys.end()) return true;
        return Fail("duplicate key '" + std::string(*dup) + "'");
    }

    FieldValue& root_;
    std::vector<FieldValue*> stack_;
    std::string key_;
    std::string error_;
};

// Clears out first. After a failure out may hold the part of the tree built so far, so use it only
// when this returns true; error is written only on failure.
bool FieldValue::Parse(std::string_view text, FieldValue& out, std::string& error) {
    out = FieldValue();
    FieldValueBuilder builder(out);
    bool ok = false;
    try {
        ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                       nlohmann::json::input_format_t::json,
                                       /*strict=*/true, /*ignore_comments=*/false);
    } catch (const std::exception& e) {
        // The SAX parser reports through parse_error; this is for allocation failures.
        error = e.what();
        return false;
    }
    if (!ok) {
        error = builder.Error().empty() ? "malformed JSON" : builder.Error();
        return false;
    }
    return true;
}

// ---- printing ----

void FieldValue::Print(json_detail::JsonWriter& w, const FieldValue& v) {
    switch (v.kind_) {
        case Kind::Null:
            w.Null();
            break;
        case Kind::Bool:
            w.Bool(v.bool_);
            break;
        case Kind::Number:
            // integral_ decides before single_, so 3.0 is printed through Int whether it came from
            // a float, a double or an integer.
            if (v.integral_)
                w.Int(v.integer_);
            else if (v.single_)
                w.Float(static_cast<float>(v.number_));
            else
                w.Double(v.number_);
            break;
        case Kind::String:
            w.String(v.string_);
            break;
        case Kind::Array:
            w.BeginArray();
            for (const FieldValue& item : v.items_) {
                w.Element();
                Print(w, item);
            }
            w.EndArray();
            break;
        case Kind::Object:
            w.BeginObject();
            for (const auto& [key, item] : v.members_) {
                w.Key(key);
                Print(w, item);
            }
            w.EndObject();
            break;
    }
}

std::string FieldValue::ToJson(bool pretty) const {
    std::string out;
    json_detail::JsonWriter w(out);
    Print(w, *this);
    return pretty ? json_detail::Indent(out) : out;
}

}  // namespace engine
