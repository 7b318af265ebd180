#!/usr/bin/env bash
# Writes the seeds of fuzz_database into tests/fuzz/corpus/database (sqlite3 command-line
# tool). Small pages keep a whole database of ours under the fuzzer's 4096-byte inputs.
set -euo pipefail
out="$(cd "$(dirname "$0")" && pwd)/corpus/database"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

sqlite3 "$tmp/ours.db" <<'SQL'
PRAGMA page_size = 512;
PRAGMA journal_mode = WAL;
BEGIN;
CREATE TABLE users(id INTEGER PRIMARY KEY, file TEXT NOT NULL UNIQUE);
CREATE TABLE day_changes(
  user INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  date TEXT NOT NULL CHECK(length(date) = 10),
  kind INTEGER NOT NULL CHECK(kind BETWEEN 1 AND 5),
  note TEXT NOT NULL DEFAULT '',
  PRIMARY KEY(user, date)) WITHOUT ROWID;
CREATE TABLE user_operations(id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL CHECK(kind BETWEEN 1 AND 3),
  source TEXT NOT NULL, target TEXT NOT NULL DEFAULT '');
INSERT INTO users VALUES(1, 'Jan.da3'), (2, 'Eva.da3');
INSERT INTO day_changes VALUES(1, '2026-03-02', 5, 'výměna'), (1, '2026-03-09', 2, ''),
  (2, '2026-12-24', 1, 'navíc');
INSERT INTO user_operations VALUES(1, 2, 'Jan.da3', 'Petr.da3');
PRAGMA application_id = 1280136772;
PRAGMA user_version = 1;
COMMIT;
SQL
cp "$tmp/ours.db" "$out/ours-small-pages"

sqlite3 "$tmp/other.db" "PRAGMA page_size = 512; CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('x');"
cp "$tmp/other.db" "$out/another-program"

# Damages to the target's own database (see fuzz_database.cpp): none, a newer user_version,
# another application_id, a page overwritten, the file cut after three blocks.
printf '\xff' > "$out/damage-none"
printf '\xff\x3f\x00\x40' > "$out/damage-newer-version"
printf '\xff\x44\x00\x01' > "$out/damage-application-id"
printf '\xff\x10\x10\xaa\x20\x10\x55\x30\x10\xff' > "$out/damage-page"
printf '\xff\x03' > "$out/damage-cut"
printf 'SQLite format 3\0\x10\x00\x01\x01\x00\x40\x20\x20garbage' > "$out/header-only"
printf "\x13\x37no database here\x00\xff\xfe%.0s" 1 2 3 4 5 6 7 8 > "$out/garbage"

# A side file beside a crash's database (see fuzz_database.cpp): its own -wal, the same with a
# frame's byte hit, another -wal, a -shm and a -journal of garbage.
printf '\xfe\x04' > "$out/side-own-wal"
printf '\xfe\x04\x40\x00\x01' > "$out/side-own-wal-damaged"
printf '\xfe\x00not a wal at all' > "$out/side-garbage-wal"
printf '\xfe\x01not a wal-index' > "$out/side-garbage-shm"
printf '\xfe\x02a journal of another database' > "$out/side-journal"
