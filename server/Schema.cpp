/*
 * Holds the SQL text for both backends and hands out the list for one dialect; nothing is executed
 * here. Each list is built on first use and lives until the program ends, so the returned
 * reference stays valid.
 */
#include "server/Schema.h"

namespace runner::server {

const std::vector<std::string>& Schema::Migrations(Dialect dialect) {
    // One string is one migration, however many statements it holds, so this whole script takes a
    // database from version 0 to 1. AUTOINCREMENT keeps the id of a deleted row from being given
    // out again.
    static const std::vector<std::string> kSqlite = {
        R"sql(
CREATE TABLE players (
  uid        TEXT    NOT NULL PRIMARY KEY,
  check_id   INTEGER NOT NULL,
  data       TEXT    NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE user_ids (
  uid        TEXT    NOT NULL PRIMARY KEY,
  created_at INTEGER NOT NULL
);
CREATE TABLE race_records (
  id         INTEGER PRIMARY KEY AUTOINCREMENT,
  race       INTEGER NOT NULL,
  uid        TEXT    NOT NULL,
  data       TEXT    NOT NULL,
  frames     INTEGER NOT NULL,
  pubtime    TEXT    NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX race_records_by_frames ON race_records (race, frames);
CREATE INDEX race_records_by_user ON race_records (race, uid, frames);
CREATE INDEX race_records_by_id ON race_records (race, id);
)sql",
    };
    // BIGINT where SQLite says INTEGER, because PostgreSQL's INTEGER is 32-bit and signed: too
    // small for an unsigned 32-bit counter or for milliseconds. GENERATED ALWAYS rejects an insert
    // that supplies its own id.
    static const std::vector<std::string> kPostgres = {
        R"sql(
CREATE TABLE players (
  uid        TEXT   NOT NULL PRIMARY KEY,
  check_id   BIGINT NOT NULL,
  data       TEXT   NOT NULL,
  updated_at BIGINT NOT NULL
);
CREATE TABLE user_ids (
  uid        TEXT   NOT NULL PRIMARY KEY,
  created_at BIGINT NOT NULL
);
CREATE TABLE race_records (
  id         BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  race       INTEGER NOT NULL,
  uid        TEXT    NOT NULL,
  data       TEXT    NOT NULL,
  frames     INTEGER NOT NULL,
  pubtime    TEXT    NOT NULL,
  created_at BIGINT  NOT NULL
);
CREATE INDEX race_records_by_frames ON race_records (race, frames);
CREATE INDEX race_records_by_user ON race_records (race, uid, frames);
CREATE INDEX race_records_by_id ON race_records (race, id);
)sql",
    };
    return dialect == Dialect::Sqlite ? kSqlite : kPostgres;
}

}  // namespace runner::server
