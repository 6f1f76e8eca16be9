#pragma once

// What another process uses, as the kernel counts it. Both throw when the process has ended.

#include <string>
#include <sys/types.h>

/// The processor time that the process has taken so far, in seconds. Process 0 is this one.
double ProcessorSeconds(pid_t process);

/// One of the sizes that the kernel keeps of a process, such as "VmRSS:" or "VmHWM:", in megabytes.
double ProcessMegabytes(pid_t process, const std::string& name);
