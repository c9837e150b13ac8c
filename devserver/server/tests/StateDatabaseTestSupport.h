#pragma once
// The double's database as a test sees it from outside: a row as stored, and writes of a row that
// the database refuses (a trigger that aborts them, set through a connection of the test's own).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "devserver/server/StateDatabase.h"



namespace qm::test {

/// A connection of the test's own to the folder's database.
class DatabaseView {
public:
    explicit DatabaseView(const std::string& dataDir) {
        const std::string path = dataDir + "/" + qm::devserver::StateDatabase::kFileName;
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK) << path;
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~DatabaseView() { sqlite3_close(m_db); }
    DatabaseView(const DatabaseView&) = delete;
    DatabaseView& operator=(const DatabaseView&) = delete;

    /// The stored record of the row ("" when there is none); `keyColumn` names the table's key.
    std::string row(const std::string& table, const std::string& keyColumn, long long key) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT record FROM " + table + " WHERE " + keyColumn + " = ?1;";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return "<no table>";
        sqlite3_bind_int64(st, 1, key);
        std::string out;
        if (sqlite3_step(st) == SQLITE_ROW)
            out.assign(static_cast<const char*>(sqlite3_column_blob(st, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
        sqlite3_finalize(st);
        return out;
    }
    /// Every row's key and stored record, in key order (one statement: one snapshot of the table).
    std::vector<std::pair<long long, std::string>> rows(const std::string& table, const std::string& keyColumn) {
        std::vector<std::pair<long long, std::string>> out;
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT " + keyColumn + ", record FROM " + table + " ORDER BY " + keyColumn + ";";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(sqlite3_column_int64(st, 0),
                             std::string(static_cast<const char*>(sqlite3_column_blob(st, 1)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(st, 1))));
        sqlite3_finalize(st);
        return out;
    }
    long long count(const std::string& table) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT count(*) FROM " + table + ";";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return -1;
        const long long n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        return n;
    }
    bool exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* m_db = nullptr;
};

/// While it lives, the database refuses every write of one row (insert, update or delete).
class RefusedRow {
public:
    RefusedRow(const std::string& dataDir, const std::string& table, const std::string& keyColumn, long long key)
        : m_view(dataDir), m_name("refuse_" + table + "_" + std::to_string(key)) {
        const std::string k = std::to_string(key);
        for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string row = std::string(op) == "DELETE" ? "OLD." : "NEW.";
            EXPECT_TRUE(m_view.exec("CREATE TRIGGER " + m_name + "_" + op + " BEFORE " + op + " ON " + table +
                                    " WHEN " + row + keyColumn + " = " + k +
                                    " BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"))
                << table << " " << key;
        }
    }
    ~RefusedRow() { release(); }
    void release() {
        if (m_released) return;
        m_released = true;
        for (const char* op : {"INSERT", "UPDATE", "DELETE"}) m_view.exec("DROP TRIGGER IF EXISTS " + m_name + "_" + op + ";");
    }

private:
    DatabaseView m_view;
    std::string m_name;
    bool m_released = false;
};

}  // namespace qm::test
