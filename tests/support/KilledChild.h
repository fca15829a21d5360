#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace fenmo2d::test {

// Runs `work` in a forked child, which then tells the parent it is done and
// waits; the parent runs `beforeKill` (while the child still lives) and kills
// the child with SIGKILL, as a phone kills an app. True when the child finished
// its work within 20 s and died by the signal; a child that never finishes
// fails the caller's test instead of hanging it.
inline bool runAndKillChild(const std::function<void()>& work, const std::function<void()>& beforeKill = {})
{
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::close(ready[0]);
        work();
        const char done = 1;
        (void)!::write(ready[1], &done, 1);
        while (true)
            ::pause();
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    const bool finished = ::poll(&wait, 1, 20000) == 1;
    ::close(ready[0]);
    if (finished && beforeKill) beforeKill();
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return finished && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace fenmo2d::test
