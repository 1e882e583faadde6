/*
 * Keeps one constant table, searched by path for routing and indexed directly by id.
 */
#include "server/Endpoint.h"

#include <array>

namespace runner::server {
namespace {

// Rows must follow the order of the Id enum, because Of and the fallback in Find index by id:
// Healthz is 7, so it is the eighth row.
constexpr std::array<Endpoint::Info, Endpoint::kCount> kEndpoints = {{
    {Endpoint::Ver, "/runner/ver.php", "ver", Endpoint::Method::Post},
    {Endpoint::Video, "/runner/video.php", "video", Endpoint::Method::Get},
    {Endpoint::Now, "/runner/now.php", "now", Endpoint::Method::Get},
    {Endpoint::Uuid, "/runner/uuid.php", "uuid", Endpoint::Method::Get},
    {Endpoint::Load, "/runner/load.php", "load", Endpoint::Method::Post},
    {Endpoint::Save, "/runner/save.php", "save", Endpoint::Method::Post},
    {Endpoint::Record, "/runner/record.php", "record", Endpoint::Method::Post},
    {Endpoint::Healthz, "/healthz", "healthz", Endpoint::Method::Get},
    {Endpoint::Metrics, "/metrics", "metrics", Endpoint::Method::Get},
    {Endpoint::Unknown, "", "unknown", Endpoint::Method::Get},
}};

}  // namespace

const Endpoint::Info& Endpoint::Find(std::string_view path) {
    for (const Info& info : kEndpoints) {
        // The whole path must match exactly: "/healthz/" or a path with its query still attached
        // gives Unknown.
        if (info.id != Unknown && info.path == path) return info;
    }
    return kEndpoints[Unknown];
}

const Endpoint::Info& Endpoint::Of(Id id) {
    // The id must be below kCount, which is the table's size and not an entry.
    return kEndpoints[id];
}

}  // namespace runner::server
