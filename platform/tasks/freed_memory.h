#pragma once

namespace platform {

// Gives the pages the allocator holds free back to the system. Called on a worker after a large
// transient (a refill's reply and its parse, a screen's tens of thousands of records) is freed;
// costs the UI thread nothing. Calls that come while one is under way are served by one more pass
// of it.
void returnFreedMemory();

}  // namespace platform
