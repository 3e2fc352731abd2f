// resident.h - the resident memory of this process, for the benchmarks' memory figures (Linux).
#pragma once

#include <fstream>
#include <string>

// Resident set size of this process in bytes, from /proc/self/status (0 where there is none).
inline double resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb * 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}
