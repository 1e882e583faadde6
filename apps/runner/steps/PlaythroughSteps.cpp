/*
 * Plays three scenario steps and keeps what they share. "remember" copies a value out of the state
 * line through Lookup, and Substitute later puts it into another step's text, working out a sum
 * where there is one. "server-record" runs over several calls: ServerRecord waits for the saves,
 * posts one request and compares the reply with the game's record, and AddState prints the stored
 * result. Attach and Detach tie the frame shooter and the request to one engine, while remembered
 * values, the folder and the next picture number live on.
 */
#include "apps/runner/steps/PlaythroughSteps.h"

#include <cctype>
#include <chrono>
#include <optional>
#include <vector>

#include "apps/runner/ScriptRunner.h"
#include "apps/runner/steps/FrameShooter.h"
#include "core/GameManager.h"
#include "data/UserController.h"
#include "online/CloudSave.h"
#include "online/ServerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpForm.h"

using json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

namespace {

// The saves of a step or two reach a server on loopback well within this.
constexpr double kServerSeconds = 15.0;

// The record the server held at the last read, the game's own at that moment,
// and the fields where they differ.
struct RecordRead {
    json server;
    bool matches = false;
    json differs = json::array();
};

// Empty until a read has succeeded. It is static because AddState has no PlaythroughSteps object
// to ask.
std::optional<RecordRead>& LastRead() {
    static std::optional<RecordRead> read;
    return read;
}

// The record's counter lists (clips, props) grow with zeros when they are read:
// [] and [0, 0, 0, 0] hold the same. Trailing zeros go before comparing.
json Trimmed(const json& value) {
    // Only zeros at the end go: [3, 0, 0] becomes [3], while [0, 2] stays as it is. Lists nested
    // deeper in a value are not trimmed.
    if (!value.is_array()) return value;
    json out = value;
    while (!out.empty() && out.back().is_number() && out.back() == 0) out.erase(out.size() - 1);
    return out;
}

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

}  // namespace

// One read of the server's record: the phase, and the reply once it came.
struct PlaythroughSteps::Fetch {
    Clock::time_point started = Clock::now();
    std::string uid;
    bool sent = false;
    bool replied = false;
    engine::HttpResponse reply;
};

// Constructor and destructor are defined here because unique_ptr<FrameShooter> needs the whole
// class, which the header only declares.
PlaythroughSteps::PlaythroughSteps() = default;

PlaythroughSteps::~PlaythroughSteps() {
    Detach();
}

bool PlaythroughSteps::Handles(const std::string& name) {
    return name == "remember" || name == "server-record" || name == "frame-shots";
}

std::string PlaythroughSteps::Check(const ScenarioStep& s) {
    const size_t n = s.args.size();
    if (s.name == "remember") {
        if (n != 2) return "remember takes a name and a key of the state line";
        // Substitute ends a name at the first character outside this set, so a name with a dash
        // could not be found again. The cast keeps isalnum defined for bytes above 127.
        for (char c : s.args[0])
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return "'" + s.args[0] + "': a name is letters, digits and _";
        return {};
    }
    if (s.name == "server-record") return n == 0 ? "" : "server-record takes no argument";
    if (s.name == "frame-shots") return n == 1 ? "" : "frame-shots takes a folder";
    return "unknown step '" + s.name + "'";
}

// Follows one part of the key per turn: "race.racers.0.z" goes through two objects, then index 0
// of an array, then a field. The result points into the state passed in and is valid only as long
// as that lives.
const json* PlaythroughSteps::Lookup(const json& state, const std::string& key) {
    const json* v = &state;
    size_t start = 0;
    while (true) {
        const size_t dot = key.find('.', start);
        const std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // Objects are tried first, so a part made of digits is a key in an object and an index
        // only in an array.
        if (v->is_object() && v->contains(part)) {
            v = &(*v)[part];
        } else if (v->is_array() && !part.empty() && part.find_first_not_of("0123456789") == std::string::npos &&
                   std::stoul(part) < v->size()) {
            v = &(*v)[std::stoul(part)];
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) return v;
        start = dot + 1;
    }
}

namespace {

// "1634-500" -> "1134": whole numbers joined by +, - and *, left to right with
// * first; nullopt for anything else (a text that only looks partly numeric).
std::optional<long long> Arithmetic(const std::string& text) {
    // Each finished product waits here with its sign. "10-2*3" stores 10, builds 2*3 = 6 under the
    // minus, stores -6 and sums to 4.
    std::vector<long long> terms;  // summed at the end
    long long product = 0;
    int sign = 1;
    size_t i = 0;
    auto number = [&](long long& out) {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        // At most 15 digits keep stoll within range. A missing number fails too, so "-5" or "5+"
        // is no sum and stays text.
        if (i == start || i - start > 15) return false;
        out = std::stoll(text.substr(start, i - start));
        return true;
    };
    if (!number(product)) return std::nullopt;
    while (i < text.size()) {
        const char op = text[i++];
        long long next = 0;
        if (!number(next)) return std::nullopt;
        if (op == '*') {
            // Extends the product being built, which is what lets * bind before + and -.
            product *= next;
        } else if (op == '+' || op == '-') {
            terms.push_back(sign * product);
            sign = op == '+' ? 1 : -1;
            product = next;
        } else {
            return std::nullopt;
        }
    }
    terms.push_back(sign * product);
    long long sum = 0;
    for (long long v : terms) sum += v;
    return sum;
}

}  // namespace

std::string PlaythroughSteps::Substitute(const std::string& text) const {
    // A text without "$" returns here, before any arithmetic: "5-3" stays "5-3".
    if (remembered_.empty() || text.find('$') == std::string::npos) return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '$') {
            size_t end = i + 1;
            while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            // The longest run of name characters counts as the name. With only "gold" remembered,
            // "$gold2" is not replaced, and its "$" is copied like any other character.
            if (auto it = remembered_.find(text.substr(i + 1, end - i - 1)); end > i + 1 && it != remembered_.end()) {
                out += it->second;
                i = end;
                continue;
            }
        }
        out += text[i++];
    }
    // A remembered number with a sum: "$gold-500".
    if (out.find_first_of("+-*") != std::string::npos)
        if (std::optional<long long> v = Arithmetic(out)) return std::to_string(*v);
    return out;
}

void PlaythroughSteps::Attach(engine::Engine& engine) {
    // Lets go of the previous shooter first, so that its picture number is carried into the new
    // one.
    Detach();
    engine_ = &engine;
    if (!shotFolder_.empty()) shooter_ = std::make_unique<FrameShooter>(engine, shotFolder_, nextShot_);
}

void PlaythroughSteps::Detach() {
    // The number must be read before the shooter goes. Call this while the attached engine still
    // exists, since the shooter's destructor removes itself from it.
    if (shooter_) nextShot_ = shooter_->NextNumber();
    shooter_.reset();
    // Drops a read in flight: its late reply is ignored, and a server-record step still waiting
    // fails at its next call.
    fetch_.reset();
    engine_ = nullptr;
}

PlaythroughSteps::Outcome PlaythroughSteps::Play(const ScenarioStep& s, bool first, bool headless) {
    if (s.name == "remember") {
        const json state = ScriptRunner::State();
        const json* v = Lookup(state, s.args[1]);
        if (!v) return {Status::Fail, "the state has no key \"" + s.args[1] + "\""};
        // The value is copied as text because the state is local to this call. dump() would put
        // quotes around a string.
        remembered_[s.args[0]] = v->is_string() ? v->get<std::string>() : v->dump();
        return {};
    }
    if (s.name == "frame-shots") {
        // Headless the step still counts as done, so the same script can run both ways.
        if (headless) {
            engine::Log::Info("no frame shots headless: {}", s.args[0]);
            return {};
        }
        if (!engine_) return {Status::Fail, "the script is not attached to a game"};
        // Kept beside the shooter so that Attach can make a new one for the next engine.
        shotFolder_ = s.args[0];
        shooter_ = std::make_unique<FrameShooter>(*engine_, shotFolder_, nextShot_);
        return {};
    }
    // Of the names Handles accepts, only server-record is left here.
    return ServerRecord(first);
}

// Called again until it returns something other than Wait; the phase is kept in fetch_. Both time
// limits count from the first call: the saves have 15 s and the whole read 30 s, so saves that
// take 10 s leave 20 s for the reply.
PlaythroughSteps::Outcome PlaythroughSteps::ServerRecord(bool first) {
    GameManager* gm = GameManager::Instance();
    UserController& user = UserController::Instance();
    if (first) {
        if (!gm || gm->UserID.empty() || !user.HasRecord()) return {Status::Fail, "nobody is logged in"};
        fetch_ = std::make_shared<Fetch>();
        // Held for the whole step, so the wait for the saves and the request concern the same
        // player.
        fetch_->uid = gm->UserID;
    }
    if (!fetch_) return {Status::Fail, "the read of the record was dropped"};
    Fetch& f = *fetch_;
    const double waited = SecondsSince(f.started);
    if (!f.sent) {
        // The record on the server is compared once every save has been delivered.
        CloudSave& cloud = CloudSave::Instance();
        if (cloud.Busy(f.uid) || cloud.PendingText(f.uid)) {
            if (waited >= kServerSeconds)
                return {Status::Fail, "the saves of " + f.uid + " had not reached the server after " +
                                          std::to_string(static_cast<int>(kServerSeconds)) + " s"};
            return {Status::Wait, {}};
        }
        engine::HttpForm form;
        form.AddField("uid", f.uid);
        // The reply may come after Detach has dropped the read. A weak pointer does not keep the
        // Fetch alive, and the callback then does nothing.
        std::weak_ptr<Fetch> weak = fetch_;
        engine::HttpClient::Instance().PostForm(ServerSettings::Current().Url("/runner/load.php"), form,
                                                kServerSeconds, [weak](const engine::HttpResponse& r) {
                                                    if (auto p = weak.lock()) {
                                                        p->reply = r;
                                                        p->replied = true;
                                                    }
                                                });
        // Set at once, so later calls wait for the reply and do not post again.
        f.sent = true;
        return {Status::Wait, {}};
    }
    if (!f.replied) {
        if (waited >= 2 * kServerSeconds) return {Status::Fail, "the server did not answer the read of the record"};
        return {Status::Wait, {}};
    }
    const engine::HttpResponse reply = f.reply;
    fetch_.reset();
    if (reply.networkError) return {Status::Fail, "the read of the record failed: " + reply.error};
    const json envelope = json::parse(reply.body, nullptr, false);
    if (!envelope.is_object() || !envelope.contains("err") || envelope["err"] != 0 || !envelope.contains("data"))
        return {Status::Fail, "the server holds no record of " + f.uid + ": " + reply.body};
    // The payload is the record, as an object or as the text of one.
    json server = envelope["data"];
    // Parsing without exceptions turns a bad text into a discarded value, which the object test
    // below reports as a failure.
    if (server.is_string()) server = json::parse(server.get<std::string>(), nullptr, false);
    if (!server.is_object()) return {Status::Fail, "the server's record is not an object: " + reply.body};
    const json local = json::parse(engine::ToJson(user.userInfo), nullptr, false);
    RecordRead read;
    read.server = server;
    // This loop finds fields that differ or that the server lacks; the next adds those only the
    // server has, so no key is listed twice. Game {gold: 5, clips: [0, 0]} against server {gold:
    // 4, clips: [], x: 1} gives ["gold", "x"].
    for (const auto& [key, value] : local.items())
        if (!server.contains(key) || Trimmed(server[key]) != Trimmed(value)) read.differs.push_back(key);
    for (const auto& [key, value] : server.items())
        if (!local.contains(key)) read.differs.push_back(key);
    read.matches = read.differs.empty();
    // Stored only after a comparison: a failed read leaves the earlier result in the state line. A
    // mismatch is still Done, and the script has to check for it.
    LastRead() = std::move(read);
    return {};
}

void PlaythroughSteps::AddState(json& s) {
    const std::optional<RecordRead>& read = LastRead();
    if (!read) return;
    s["serverRecord"] = read->server;
    s["serverRecordMatches"] = read->matches;
    s["serverRecordDiffers"] = read->differs;
}
