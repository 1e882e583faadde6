/*
 * Sorts a database setting into PostgreSQL or SQLite by its prefix, and masks passwords when the
 * result is printed.
 */
#include "server/DatabaseUrl.h"

#include <regex>

namespace runner::server {

std::optional<DatabaseUrl> DatabaseUrl::Parse(const std::string& url, std::string& error) {
    DatabaseUrl parsed;
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) {
        parsed.kind_ = Kind::Postgres;
        parsed.target_ = url;
        return parsed;
    }
    std::string path = url;
    if (path.rfind("sqlite:", 0) == 0) {
        path.erase(0, 7);
        if (path.rfind("//", 0) == 0) path.erase(0, 2);
    } else if (url.find("://") != std::string::npos) {
        // Any other scheme is refused here rather than taken for a file name.
        error = "unsupported database URL (use sqlite:PATH or postgresql://...)";
        return std::nullopt;
    }
    if (path.empty()) {
        error = "the database URL names no SQLite file";
        return std::nullopt;
    }
    parsed.kind_ = Kind::Sqlite;
    parsed.target_ = path;
    return parsed;
}

std::string DatabaseUrl::Redacted() const {
    if (kind_ == Kind::Sqlite) return "sqlite:" + target_;
    // user:password@ in the authority, and password=... among the parameters.
    static const std::regex kUserInfo(R"(^(postgres(ql)?://[^:/?#@]*):[^@/?#]*@)");
    static const std::regex kParam(R"(([?&]password=)[^&]*)");
    std::string text = std::regex_replace(target_, kUserInfo, "$1:***@");
    return std::regex_replace(text, kParam, "$1***");
}

}  // namespace runner::server
