#pragma once

namespace platform {

// Gives the pages the allocator holds free back to the system, after a large transient (a refill's
// reply and its parse, a screen's tens of thousands of records) was freed. Callable from any
// thread. The pass runs on a worker, and only once the user has left the program alone for a second:
// it holds the allocator's lock on each heap while it walks it (a tenth of a second and more after a
// long list), and a UI thread that allocates meanwhile would wait for it. Calls that come before a
// pass starts are served by it; without an application, it runs at once.
void returnFreedMemory();

// Whether freed memory waits for its pass (what a reading of the resident memory waits for). The
// application's property "freedMemoryPending" says the same on the UI thread.
bool freedMemoryPending();

}  // namespace platform
