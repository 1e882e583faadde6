/*
 * Passes the check on to the platform's own UTF-8 validator.
 */
#include "server/Utf8.h"

#include "platform/core/Utf8.h"

namespace runner::server {

bool Utf8::IsValid(std::string_view text) {
    return engine::IsValidUtf8(text);
}

}  // namespace runner::server
