#pragma once
#include <filesystem>
#include <string>

namespace engine {

// File handling shared by the SQLite files the game keeps in its data directory (the progress
// store, the SDK outbox): a usable directory, and a bad file moved out of the way, never deleted.
class StoreFiles {
public:
    // Empty when the directory is there (or was made) and this process may create files in it;
    // otherwise what is wrong, naming the directory.
    static std::string PrepareDirectory(const std::filesystem::path& dir);

    // file.corrupt-YYYYmmdd-HHMMSS (local time), with -2, -3, ... appended while that name, or
    // its -wal/-shm, is taken.
    static std::filesystem::path FreeAsideName(const std::filesystem::path& file);

    // Renames the file and then its -wal/-shm, if present, to `aside`. Empty on success;
    // otherwise what failed.
    static std::string MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside);
};

}  // namespace engine
