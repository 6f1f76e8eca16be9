/*
 * Asks the kernel for a process's processor clock and for the sizes in its status file under
 * /proc.
 */
#include "bench/harness/process_use.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <stdexcept>

double ProcessorSeconds(pid_t process) {
    clockid_t clock{};
    timespec time{};
    if (clock_getcpuclockid(process, &clock) != 0 || clock_gettime(clock, &time) != 0)
        throw std::runtime_error{"The game has ended."};
    return std::chrono::duration<double>{std::chrono::seconds{time.tv_sec} + std::chrono::nanoseconds{time.tv_nsec}}
        .count();
}

double ProcessMegabytes(pid_t process, const std::string& name) {
    constexpr double kKilobytesInOne = 1024;
    std::ifstream status{"/proc/" + std::to_string(process) + "/status"};
    // Goes word by word, so `name` needs its colon. 51200 after it gives 50; a file that is absent
    // or lacks the name leads to the throw.
    for (std::string word; status >> word;)
        if (double kilobytes = 0; word == name && status >> kilobytes)
            return kilobytes / kKilobytesInOne;
    throw std::runtime_error{"The game has ended."};
}
