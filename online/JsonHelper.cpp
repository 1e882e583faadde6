/*
 * Builds the table text by plain concatenation; value is not checked.
 */
#include "online/JsonHelper.h"

namespace Zentra {

std::string JsonHelper::FixJson(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 10);
    out.append("{\"Items\":").append(value).append("}");
    return out;
}

}  // namespace Zentra
