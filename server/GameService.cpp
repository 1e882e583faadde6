/*
 * Turns the decoded form fields of one request into a ServiceReply. The form-taking endpoints
 * return a 400 at the first missing or malformed field, so nothing reaches storage before its
 * input has passed. Storage calls run as lambdas inside Guarded, which maps a StorageError to one
 * common reply. Record splits into a load and a save path, and both consult the optional race
 * verifier: saving replays a record before storing it, loading hides tracks that cannot be
 * replayed. Most game-level results travel as an envelope with an ErrorCode, and refusals carry an
 * HTTP status as well.
 */
#include "server/GameService.h"

#include <spdlog/spdlog.h>

#include <limits>

#include "server/DecimalText.h"
#include "server/PlayerRecordParser.h"
#include "server/RaceRecordParser.h"
#include "server/RequestContext.h"
#include "server/SaveSignature.h"
#include "server/ServerClock.h"
#include "server/StorageError.h"
#include "server/UidValidator.h"

namespace runner::server {
namespace {

// Range limits handed to DecimalText::Parse for race and frames, so the later casts to
// std::int32_t cannot change a value: 2147483647 is the largest that fits.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

ServiceReply BadRequest(std::string message) {
    return ServiceReply::Error(400, ErrorCode::kBadRequest, std::move(message));
}

ServiceReply Missing(std::string_view field) {
    return BadRequest("missing field: " + std::string(field));
}

// Runs a storage call; a database failure becomes a 503 that the game retries.
template <typename Function>
ServiceReply Guarded(const char* what, Function&& function) {
    // Only StorageError is handled here; another exception type passes through to the caller. The
    // cause goes to the log with the request id, while the client gets a fixed text without
    // database details.
    try {
        return function();
    } catch (const StorageError& e) {
        spdlog::error("[{}] {} failed: {}", RequestContext::Id(), what, e.what());
        return ServiceReply::Error(503, ErrorCode::kUnavailable, "storage unavailable, try again");
    }
}

}  // namespace

// The storage and the metrics are held by reference and must outlive the service. GameServer
// declares both before its service_ member, so they are destroyed after it.
GameService::GameService(Settings settings, Storage& storage, Metrics& metrics, UserIdGenerator ids)
    : settings_(std::move(settings)), storage_(storage), metrics_(metrics), ids_(std::move(ids)) {}

ServiceReply GameService::Version(const FormData& form) const {
    const auto ver = form.Get("ver");
    if (!ver) return Missing("ver");
    // The version text is the build's own: a release names it "1.3.0", a test
    // build "1.3.0-rc1" or "v1.3". With no minimum every build plays; with one,
    // the leading dotted numbers decide, and a text without any plays too (the
    // game would show a refusal as a download panel, which a build that cannot
    // be compared does not deserve), with a note in the log.
    if (settings_.minVersion.IsZero()) return ServiceReply::Envelope(ErrorCode::kOk, "");
    const auto version = VersionText::ParseLeading(*ver);
    if (!version) {
        std::string shown;
        // At most 40 bytes are logged, and control characters become '?', so a line break in the
        // field cannot split the log entry. The cast matters where char is signed: byte 0xC3 would
        // be -61 there, below 0x20, and every non-ASCII byte would turn into '?'.
        for (const char c : ver->substr(0, 40))
            shown.push_back(static_cast<unsigned char>(c) < 0x20 ? '?' : c);
        spdlog::info("[{}] version text \"{}\" starts with no number; let in", RequestContext::Id(), shown);
        return ServiceReply::Envelope(ErrorCode::kOk, "");
    }
    // Strictly below the minimum is refused: with a minimum of 1.3.0, 1.2.9 gets the download URL
    // and 1.3.0 plays.
    if (version->Compare(settings_.minVersion) < 0) {
        return ServiceReply::Envelope(ErrorCode::kVersionTooOld, settings_.downloadUrl);
    }
    return ServiceReply::Envelope(ErrorCode::kOk, "");
}

ServiceReply GameService::Video() const {
    if (settings_.videoUrl.empty()) return ServiceReply::Envelope(ErrorCode::kNoVideo, "");
    return ServiceReply::Envelope(ErrorCode::kOk, settings_.videoUrl);
}

// Plain text ending in a newline, not an envelope as the other endpoints send on success.
ServiceReply GameService::Now() const {
    return ServiceReply::Text(ServerClock::Now() + "\n");
}

ServiceReply GameService::NewUserId() const {
    return Guarded("issuing a user id", [&] {
        // Registering the id is itself the test for whether it is free: false means taken, and the
        // next round draws again. A StorageError ends the loop at once through Guarded, without
        // using up the remaining attempts.
        for (int attempt = 0; attempt < kIdAttempts; ++attempt) {
            const std::string id = ids_.Next();
            if (storage_.RegisterUserId(id, ServerClock::NowMillis()))
                return ServiceReply::Envelope(ErrorCode::kOk, id);
            spdlog::warn("[{}] new user id {} was taken, drawing another", RequestContext::Id(), id);
        }
        return ServiceReply::Error(503, ErrorCode::kUnavailable, "could not issue a user id");
    });
}

ServiceReply GameService::Load(const FormData& form) const {
    const auto uid = form.Get("uid");
    if (!uid) return Missing("uid");
    if (auto why = UidValidator::Problem(*uid)) return BadRequest(*why);
    return Guarded("loading a record", [&] {
        const std::optional<std::string> record = storage_.LoadPlayer(std::string(*uid));
        // A uid without a record is an ordinary answer with its own code, distinct from the 503 of
        // a failed lookup.
        if (!record) return ServiceReply::Envelope(ErrorCode::kNotFound, "no record");
        return ServiceReply::Envelope(ErrorCode::kOk, *record);
    });
}

ServiceReply GameService::Save(const FormData& form) const {
    const auto uid = form.Get("uid");
    const auto pwd = form.Get("pwd");
    const auto data = form.Get("data");
    if (!uid) return Missing("uid");
    if (!pwd) return Missing("pwd");
    if (!data) return Missing("data");
    if (auto why = UidValidator::Problem(*uid)) return BadRequest(*why);
    // Checked after the uid's form, so the warning logs a uid that passed UidValidator, and before
    // the record is parsed, so a refused save costs no parsing.
    if (!SaveSignature::Matches(settings_.salt, *uid, *pwd)) {
        spdlog::warn("[{}] save for uid {} refused: bad signature", RequestContext::Id(), *uid);
        return ServiceReply::Error(403, ErrorCode::kBadSignature, "bad signature");
    }
    std::string why;
    // The checkID comes out of the record text itself, not from a form field; on failure the
    // parser leaves its reason in why.
    const std::optional<std::uint32_t> checkId = PlayerRecordParser::Parse(*data, why);
    if (!checkId) return BadRequest(why);

    return Guarded("saving a record", [&] {
        PlayerSave save{std::string(*uid), *checkId, std::string(*data), ServerClock::NowMillis()};
        const SaveOutcome outcome = storage_.SavePlayer(save);
        // Counts refused and stale saves as well as applied ones. A save that throws is not
        // counted, as the exception leaves the lambda first.
        metrics_.CountSave(outcome);
        switch (outcome) {
            case SaveOutcome::Applied:
                return ServiceReply::Envelope(ErrorCode::kOk, "saved");
            case SaveOutcome::Stale:
                // Acknowledged all the same: the game retries anything but 0, and a
                // newer record is already stored.
                spdlog::debug("[{}] stale save for uid {} (checkID {}) ignored", RequestContext::Id(), *uid,
                              *checkId);
                return ServiceReply::Envelope(ErrorCode::kOk, "stale");
            // Leaves the switch for the 409 below. A SaveOutcome added without a case of its own
            // would end there too.
            case SaveOutcome::TooFarAhead:
                break;
        }
        spdlog::warn("[{}] save for uid {} refused: checkID {} too far ahead of the stored record",
                     RequestContext::Id(), *uid, *checkId);
        return ServiceReply::Error(409, ErrorCode::kCounterTooFarAhead,
                                   "checkID too far ahead of the stored record");
    });
}

// A request without an action field is a load; an action other than "save" is a 400, not treated
// as a load.
ServiceReply GameService::Record(const FormData& form) const {
    const auto action = form.Get("action");
    if (!action) return LoadRaceRecords(form);
    if (*action == "save") return SaveRaceRecord(form);
    return BadRequest("unknown action");
}

ServiceReply GameService::LoadRaceRecords(const FormData& form) const {
    const auto uidField = form.Get("uid");
    const auto raceField = form.Get("race");
    if (!uidField) return Missing("uid");
    if (!raceField) return Missing("race");
    // The game sends "anonymous" for a player without an id.
    const std::string uid = uidField->empty() ? "anonymous" : std::string(*uidField);
    // Runs after the substitution, so "anonymous" itself has to pass UidValidator.
    if (auto why = UidValidator::Problem(uid)) return BadRequest(*why);
    const auto race = DecimalText::Parse(*raceField, kInt32Min, kInt32Max);
    if (!race) return BadRequest("race is not an integer");

    // Records of a track that cannot be replayed were stored unchecked: never opponents.
    if (verifier_ && !verifier_->Replayable(static_cast<std::int32_t>(*race))) {
        // The same empty list a search without matches gives, returned without a storage call.
        return ServiceReply::EnvelopeOfJson(ErrorCode::kOk, "[]");
    }
    return Guarded("loading race records", [&] {
        const auto rows = storage_.FindOpponents(static_cast<std::int32_t>(*race), uid, kOpponents);
        // Starting from array() makes an empty result dump as [] where a default-constructed value
        // would dump as null. The ordered type keeps the keys in the order written below.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const RaceRecordRow& row : rows) {
            // Frames go out as a JSON string, so 1200 is sent as "1200".
            list.push_back({{"id", row.id},
                            {"race", row.race},
                            {"uid", row.uid},
                            {"data", row.data},
                            {"frames", std::to_string(row.frames)},
                            {"pubtime", row.pubtime}});
        }
        // Compact output with UTF-8 left unescaped. Invalid UTF-8 in a stored field is replaced by
        // U+FFFD; the default strict handler would throw an exception that Guarded does not catch.
        return ServiceReply::EnvelopeOfJson(
            ErrorCode::kOk, list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    });
}

ServiceReply GameService::SaveRaceRecord(const FormData& form) const {
    const auto uidField = form.Get("uid");
    const auto raceField = form.Get("race");
    const auto data = form.Get("data");
    const auto framesField = form.Get("frames");
    if (!uidField) return Missing("uid");
    if (!raceField) return Missing("race");
    if (!data) return Missing("data");
    if (!framesField) return Missing("frames");
    // Has to be the same substitute text as in LoadRaceRecords, so that players without an id go
    // by one uid on both paths.
    const std::string uid = uidField->empty() ? "anonymous" : std::string(*uidField);
    if (auto why = UidValidator::Problem(uid)) return BadRequest(*why);
    const auto race = DecimalText::Parse(*raceField, kInt32Min, kInt32Max);
    if (!race) return BadRequest("race is not an integer");
    // Zero frames are accepted, negative ones are not, whereas race may be any 32-bit integer.
    const auto frames = DecimalText::Parse(*framesField, 0, kInt32Max);
    if (!frames) return BadRequest("frames is not a non-negative integer");
    std::string why;
    if (!RaceRecordParser::Check(*data, why)) return BadRequest(why);
    if (verifier_) {
        // Starts at 0 so the refusal log has a defined value even if the check sets none.
        std::int32_t replayed = 0;
        const auto outcome = verifier_->Check(static_cast<std::int32_t>(*race), *data,
                                              static_cast<std::int32_t>(*frames), &replayed);
        // Two outcomes go on to storage: Verified, and Unverified with a note in the log. Any
        // other ends here, before storage is touched.
        if (outcome != RaceVerifier::Outcome::Verified && outcome != RaceVerifier::Outcome::Unverified) {
            spdlog::warn("race record of uid {} on track {} refused: {} (claims {} frames, replay {})", uid,
                         *race, RaceVerifier::Describe(outcome), *frames, replayed);
            // The one code serves as both the HTTP status and the envelope's code.
            return ServiceReply::Error(ErrorCode::kRecordRefused, ErrorCode::kRecordRefused,
                                       std::string("race record refused: ") + RaceVerifier::Describe(outcome));
        }
        if (outcome == RaceVerifier::Outcome::Unverified) {
            spdlog::info("race record of uid {} on random track {} stored unverified", uid, *race);
        }
    }

    return Guarded("saving a race record", [&] {
        NewRaceRecord record;
        record.race = static_cast<std::int32_t>(*race);
        record.uid = uid;
        record.data = std::string(*data);
        record.frames = static_cast<std::int32_t>(*frames);
        // Pubtime and createdAtMs come from two separate clock readings, so they can differ
        // slightly.
        const auto now = std::chrono::system_clock::now();
        record.pubtime = ServerClock::Format(now);
        record.createdAtMs = ServerClock::NowMillis();
        const std::int64_t id = storage_.AddRaceRecord(record);
        return ServiceReply::Envelope(ErrorCode::kOk, std::to_string(id));
    });
}

}  // namespace runner::server
