#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

// SQL run straight on a store file, as a person with the sqlite3 shell would: to plant what the
// game did not write, or to see what it did. Each call opens and closes the file, so nothing is
// held open while the code under test works on it.
class StoreSql {
public:
    // Runs `sql` (one or more statements); a failure fails the test with SQLite's message.
    static void Run(const std::filesystem::path& file, const char* sql) {
        sqlite3* db = nullptr;
        const int opened = sqlite3_open(file.c_str(), &db);
        EXPECT_EQ(opened, SQLITE_OK) << file << ": " << sqlite3_errmsg(db);
        if (opened == SQLITE_OK) {
            EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }

    // The first column of every row `select` yields, as text (NULL as ""), read without
    // writing; a file or query that cannot be read fails the test.
    static std::vector<std::string> Rows(const std::filesystem::path& file, const char* select) {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db, select, -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << file << ": " << sqlite3_errmsg(db);
            sqlite3_close(db);
            return rows;
        }
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        EXPECT_EQ(step, SQLITE_DONE) << file << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }
};
