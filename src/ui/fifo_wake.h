// Opening a FIFO for reading waits for a writer, and the C library cannot interrupt that wait.
// To stop a run blocked there, the dialog opens the FIFO's writing end for an instant: the
// open returns, and the read that follows sees the end of the data.
#pragma once

#include <string>

// Does nothing unless `path` names a FIFO that someone is opening for reading.
void wakeFifoReader(const std::string& path);
