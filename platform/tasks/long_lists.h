#pragma once

namespace platform {

// From this many records on, a list's work that goes through every record (its ids, a search) runs
// on a worker: at a microsecond or two a record, fewer fit in a frame on the UI thread. Shorter lists
// are handled where they are, at once.
inline constexpr int kLongListRows = 2000;

}  // namespace platform
