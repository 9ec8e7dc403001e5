#pragma once

// A node of a doubly linked chain.
class tlinklist {
public:
    tlinklist() = default;
    virtual ~tlinklist() = default;
    tlinklist(const tlinklist &) = delete;
    tlinklist &operator=(const tlinklist &) = delete;

    tlinklist *next = nullptr;
    tlinklist *prev = nullptr;
};
