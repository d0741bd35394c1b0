// Preloaded into velantor-cli by the tests: every flush to the disk fails, as on a disk that
// reports a lost write only at the flush, after every write() went through.
#include <cerrno>

extern "C" int fsync(int) {
    errno = EIO;
    return -1;
}

extern "C" int fdatasync(int) {
    errno = EIO;
    return -1;
}
