// Canvas files being encoded and written on the worker thread. The director reports finished saves
// from its frame (main thread), so the call-backs of Canvas::saveToFile never run on the worker.
#pragma once

namespace eng::saves {

// Runs the call-backs of saves that have finished since the last call.
void deliverFinished();
// Blocks until every save started so far has finished, then delivers them.
void finishAll();
// True while a save is being encoded or written.
[[nodiscard]] bool pending();

}  // namespace eng::saves
