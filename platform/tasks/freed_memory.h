#pragma once

namespace platform {

// Gives the pages the allocator holds free back to the system. Called on a worker after a large
// transient (a refill's reply and its parse) is freed; costs the UI thread nothing.
void returnFreedMemory();

}  // namespace platform
