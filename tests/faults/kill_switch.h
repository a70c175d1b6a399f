#pragma once

// Ends this process with SIGKILL at a chosen file operation, so that a test can stop a write at a
// point it picks rather than at a moment it hopes for. Linked into a child program (whose symbols
// must be exported), it stands in front of the C library's write, pwrite64, ftruncate, fdatasync,
// fsync, rename, renameat2, link, linkat and unlink: SQLite and Qt's QSaveFile call those. Only
// operations on regular files and paths count, and only while armed.
namespace kill_switch {

// Counts the operations from now on, and kills the process just before the `at`-th (from 1); at 0
// it only counts. A write killed this way may first write part of its bytes: `tornBytes` of them
// (capped to the write's length), or none.
void arm(long at, long tornBytes);
// The operations counted since arm().
long counted();

}  // namespace kill_switch
