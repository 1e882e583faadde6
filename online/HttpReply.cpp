#include "online/HttpReply.h"

namespace Zentra {

namespace {
// Only the envelope's code: a "data" of any type is passed over.
struct ErrOnly {
    int err = HttpErrorMessage::kNoErr;
    RUNNER_FIELDS(err);
};
}  // namespace

bool HttpReply::ReadErr(std::string_view body, int& err) {
    ErrOnly envelope;
    if (!engine::FromJson(body, envelope) || envelope.err == HttpErrorMessage::kNoErr) return false;
    err = envelope.err;
    return true;
}

}  // namespace Zentra
