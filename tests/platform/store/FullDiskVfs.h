#pragma once

// A SQLite VFS over the default one that, while full, fails as a disk with no room left does:
// writes with SQLITE_FULL and a growing -shm index with SQLITE_IOERR_SHMSIZE. Registered as the
// default VFS on first use, so every connection of the process goes through it.
class FullDiskVfs {
public:
    // Connections opened before it is installed bypass it.
    static void Install();
    static void SetFull(bool full);
    static bool Full();
};

// Fills the disk for the scope of a test.
class FullDisk {
public:
    FullDisk() { FullDiskVfs::SetFull(true); }
    ~FullDisk() { FullDiskVfs::SetFull(false); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};
