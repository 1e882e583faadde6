#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "server/DatabaseUrl.h"
#include "tests/server/support/TempDir.h"

namespace runner::server::test {

// The storage backends every storage test runs against: SQLite always,
// PostgreSQL when RUNNER_TEST_PG_URL names a database (tools/with-postgres.sh
// sets it). Tests keep to keys of their own (Unique), because PostgreSQL
// tests of several processes share one database.
inline const char* const kBackends[] = {"sqlite", "postgres"};

inline const char* PostgresUrl() {
    const char* url = std::getenv("RUNNER_TEST_PG_URL");
    return url != nullptr && *url != '\0' ? url : nullptr;
}

// The database URL for `backend`, with SQLite files in `dir`; empty when the
// backend is not available, in which case the caller skips.
inline std::string DatabaseFor(const std::string& backend, const TempDir& dir) {
    if (backend == "sqlite") return "sqlite:" + dir.File("test.db");
    const char* url = PostgresUrl();
    return url != nullptr ? url : "";
}

inline constexpr const char* kNoPostgres =
    "PostgreSQL tests need RUNNER_TEST_PG_URL; run them under tools/with-postgres.sh";

// `prefix` followed by random letters, unique across test processes.
inline std::string Unique(const std::string& prefix) {
    static std::mt19937_64 random{std::random_device{}()};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out = prefix;
    for (int i = 0; i < 12; ++i)
        out.push_back(kLetters[random() % 36]);
    return out;
}

// A race-track id no other test uses (race records are found by track).
inline int UniqueRace() {
    static std::mt19937 random{std::random_device{}()};
    return 100000 + static_cast<int>(random() % 2000000000);
}

inline std::string BackendName(const testing::TestParamInfo<const char*>& info) {
    return info.param;
}

}  // namespace runner::server::test
