#pragma once
// BehaviourDesc: one entry of a state's or sub-state machine's "behaviours" list
// in a controller file: the registered type name and the field values to set on
// each instance made from it.
#include <string>
#include <vector>

namespace engine {

struct BehaviourFieldValue {
    enum class Kind { Number, Bool, String };
    Kind kind = Kind::Number;
    double number = 0.0;
    bool boolean = false;
    std::string text;
};

struct BehaviourField {
    std::string name;
    BehaviourFieldValue value;
};

struct BehaviourDesc {
    std::string type;
    std::vector<BehaviourField> fields;
};

}  // namespace engine
