#pragma once
// A C stream closed with fclose when its owner goes out of scope. A writer that must know
// whether its last bytes reached the disk closes it itself: `std::fclose(file.release()) == 0`.

#include <cstdio>
#include <memory>

struct StreamCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ScopedStream = std::unique_ptr<std::FILE, StreamCloser>;
