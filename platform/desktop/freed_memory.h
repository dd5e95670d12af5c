// How the runner's process hands freed memory back to the system.
#pragma once

namespace vn::desktop {

// Blocks of 128 KiB and more (pictures, frames, canvases) get mappings of their own from then on,
// so that each one freed gives its pages back at once. glibc's malloc would otherwise raise that
// size to the largest block freed so far (up to 32 MiB), after which frame-sized buffers come from
// the heap, whose freed middle stays resident: a play of the whole game kept tens of MiB that way.
// Does nothing where the C library is not glibc.
void returnFreedBlocksToTheSystem();

}  // namespace vn::desktop
