#include "ui/fifo_wake.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void wakeFifoReader(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode))
        return;
    // Without a reader waiting, a non-blocking open for writing fails at once (ENXIO).
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0)
        close(fd);
}
