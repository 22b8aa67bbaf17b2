/*
 * Puts a thin layer between SQLite and its default file system that can act as a full disk on
 * demand. SQLite calls Open, which sets up a wrapper with the real file behind it, and each later
 * call on that file is passed on to the real one. Write, Truncate and ShmMap look at one shared
 * flag first and refuse anything that needs more room while it is set. Reads, locks, syncs and
 * deletes keep working, so existing data stays reachable. The layer must be registered before a
 * connection is opened to affect it.
 */
#include "FullDiskVfs.h"

#include <sqlite3.h>

#include <atomic>

namespace {

// Atomic because a test may flip it while SQLite runs on another thread.
std::atomic<bool> full{false};
// Set once in InstallOnce before the layer is registered, so the callbacks below can rely on it
// being non-null.
sqlite3_vfs* real = nullptr;

// The base must stay the first member: SQLite hands back a pointer to it, and Inner casts that
// pointer to the whole struct.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;  // the real file, laid out right after this struct
};

sqlite3_file* Inner(sqlite3_file* file) { return reinterpret_cast<File*>(file)->inner; }

int Close(sqlite3_file* f) { return Inner(f)->pMethods->xClose(Inner(f)); }
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Inner(f)->pMethods->xRead(Inner(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // Refused before the real file is touched, so no partial write is left behind.
    if (full) return SQLITE_FULL;
    return Inner(f)->pMethods->xWrite(Inner(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 now = 0;
    // Only growth needs room. With 4096 bytes in the file, a change to 8192 is refused and a cut
    // to 0 goes through, which lets SQLite shorten its files on a full disk. If the size cannot be
    // read, the call is passed on.
    if (full && Inner(f)->pMethods->xFileSize(Inner(f), &now) == SQLITE_OK && size > now) return SQLITE_FULL;
    return Inner(f)->pMethods->xTruncate(Inner(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Inner(f)->pMethods->xSync(Inner(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Inner(f)->pMethods->xFileSize(Inner(f), size); }
int Lock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xLock(Inner(f), level); }
int Unlock(sqlite3_file* f, int level) { return Inner(f)->pMethods->xUnlock(Inner(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Inner(f)->pMethods->xCheckReservedLock(Inner(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Inner(f)->pMethods->xFileControl(Inner(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Inner(f)->pMethods->xSectorSize(Inner(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Inner(f)->pMethods->xDeviceCharacteristics(Inner(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // Only a request that may enlarge the shared index fails; mapping a region that already exists
    // is passed on.
    if (full && extend) return SQLITE_IOERR_SHMSIZE;
    return Inner(f)->pMethods->xShmMap(Inner(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Inner(f)->pMethods->xShmLock(Inner(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Inner(f)->pMethods->xShmBarrier(Inner(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Inner(f)->pMethods->xShmUnmap(Inner(f), deleteFlag); }
// No memory-mapped reads: every page goes through Read.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    // Success with a null pointer tells SQLite that no mapping is available, and it then reads the
    // page through xRead.
    return SQLITE_OK;
}
int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// The entries are positional and must follow the order of sqlite3_io_methods. Version 3 is needed
// for SQLite to look at Fetch and Unfetch; the Shm entries need at least 2.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<File*>(file);
    // The real file object starts right behind the wrapper, in the extra bytes that szOsFile asks
    // SQLite to allocate.
    wrapper->inner = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    wrapper->base.pMethods = nullptr;
    int rc = real->xOpen(real, name, wrapper->inner, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. The wrapper
    // therefore gets its table only if the real file has one, so Close never goes through a null
    // table.
    if (wrapper->inner->pMethods) wrapper->base.pMethods = &kMethods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) { return real->xDelete(real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return real->xFullPathname(real, name, size, out);
}
int Randomness(sqlite3_vfs*, int size, char* out) { return real->xRandomness(real, size, out); }
int Sleep(sqlite3_vfs*, int micros) { return real->xSleep(real, micros); }
int CurrentTime(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return real->xGetLastError(real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return real->xCurrentTimeInt64(real, out); }

// Function-local statics make this run once, however often and from whichever thread it is called.
// SQLite keeps the pointer it is given, so vfs has to live as long as the process.
void InstallOnce() {
    static sqlite3_vfs vfs = [] {
        // Has to be looked up before registration; afterwards the default would be this layer, and
        // each call would forward to itself.
        real = sqlite3_vfs_find(nullptr);
        sqlite3_vfs v{};
        // Version 2 is the lowest at which SQLite uses xCurrentTimeInt64.
        v.iVersion = 2;
        // Room for both objects in one allocation: with 8-byte pointers the wrapper takes 16
        // bytes, and the real file's size is added to it.
        v.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        v.mxPathname = real->mxPathname;
        v.zName = "full-disk";
        v.xOpen = Open;
        v.xDelete = Delete;
        v.xAccess = Access;
        v.xFullPathname = FullPathname;
        v.xRandomness = Randomness;
        v.xSleep = Sleep;
        v.xCurrentTime = CurrentTime;
        v.xGetLastError = GetLastError;
        v.xCurrentTimeInt64 = CurrentTimeInt64;
        return v;
    }();
    // The 1 makes this the default, so code that opens a database without naming a VFS gets it
    // too.
    static bool registered = sqlite3_vfs_register(&vfs, 1) == SQLITE_OK;
    (void)registered;
}

}  // namespace

void FullDiskVfs::Install() { InstallOnce(); }

void FullDiskVfs::SetFull(bool on) {
    InstallOnce();
    full = on;
}

bool FullDiskVfs::Full() { return full; }
