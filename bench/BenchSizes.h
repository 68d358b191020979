#pragma once
// The sizes a growth benchmark runs at, from its command line: "--sizes=1000,10000,100000" (or
// "--size=N") is taken out of the arguments before Google Benchmark reads the rest; without it the
// program's own sizes are used. A size that is not a positive number ends the program with a message.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

inline std::vector<std::int64_t> BenchSizes(int& argc, char** argv, std::vector<std::int64_t> defaults)
{
    std::vector<std::int64_t> sizes;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strncmp(argv[i], "--sizes=", 8) == 0)
            value = argv[i] + 8;
        else if (std::strncmp(argv[i], "--size=", 7) == 0)
            value = argv[i] + 7;
        if (value == nullptr) {
            argv[kept++] = argv[i];
            continue;
        }
        std::string list(value);
        for (std::size_t from = 0; from <= list.size();) {
            std::size_t to = list.find(',', from);
            if (to == std::string::npos)
                to = list.size();
            const std::string item = list.substr(from, to - from);
            char* end = nullptr;
            const long long size = std::strtoll(item.c_str(), &end, 10);
            if (item.empty() || *end != '\0' || size <= 0) {
                std::fprintf(stderr, "%s: a size is a positive number, not \"%s\"\n", argv[0], item.c_str());
                std::exit(2);
            }
            sizes.push_back(size);
            from = to + 1;
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return sizes.empty() ? defaults : sizes;
}
