/*
 * Three pipes steer the children: closing start releases them, answers carries one character from
 * each, and closing done ends the round. The parent collects the answers between the two closings
 * and reaps the children last.
 */
#include "StartTogether.h"

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace diradev::test {

std::string StartTogether(int runs, const std::function<void(const TAnswer& answer)>& run,
                          const std::function<void()>& prepare) {
    int start[2], answers[2], done[2];
    if (pipe(start) != 0 || pipe(answers) != 0 || pipe(done) != 0)
        return "pipe";
    std::vector<pid_t> children;
    for (int i = 0; i < runs; ++i) {
        pid_t pid = fork();
        if (pid == 0) {
            // A read on a pipe sees its end only when all write ends are closed, so each child
            // must drop its inherited copies, or it would keep itself and the others waiting.
            close(start[1]);
            close(done[1]);
            if (prepare)
                prepare();
            char c;
            if (read(start[0], &c, 1) != 0) // all go when the pipe closes
                _exit(2);
            bool answered = false;
            auto answer = [&](char finding) {
                if (answered || write(answers[1], &finding, 1) != 1)
                    _exit(3);
                answered = true;
                (void)!read(done[0], &c, 1); // holds until the round ends
            };
            try {
                run(answer);
            } catch (...) {
            }
            if (!answered)
                answer('E');
            _exit(0);
        }
        children.push_back(pid);
    }
    close(start[0]);
    close(done[0]);
    close(answers[1]);
    close(start[1]);
    std::string got;
    char c;
    while (static_cast<int>(got.size()) < runs && read(answers[0], &c, 1) == 1)
        got += c;
    close(done[1]);
    close(answers[0]);
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    // Answers arrive in any order; sorted, b, a, b is always "abb" and can be compared with a
    // fixed string.
    std::sort(got.begin(), got.end());
    return got;
}

} // namespace diradev::test
