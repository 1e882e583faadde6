/*
 * Turns JSON text into animation clips and animator controllers, refusing the whole text at the
 * first error. Small typed readers check each value and carry a path such as "layers[0].name" for
 * the message; Fail throws, and the two entry points turn that into an error text and a null
 * result. A controller is read in passes: parameters, then for each layer its machines and states,
 * then the transitions between them, and at the end the tables that span all layers. Cross
 * references are stored as indices into the controller's vectors, so the order of reading fixes
 * their meaning.
 */
#include "platform/anim/AnimationFileParser.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/core/NameHash.h"
#include "platform/core/Node.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Thrown inside this file only; the two entry points turn it into an error text.
struct ParseFailure {
    // Complete text for the caller, with the place of the error already in front.
    std::string message;
};

// An empty place means the root of the document, where the message stands alone.
// Fail("curves[0].path", "expected a string") gives "curves[0].path: expected a string".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ParseFailure{where.empty() ? what : where + ": " + what};
}

std::string At(const std::string& where, const char* key) {
    return where.empty() ? key : where + "." + key;
}
std::string At(const std::string& where, size_t index) {
    return where + "[" + std::to_string(index) + "]";
}

void RequireObject(const Json& j, const std::string& where) {
    if (!j.is_object()) Fail(where, "expected an object");
}

// Unknown keys are refused: a misspelt key would otherwise be silently ignored.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    // Callers have already made sure that j is an object, so it.key() can be used; on an array it
    // would throw.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : allowed)
            known = known || it.key() == k;
        if (!known) Fail(where, "unknown key '" + it.key() + "'");
    }
}

// Null means that the key is absent. A key written with the JSON value null is still found, so
// "speed": null fails the type check instead of taking the fallback. The pointer leads into the
// document and lasts as long as that does.
const Json* Find(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

const Json& Require(const Json& j, const char* key, const std::string& where) {
    const Json* v = Find(j, key);
    if (!v) Fail(where, std::string("missing '") + key + "'");
    return *v;
}

// Whole and fractional JSON numbers are both accepted here; true and false are not numbers. The
// narrower readers below build on this one.
double NumberValue(const Json& v, const std::string& where) {
    if (!v.is_number()) Fail(where, "expected a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) Fail(where, "expected a finite number");
    return d;
}

float FloatValue(const Json& v, const std::string& where) {
    const double d = NumberValue(v, where);
    // A value such as 1e39 is a finite double but too large for a float, and converting it would
    // be undefined, so the range is tested before the cast.
    if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(where, "number out of range");
    return static_cast<float>(d);
}

int32_t IntValue(const Json& v, const std::string& where) {
    const double d = NumberValue(v, where);
    // A double holds all 32-bit integers exactly, so these tests lose nothing: 3 and 3.0 both pass
    // as 3, while 2.5 and 3000000000 are refused. They must come before the cast, which is
    // undefined outside the range.
    if (d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
        d > std::numeric_limits<int32_t>::max())
        Fail(where, "expected a whole number");
    return static_cast<int32_t>(d);
}

bool BoolValue(const Json& v, const std::string& where) {
    if (!v.is_boolean()) Fail(where, "expected true or false");
    return v.get<bool>();
}

std::string StringValue(const Json& v, const std::string& where) {
    if (!v.is_string()) Fail(where, "expected a string");
    return v.get<std::string>();
}

const Json& ArrayValue(const Json& v, const std::string& where) {
    if (!v.is_array()) Fail(where, "expected an array");
    return v;
}

float OptFloat(const Json& j, const char* key, float fallback, const std::string& where) {
    const Json* v = Find(j, key);
    return v ? FloatValue(*v, At(where, key)) : fallback;
}

bool OptBool(const Json& j, const char* key, bool fallback, const std::string& where) {
    const Json* v = Find(j, key);
    return v ? BoolValue(*v, At(where, key)) : fallback;
}

// ---- clips ------------------------------------------------------------------

// Reads [[t, v0, v1, ...], ...] with `width` values after the time. Times lie in
// [0, length] and never decrease.
template <class Emit>
void ReadKeys(const Json& keys, size_t width, float length, const std::string& where, Emit&& emit) {
    ArrayValue(keys, where);
    float last = 0.0f;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string w = At(where, i);
        const Json& k = keys[i];
        // The size is checked before any element is read. With width 3 the key [0.5, 1, 2, 3] has
        // the four elements needed.
        if (!k.is_array() || k.size() != width + 1)
            Fail(w, "expected [time, " + std::to_string(width) + " values]");
        // Room for the time and at most four values, so width must not exceed 4; a wider channel
        // needs a larger array.
        float v[5] = {};
        for (size_t c = 0; c <= width; ++c)
            v[c] = FloatValue(k[c], w);
        // Both ends are allowed: in a clip of length 2, keys at 0 and at 2 are valid.
        if (v[0] < 0.0f || v[0] > length) Fail(w, "key time outside the clip's length");
        // Equal times are accepted, which lets a curve jump from one value to another at one
        // moment. Falling times would break the binary search used when sampling.
        if (i > 0 && v[0] < last) Fail(w, "key times must not decrease");
        last = v[0];
        // The callback gets a pointer to this iteration's local array and must copy what it keeps.
        emit(v);
    }
}

// Serves both a clip file, where the place is empty, and a clip written inside a controller state,
// where the place is the path to that state's "clip". Keys and events are optional; the length is
// not.
std::shared_ptr<AnimationClip> ReadClip(const Json& j, std::string name, const std::string& where) {
    RequireObject(j, where);
    CheckKeys(j, {"length", "loop", "curves", "events"}, where);
    const float length = FloatValue(Require(j, "length", where), At(where, "length"));
    // Settled before any key or event is read, because their times are tested against the length.
    if (!(length > 0.0f)) Fail(At(where, "length"), "must be above 0");
    auto clip = std::make_shared<AnimationClip>(std::move(name), length, OptBool(j, "loop", false, where));

    if (const Json* curves = Find(j, "curves")) {
        const std::string cw = At(where, "curves");
        ArrayValue(*curves, cw);
        std::map<std::string, size_t> seen;
        for (size_t i = 0; i < curves->size(); ++i) {
            const std::string w = At(cw, i);
            const Json& c = (*curves)[i];
            RequireObject(c, w);
            CheckKeys(c, {"path", "interpolation", "position", "rotation", "rotationQuat", "scale"}, w);
            std::string path = StringValue(Require(c, "path", w), At(w, "path"));
            // One curve per bone path within a clip. The path is copied into the set here and
            // moved away further down, so this check and its message have to come first.
            if (!seen.emplace(path, i).second) Fail(w, "a second curve for bone '" + path + "'");
            CurveInterpolation mode = CurveInterpolation::Linear;
            if (const Json* m = Find(c, "interpolation")) {
                const std::string s = StringValue(*m, At(w, "interpolation"));
                if (s == "step")
                    mode = CurveInterpolation::Step;
                else if (s != "linear")
                    Fail(At(w, "interpolation"), "expected \"linear\" or \"step\"");
            }
            // Both forms fill the same rotation list. Reading one after the other would append a
            // second run of times and break the list's order.
            if (Find(c, "rotation") && Find(c, "rotationQuat"))
                Fail(w, "give either 'rotation' (Euler) or 'rotationQuat', not both");
            // The lambdas below write through this reference. It holds for this pass of the loop,
            // as the next AddCurve comes with the next curve.
            BoneCurve& curve = clip->AddCurve(std::move(path), mode);
            if (const Json* k = Find(c, "position"))
                ReadKeys(*k, 3, length, At(w, "position"), [&](const float* v) {
                    curve.position.push_back({v[0], {v[1], v[2], v[3]}});
                });
            if (const Json* k = Find(c, "scale"))
                ReadKeys(*k, 3, length, At(w, "scale"), [&](const float* v) {
                    curve.scale.push_back({v[0], {v[1], v[2], v[3]}});
                });
            if (const Json* k = Find(c, "rotation"))
                ReadKeys(*k, 3, length, At(w, "rotation"), [&](const float* v) {
                    curve.rotation.push_back({v[0], QuatFromEuler({v[1], v[2], v[3]})});
                });
            if (const Json* k = Find(c, "rotationQuat")) {
                const std::string rw = At(w, "rotationQuat");
                ReadKeys(*k, 4, length, rw, [&](const float* v) {
                    // glm's constructor takes w first, so the file's fourth value, v[4], leads.
                    const glm::quat q(v[4], v[1], v[2], v[3]);  // the file gives x, y, z, w
                    // A quaternion of almost no length has no direction and cannot be normalised.
                    // Other lengths are accepted and scaled, so 0, 0, 0, 2 becomes 0, 0, 0, 1. The
                    // message names the channel, as the callback is not told the key's index.
                    if (glm::length(q) < 1e-6f) Fail(rw, "a rotation key of zero length");
                    curve.rotation.push_back({v[0], glm::normalize(q)});
                });
            }
        }
    }

    if (const Json* events = Find(j, "events")) {
        const std::string ew = At(where, "events");
        ArrayValue(*events, ew);
        for (size_t i = 0; i < events->size(); ++i) {
            const std::string w = At(ew, i);
            const Json& e = (*events)[i];
            RequireObject(e, w);
            CheckKeys(e, {"time", "function", "string", "float", "int"}, w);
            AnimationEvent ev;
            ev.time = FloatValue(Require(e, "time", w), At(w, "time"));
            // An event exactly at the end of the clip is accepted. Events may stand in any order
            // in the file, since AddEvent sorts them in.
            if (ev.time < 0.0f || ev.time > length) Fail(At(w, "time"), "outside the clip's length");
            ev.functionName = StringValue(Require(e, "function", w), At(w, "function"));
            if (const Json* s = Find(e, "string")) ev.stringParameter = StringValue(*s, At(w, "string"));
            ev.floatParameter = OptFloat(e, "float", 0.0f, w);
            if (const Json* n = Find(e, "int")) ev.intParameter = IntValue(*n, At(w, "int"));
            clip->AddEvent(std::move(ev));
        }
    }
    return clip;
}

Json ParseText(std::string_view text) {
    try {
        // Syntax errors alone are turned into a ParseFailure here; another exception from the
        // library passes on to the entry points, which catch std::exception as well.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // what() reads "[json.exception.parse_error.101] parse error at line 1, column 9: ..."
        std::string msg = e.what();
        // The prefix is cut off only when the message starts with "[json.", so a text of another
        // shape stays whole.
        if (auto p = msg.find("] "); msg.rfind("[json.", 0) == 0 && p != std::string::npos)
            msg.erase(0, p + 2);
        Fail("", msg);
    }
}

}  // namespace

// ---- controllers ------------------------------------------------------------

namespace anim_detail {

// Reads one controller object into an AnimatorController (a friend of it).
class ControllerReader {
  public:
    // Keeps references to the controller and the resolver and a view of the name, so it must not
    // outlive them. ParseController uses it as a temporary within one statement.
    ControllerReader(AnimatorController& c, const AnimatorController::ClipResolver& clips,
                     std::string_view name)
        : c_(c), clips_(clips), name_(name) {}

    // The order matters. Parameters come first because states and conditions look them up by name,
    // and the two tables at the end need the states of all layers. The root must stay alive
    // throughout, as pending entries point into it.
    void Read(const Json& root) {
        RequireObject(root, "");
        CheckKeys(root, {"parameters", "layers"}, "");
        if (const Json* params = Find(root, "parameters")) ReadParameters(*params, "parameters");
        const Json& layers = ArrayValue(Require(root, "layers", ""), "layers");
        if (layers.empty()) Fail("layers", "a controller needs at least one layer");
        for (size_t i = 0; i < layers.size(); ++i)
            ReadLayer(layers[i], At(std::string("layers"), i));
        AssignBehaviourSlots();
        BuildBoneTable();
    }

  private:
    // A machine or state object waiting for its transitions, read once every name
    // of its layer is known.
    struct Pending {
        // Points into the parsed document rather than copying a subtree.
        const Json* json;
        std::string where;
        // An index into states_ or machines_, depending on which pending list holds the entry.
        int index;
    };

    void ReadParameters(const Json& params, const std::string& where) {
        ArrayValue(params, where);
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string w = At(where, i);
            const Json& p = params[i];
            RequireObject(p, w);
            CheckKeys(p, {"name", "type", "default"}, w);
            AnimatorParameter param;
            param.name = StringValue(Require(p, "name", w), At(w, "name"));
            if (param.name.empty()) Fail(At(w, "name"), "must not be empty");
            param.nameHash = NameHash(param.name);
            // Compared by hash, because lookups also go by hash: two different names with the same
            // hash would be refused too, rather than one hiding the other.
            if (c_.FindParameter(param.nameHash) >= 0)
                Fail(At(w, "name"), "a second parameter '" + param.name + "'");
            const std::string type = StringValue(Require(p, "type", w), At(w, "type"));
            // A default must suit the declared type, so true for an int parameter is an error.
            // Without one the field keeps the value that AnimatorParameter starts with.
            const Json* def = Find(p, "default");
            const std::string dw = At(w, "default");
            if (type == "int") {
                param.type = AnimatorParameterType::Int;
                if (def) param.defaultInt = IntValue(*def, dw);
            } else if (type == "float") {
                param.type = AnimatorParameterType::Float;
                if (def) param.defaultFloat = FloatValue(*def, dw);
            } else if (type == "bool") {
                param.type = AnimatorParameterType::Bool;
                if (def) param.defaultBool = BoolValue(*def, dw);
            } else if (type == "trigger") {
                param.type = AnimatorParameterType::Trigger;
                // A trigger keeps its starting value in the same field as a bool.
                if (def) param.defaultBool = BoolValue(*def, dw);
            } else {
                Fail(At(w, "type"), "expected \"int\", \"float\", \"bool\" or \"trigger\"");
            }
            c_.parameters_.push_back(std::move(param));
        }
    }

    void ReadLayer(const Json& j, const std::string& where) {
        RequireObject(j, where);
        CheckKeys(j, {"name", "weight", "stateMachine"}, where);
        AnimatorLayer layer;
        layer.name = StringValue(Require(j, "name", where), At(where, "name"));
        if (layer.name.empty()) Fail(At(where, "name"), "must not be empty");
        layer.nameHash = NameHash(layer.name);
        for (const AnimatorLayer& other : c_.layers_)
            if (other.nameHash == layer.nameHash)
                Fail(At(where, "name"), "a second layer '" + layer.name + "'");
        layer.defaultWeight = OptFloat(j, "weight", 1.0f, where);
        if (layer.defaultWeight < 0.0f || layer.defaultWeight > 1.0f)
            Fail(At(where, "weight"), "must lie in [0, 1]");
        // States of a layer form one unbroken run in states_. If the first layer adds 3 states,
        // the second starts at 3; once its machines have added 2 more, its count is 5 - 3 = 2.
        layer.firstState = static_cast<int>(c_.states_.size());
        const int layerIndex = static_cast<int>(c_.layers_.size());
        // Stored before the machines are read, since ReadState takes the layer's name from
        // layers_. From here on the local copy is out of date, and later values go into the stored
        // one.
        c_.layers_.push_back(layer);

        // Names need to be unique within a layer only, and pending indices belong to the layer
        // being read, so all three start empty.
        names_.clear();
        pendingStates_.clear();
        pendingMachines_.clear();
        const std::string mw = At(where, "stateMachine");
        // The root machine has no name of its own and takes the layer's; parent -1 marks it as the
        // root.
        const int root = ReadMachine(Require(j, "stateMachine", where), mw, layerIndex, -1, layer.name);
        AnimatorLayer& stored = c_.layers_[layerIndex];
        stored.rootMachine = root;
        stored.stateCount = static_cast<int>(c_.states_.size()) - stored.firstState;

        // A transition may name a state that stands later in the file or inside a sub-machine, so
        // transitions are read once the whole machine tree has claimed its names.
        for (const Pending& p : pendingStates_)
            ReadStateTransitions(p);
        for (const Pending& p : pendingMachines_)
            ReadMachineEntries(p);
    }

    // Creates the machine, its states (contiguous) and its sub-machines, depth first.
    int ReadMachine(const Json& j, const std::string& where, int layer, int parent, const std::string& name) {
        RequireObject(j, where);
        // The two key lists differ on purpose: a root takes any-state transitions but neither a
        // name nor behaviours, and a sub-machine the reverse.
        if (parent < 0)
            CheckKeys(j,
                      {"states", "stateMachines", "defaultState", "entryTransitions", "anyStateTransitions"},
                      where);
        else
            CheckKeys(j,
                      {"name", "states", "stateMachines", "defaultState", "entryTransitions", "behaviours"},
                      where);
        const int index = static_cast<int>(c_.machines_.size());
        {
            // Added before its children, so that they can read their parent's depth and path from
            // machines_. In a layer "Base" a sub-machine "Move" gets depth 1 and the full path
            // "Base.Move".
            AnimatorStateMachine m;
            m.name = name;
            m.layer = layer;
            m.parent = parent;
            m.depth = parent < 0 ? 0 : c_.machines_[parent].depth + 1;
            m.fullPath = parent < 0 ? name : c_.machines_[parent].fullPath + "." + name;
            m.fullPathHash = NameHash(m.fullPath);
            if (const Json* b = Find(j, "behaviours"))
                m.behaviours = ReadBehaviours(*b, At(where, "behaviours"));
            c_.machines_.push_back(std::move(m));
        }
        // The root claims no name, so a transition cannot lead to it by the layer's name. Machine
        // 2 is entered as -3, which keeps machine ids apart from state ids.
        if (parent >= 0) Claim(name, -1 - index, At(where, "name"));

        // The machine's own states are read before it descends, otherwise the states of
        // sub-machines would fall between them.
        if (const Json* states = Find(j, "states")) {
            const std::string sw = At(where, "states");
            ArrayValue(*states, sw);
            for (size_t i = 0; i < states->size(); ++i)
                ReadState((*states)[i], At(sw, i), layer, index);
        }
        if (const Json* subs = Find(j, "stateMachines")) {
            const std::string mw = At(where, "stateMachines");
            ArrayValue(*subs, mw);
            for (size_t i = 0; i < subs->size(); ++i) {
                const std::string w = At(mw, i);
                RequireObject((*subs)[i], w);
                // The name is read here because ReadMachine gets it as an argument, which lets the
                // root use the layer's name in its place.
                const std::string subName = StringValue(Require((*subs)[i], "name", w), At(w, "name"));
                if (subName.empty()) Fail(At(w, "name"), "must not be empty");
                ReadMachine((*subs)[i], w, layer, index, subName);
            }
        }
        pendingMachines_.push_back({&j, where, index});
        return index;
    }

    void ReadState(const Json& j, const std::string& where, int layer, int machine) {
        RequireObject(j, where);
        CheckKeys(j, {"name", "clip", "speed", "speedParameter", "loop", "behaviours", "transitions"}, where);
        AnimatorState s;
        s.name = StringValue(Require(j, "name", where), At(where, "name"));
        if (s.name.empty()) Fail(At(where, "name"), "must not be empty");
        // The index is fixed before the state is stored, so nothing between here and the push_back
        // may add a state.
        const int index = static_cast<int>(c_.states_.size());
        Claim(s.name, index, At(where, "name"));
        const AnimatorStateMachine& m = c_.machines_[machine];
        const std::string& layerName = c_.layers_[layer].name;
        s.layer = layer;
        s.machine = machine;
        s.fullPath = m.fullPath + "." + s.name;
        // Four hashes let a state be found by different spellings. State "Run" in machine "Move"
        // of layer "Base" answers to "Run", "Base.Move.Run", "Base.Run" and "Move.Run". Directly
        // in the root machine the last three are all "Base.Run".
        s.shortNameHash = NameHash(s.name);
        s.fullPathHash = NameHash(s.fullPath);
        s.layerNameHash = NameHash(layerName + "." + s.name);
        s.machineNameHash = NameHash(m.name + "." + s.name);
        if (const Json* clip = Find(j, "clip")) s.clip = ReadStateClip(*clip, At(where, "clip"), s.fullPath);
        s.speed = OptFloat(j, "speed", 1.0f, where);
        if (const Json* p = Find(j, "speedParameter")) {
            const std::string pw = At(where, "speedParameter");
            // ParameterIndex fails on an unknown name, so the index can be used at once on the
            // next line.
            s.speedParameter = ParameterIndex(*p, pw);
            if (c_.parameters_[s.speedParameter].type != AnimatorParameterType::Float)
                Fail(pw, "a speed parameter must be a float");
        }
        // The state's own setting wins over that of its clip, so the clip has to be read first. A
        // state without a clip does not loop unless told to.
        s.loop = OptBool(j, "loop", s.clip ? s.clip->Loop() : false, where);
        if (const Json* b = Find(j, "behaviours")) s.behaviours = ReadBehaviours(*b, At(where, "behaviours"));
        c_.states_.push_back(std::move(s));
        pendingStates_.push_back({&j, where, index});
    }

    std::shared_ptr<const AnimationClip> ReadStateClip(const Json& j, const std::string& where,
                                                       const std::string& statePath) {
        // An object is a clip written in place and named after its state: in a controller "Hero",
        // state "Base.Run" gives "Hero#Base.Run". Anything else must be a string naming a clip for
        // the resolver.
        if (j.is_object()) return ReadClip(j, std::string(name_) + "#" + statePath, where);
        const std::string path = StringValue(j, where);
        // States that name the same path share one clip, and the resolver is asked once for each
        // path.
        if (auto it = clipCache_.find(path); it != clipCache_.end()) return it->second;
        if (!clips_) Fail(where, "clip '" + path + "' named, but no clip loader was given");
        std::string error;
        std::shared_ptr<const AnimationClip> clip = clips_(path, error);
        // The resolver's own reason is preferred; the general text is used when it gave none.
        if (!clip) Fail(where, error.empty() ? "clip '" + path + "' not found" : error);
        clipCache_.emplace(path, clip);
        return clip;
    }

    std::vector<BehaviourDesc> ReadBehaviours(const Json& j, const std::string& where) {
        ArrayValue(j, where);
        std::vector<BehaviourDesc> out;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string w = At(where, i);
            const Json& b = j[i];
            RequireObject(b, w);
            BehaviourDesc desc;
            desc.type = StringValue(Require(b, "type", w), At(w, "type"));
            if (desc.type.empty()) Fail(At(w, "type"), "must not be empty");
            // There is no check for unknown keys here, because all keys besides "type" are passed
            // on as fields. The library's default object sorts its keys, so fields come out in
            // order of name, not in the order of the file.
            for (auto it = b.begin(); it != b.end(); ++it) {
                if (it.key() == "type") continue;
                const std::string fw = At(w, it.key().c_str());
                BehaviourField f;
                f.name = it.key();
                if (it->is_boolean()) {
                    f.value.kind = BehaviourFieldValue::Kind::Bool;
                    f.value.boolean = it->get<bool>();
                } else if (it->is_number()) {
                    f.value.kind = BehaviourFieldValue::Kind::Number;
                    f.value.number = NumberValue(*it, fw);
                } else if (it->is_string()) {
                    f.value.kind = BehaviourFieldValue::Kind::String;
                    f.value.text = it->get<std::string>();
                } else {
                    // Arrays, objects and null end up here, which keeps a field to one plain
                    // value.
                    Fail(fw, "a behaviour field is a number, true or false, or a string");
                }
                desc.fields.push_back(std::move(f));
            }
            out.push_back(std::move(desc));
        }
        return out;
    }

    // States and machines of one layer share one name space, so that a
    // transition's "to" is never ambiguous. State ids are >= 0, machine ids are
    // -1 - machine index.
    void Claim(const std::string& name, int id, const std::string& where) {
        // emplace leaves the first holder of a name in place and reports that it did, so lookup
        // and duplicate check are one step.
        if (!names_.emplace(name, id).second)
            Fail(where, "the name '" + name + "' is used twice in this layer");
    }

    int ParameterIndex(const Json& j, const std::string& where) {
        const std::string name = StringValue(j, where);
        // A negative answer means not found. Parameters must have been read by now, which Read
        // sees to.
        const int p = c_.FindParameter(NameHash(name));
        if (p < 0) Fail(where, "unknown parameter '" + name + "'");
        return p;
    }

    std::vector<AnimatorCondition> ReadConditions(const Json& j, const std::string& where) {
        ArrayValue(j, where);
        std::vector<AnimatorCondition> out;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string w = At(where, i);
            const Json& c = j[i];
            RequireObject(c, w);
            CheckKeys(c, {"parameter", "mode", "threshold"}, w);
            AnimatorCondition cond;
            cond.parameter = ParameterIndex(Require(c, "parameter", w), At(w, "parameter"));
            const AnimatorParameterType type = c_.parameters_[cond.parameter].type;
            const std::string mode = StringValue(Require(c, "mode", w), At(w, "mode"));
            const std::string mw = At(w, "mode");
            // The spelling must match exactly, so "if" or "greater" is refused.
            static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
                {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
                {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
                {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
            bool known = false;
            for (const auto& [n, m] : kModes)
                if (mode == n) {
                    cond.mode = m;
                    known = true;
                }
            if (!known) Fail(mw, "expected If, IfNot, Greater, Less, Equals or NotEqual");
            const bool boolean =
                type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            const bool test =
                cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            // The mode must belong to the parameter's kind. For a float with "If", boolean is
            // false and test is true, so they differ and the second message is given.
            if (boolean != test)
                Fail(mw, boolean ? "a bool or trigger takes If or IfNot"
                                 : "an int or float takes Greater, Less, Equals or NotEqual");
            if (const Json* t = Find(c, "threshold")) {
                const std::string tw = At(w, "threshold");
                if (boolean) Fail(tw, "If and IfNot take no threshold");
                if (type == AnimatorParameterType::Int) {
                    // An int parameter needs a whole threshold, so 2.5 is an error. The float copy
                    // may be rounded, as 16777217 becomes 16777216, while intThreshold stays
                    // exact.
                    cond.intThreshold = IntValue(*t, tw);
                    cond.threshold = static_cast<float>(cond.intThreshold);
                } else {
                    cond.threshold = FloatValue(*t, tw);
                }
            } else if (!boolean) {
                // A comparison without a threshold is refused rather than quietly measured against
                // a default.
                Fail(w, "missing 'threshold'");
            }
            out.push_back(cond);
        }
        return out;
    }

    // Sets target and destination from a "to" name.
    void ReadDestination(const Json& j, const std::string& where, AnimatorTransition& t) {
        const std::string name = StringValue(j, where);
        // The bare name is looked up, not a full path, and the search covers the current layer
        // alone.
        auto it = names_.find(name);
        if (it == names_.end()) Fail(where, "no state or state machine '" + name + "' in this layer");
        if (it->second >= 0) {
            t.target = TransitionTarget::State;
            t.destination = it->second;
        } else {
            t.target = TransitionTarget::StateMachine;
            // Undoes the encoding made by ReadMachine: an id of -3 gives -1 - (-3) = 2.
            t.destination = -1 - it->second;
        }
    }

    // Where a transition stands decides which keys it may have: "exit" belongs to a state's
    // transitions, "canTransitionToSelf" to any-state ones, and an entry takes just a target and
    // conditions.
    enum class Kind { State, AnyState, Entry };

    AnimatorTransition ReadTransition(const Json& j, const std::string& where, Kind kind) {
        RequireObject(j, where);
        if (kind == Kind::Entry)
            CheckKeys(j, {"to", "conditions"}, where);
        else if (kind == Kind::AnyState)
            CheckKeys(j,
                      {"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration", "offset",
                       "interruption", "canTransitionToSelf"},
                      where);
        else
            CheckKeys(j,
                      {"to", "exit", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                       "offset", "interruption"},
                      where);
        AnimatorTransition t;
        // For any-state and entry transitions the key check has already refused "exit", so this is
        // false for them.
        const bool toExit = OptBool(j, "exit", false, where);
        const Json* to = Find(j, "to");
        // "exit": false beside a "to" is accepted, because only a true value competes with the
        // target.
        if (toExit && to) Fail(where, "give either 'to' or 'exit', not both");
        if (toExit)
            t.target = TransitionTarget::Exit;
        else if (to)
            ReadDestination(*to, At(where, "to"), t);
        else
            Fail(where, kind == Kind::State ? "missing 'to' (or \"exit\": true)" : "missing 'to'");
        if (const Json* c = Find(j, "conditions")) t.conditions = ReadConditions(*c, At(where, "conditions"));
        // An entry transition has no timing, so the remaining fields keep their starting values.
        if (kind == Kind::Entry) return t;

        const Json* exitTime = Find(j, "exitTime");
        // Giving an exit time is enough to switch it on. An explicit "hasExitTime": false still
        // wins; the time is then stored but the flag stays off, and conditions become necessary.
        t.hasExitTime = OptBool(j, "hasExitTime", exitTime != nullptr, where);
        if (exitTime) t.exitTime = FloatValue(*exitTime, At(where, "exitTime"));
        // There is no upper limit, so an exit time above 1 is accepted.
        if (t.exitTime < 0.0f) Fail(At(where, "exitTime"), "must not be negative");
        if (!t.hasExitTime && t.conditions.empty())
            Fail(where, "a transition needs conditions or an exit time, else it would fire every frame");
        t.duration = OptFloat(j, "duration", 0.0f, where);
        if (t.duration < 0.0f) Fail(At(where, "duration"), "must not be negative");
        t.hasFixedDuration = OptBool(j, "fixedDuration", false, where);
        t.offset = OptFloat(j, "offset", 0.0f, where);
        if (t.offset < 0.0f) Fail(At(where, "offset"), "must not be negative");
        if (const Json* in = Find(j, "interruption")) {
            const std::string s = StringValue(*in, At(where, "interruption"));
            if (s == "none")
                t.interruption = TransitionInterruption::None;
            else if (s == "currentState")
                t.interruption = TransitionInterruption::CurrentState;
            else if (s == "nextState")
                t.interruption = TransitionInterruption::NextState;
            else
                Fail(At(where, "interruption"), "expected \"none\", \"currentState\" or \"nextState\"");
        }
        // Stays false for a state's own transitions, where the key is not allowed.
        t.canTransitionToSelf = OptBool(j, "canTransitionToSelf", false, where);
        return t;
    }

    std::vector<AnimatorTransition> ReadTransitions(const Json& j, const std::string& where, Kind kind) {
        ArrayValue(j, where);
        std::vector<AnimatorTransition> out;
        for (size_t i = 0; i < j.size(); ++i)
            out.push_back(ReadTransition(j[i], At(where, i), kind));
        return out;
    }

    void ReadStateTransitions(const Pending& p) {
        if (const Json* t = Find(*p.json, "transitions"))
            c_.states_[p.index].transitions = ReadTransitions(*t, At(p.where, "transitions"), Kind::State);
    }

    // Tells whether a target lies strictly below the given machine. Callers pass targets set by
    // ReadDestination, so a target is a state or a machine and never an exit, and its destination
    // is a valid index.
    bool InsideMachine(const AnimatorTransition& t, int machine) const {
        if (t.target == TransitionTarget::State) return c_.StateInMachine(t.destination, machine);
        // The walk begins at the target's parent, so a machine does not count as inside itself;
        // otherwise entering it could lead back to it forever. With machine 2 under 1 under 0,
        // target 2 is inside 1 and 0 but not inside 2.
        for (int m = c_.machines_[t.destination].parent; m >= 0; m = c_.machines_[m].parent)
            if (m == machine) return true;
        return false;
    }

    void ReadMachineEntries(const Pending& p) {
        const Json& j = *p.json;
        // This reference holds because no machine is added during the pass over pending entries.
        AnimatorStateMachine& m = c_.machines_[p.index];
        if (const Json* any = Find(j, "anyStateTransitions"))
            m.anyStateTransitions = ReadTransitions(*any, At(p.where, "anyStateTransitions"), Kind::AnyState);
        // Entry transitions must lead inside the machine, so that resolving an entry
        // always goes deeper and ends.
        if (const Json* entry = Find(j, "entryTransitions")) {
            const std::string ew = At(p.where, "entryTransitions");
            m.entryTransitions = ReadTransitions(*entry, ew, Kind::Entry);
            for (size_t i = 0; i < m.entryTransitions.size(); ++i)
                if (!InsideMachine(m.entryTransitions[i], p.index))
                    Fail(At(At(ew, i), "to"), "an entry transition must lead into its own state machine");
        }
        if (const Json* def = Find(j, "defaultState")) {
            const std::string dw = At(p.where, "defaultState");
            // The default may be a state or a sub-machine, at any depth below this machine.
            ReadDestination(*def, dw, m.defaultEntry);
            if (!InsideMachine(m.defaultEntry, p.index))
                Fail(dw, "the default must lie inside its state machine");
        } else {
            // Without a given default the first state directly in this machine is taken, and
            // failing that its first direct sub-machine. States of deeper machines are not
            // considered here, as their own machine chooses among them.
            int first = -1;
            for (size_t s = 0; s < c_.states_.size() && first < 0; ++s)
                if (c_.states_[s].machine == p.index) first = static_cast<int>(s);
            if (first >= 0) {
                m.defaultEntry.target = TransitionTarget::State;
                m.defaultEntry.destination = first;
            } else {
                for (size_t s = 0; s < c_.machines_.size() && first < 0; ++s)
                    if (c_.machines_[s].parent == p.index) first = static_cast<int>(s);
                // Reached when the machine has neither states nor sub-machines. As each
                // sub-machine passes through the same check, a chain of defaults ends at a state.
                if (first < 0) Fail(p.where, "a state machine needs at least one state");
                m.defaultEntry.target = TransitionTarget::StateMachine;
                m.defaultEntry.destination = first;
            }
        }
    }

    // States' behaviours first, then machines', in index order; the animator makes
    // its instances in the same order.
    void AssignBehaviourSlots() {
        // Gives each owner a consecutive range of slots. Two states with 2 and 0 behaviours and
        // one machine with 1 get the starts 0, 2 and 2, and the total is 3. An owner without
        // behaviours shares its start with the next one, so the start means nothing without the
        // count.
        int next = 0;
        for (AnimatorState& s : c_.states_) {
            s.firstBehaviour = next;
            next += static_cast<int>(s.behaviours.size());
        }
        for (AnimatorStateMachine& m : c_.machines_) {
            m.firstBehaviour = next;
            next += static_cast<int>(m.behaviours.size());
        }
        c_.behaviourCount_ = next;
    }

    // Numbers each distinct bone path once across all layers, in order of first use. Clips with
    // curves for "Body", "Head" and for "Head", "Arm" give the table Body, Head, Arm and the curve
    // lists 0, 1 and 1, 2.
    void BuildBoneTable() {
        std::unordered_map<std::string, int> index;
        for (AnimatorState& s : c_.states_) {
            // A state without a clip keeps an empty curve list.
            if (!s.clip) continue;
            for (const BoneCurve& curve : s.clip->Curves()) {
                // The table's size is the next free number. It is used if the path is new;
                // otherwise emplace keeps the earlier number and the offered one is dropped.
                auto [it, added] = index.emplace(curve.path, static_cast<int>(c_.bonePaths_.size()));
                if (added) c_.bonePaths_.push_back(curve.path);
                // One entry per curve in the clip's own order, so curveBones[i] belongs to
                // Curves()[i].
                s.curveBones.push_back(it->second);
            }
        }
    }

    AnimatorController& c_;
    const AnimatorController::ClipResolver& clips_;
    std::string_view name_;
    // Names of the current layer: state indices as they are, machine indices as -1 - index.
    std::unordered_map<std::string, int> names_;
    std::vector<Pending> pendingStates_;
    std::vector<Pending> pendingMachines_;
    // Kept across layers, unlike the name map, so layers can share clips too.
    std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> clipCache_;
};

}  // namespace anim_detail

// Returns a finished controller, or null with the reason in error; on success error is left as it
// was.
std::shared_ptr<AnimatorController> AnimationFileParser::ParseController(
    std::string_view text, std::string_view name, const AnimatorController::ClipResolver& clips,
    std::string& error) {
    try {
        // A local of this block, so the document outlives the reader that points into it.
        const Json root = ParseText(text);
        std::shared_ptr<AnimatorController> c(new AnimatorController());
        c->name_ = std::string(name);
        // If this throws, the half-filled controller is released as the stack unwinds, and callers
        // never see it.
        anim_detail::ControllerReader(*c, clips, name).Read(root);
        return c;
    } catch (const ParseFailure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        // ParseFailure does not derive from std::exception, so two handlers are needed; this one
        // takes what the standard library or the JSON library throws.
        error = e.what();
    }
    return nullptr;
}

std::shared_ptr<AnimationClip> AnimationFileParser::ParseClip(std::string_view text, std::string_view name,
                                                              std::string& error) {
    try {
        // The empty place makes error paths start at the clip's own keys, such as
        // "curves[0].path".
        return ReadClip(ParseText(text), std::string(name), "");
    } catch (const ParseFailure& f) {
        error = f.message;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return nullptr;
}

}  // namespace engine
