#pragma once

#include <cstddef>
#include <string_view>

namespace runner::server {

// The paths this server answers, with the names they carry in logs and
// metrics. A plain table; Find is how a request is routed.
class Endpoint {
  public:
    enum Id : std::size_t { Ver, Video, Now, Uuid, Load, Save, Record, Healthz, Metrics, Unknown, kCount };
    enum class Method { Get, Post };

    struct Info {
        Id id;
        std::string_view path;
        std::string_view name;
        Method method;
    };

    // The endpoint at `path`, or the Unknown entry.
    static const Info& Find(std::string_view path);
    static const Info& Of(Id id);
};

}  // namespace runner::server
