#pragma once

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// One line straight to the pipe: nothing waits in a buffer when the kill comes.
inline void report(const char* what, unsigned long n)
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%s %lu\n", what, n);
    if (length > 0 && ::write(STDOUT_FILENO, line, std::size_t(length)) < 0)
        std::_Exit(3);
}
