#pragma once

namespace runner {

// Sets the allocator up for the program; called once, before the first thread. The UI thread keeps
// an arena of its own: what a worker allocates and frees (a reply's parse, a list's records, a
// box's write) goes back to that worker's arena, so that the UI thread's next large allocation (a
// paint's state, a card) never sorts out the hundreds of thousands of small blocks a long list's
// work left free. Buffers of 64 KiB and more are mapped on their own and go back to the system when
// freed.
void setUpAllocator();

}  // namespace runner
