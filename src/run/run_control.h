// How a front end that maps away from its user's thread steers a run: it may ask the run to
// stop, and it hears how far the run has read. The run polls it before every read of the file.
#pragma once

#include <cstdint>

class RunControl {
  public:
    // Whether the user asked the run to stop. Called from the run's thread.
    virtual bool cancelRequested() = 0;
    // `done` octets of the file read so far, of `total` (0 when the size is not known).
    virtual void progress(uint64_t done, uint64_t total) = 0;

  protected:
    ~RunControl() = default;
};
