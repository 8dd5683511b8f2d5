// Runs functions in forked child processes and tells how the children ended.
#pragma once

#include <cerrno>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// The child leaves with _exit, so the parent's exit handlers (temporary folders) stay with the
// parent. Returns -1 when no child could be started.
inline pid_t startChild(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

// The child's wait status, or -1.
inline int waitChild(pid_t pid) {
    if (pid < 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            return -1;
    return status;
}

inline int runInChild(const std::function<int()>& body) {
    return waitChild(startChild(body));
}

inline bool exitedWith(int status, int code) {
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == code;
}
