#pragma once

#include <cstdint>

// Sets a line speed that has no B-constant (14400 and the like) through the kernel's
// arbitrary-rate interface. Returns 0 on success, -1 with errno set otherwise.
int setCustomBaudRate(int fd, uint32_t bitsPerSecond);
