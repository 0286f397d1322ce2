#pragma once

#include <sched.h>

#include <algorithm>
#include <thread>

namespace Ocr {

/// The cores this process may run on (a container or taskset may allow fewer than the
/// machine has).
inline int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return std::max(1, int(std::thread::hardware_concurrency()));
}

} // namespace Ocr
