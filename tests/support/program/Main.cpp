// The main of lomvida_tests: runs one registered test file's tests (see OneProgram.h).
#include "support/OneProgram.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
// Built on first use, so any add() call made before main already finds the map ready.
std::map<std::string, TestProgram::Entry>& entries()
{
    static std::map<std::string, TestProgram::Entry> all;
    return all;
}

// Keeps the text after the last slash, up to its first dot: "/x/tst_foo.cpp" and "tst_foo" both
// give "tst_foo", and "a.b.c" gives "a".
std::string baseName(const char* path)
{
    std::string name(path);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}
}

bool TestProgram::add(const char* sourceFile, Entry entry)
{
    // A second source file with the same base name replaces the earlier entry.
    entries()[baseName(sourceFile)] = entry;
    return true;
}

int main(int argc, char* argv[])
{
    const auto& all = entries();
    // Started through a link named after the test: its arguments are the test's own.
    if (const auto it = all.find(baseName(argv[0])); it != all.end())
        return it->second(argc, argv);
    // Otherwise the first argument names the test.
    if (argc > 1) {
        if (const auto it = all.find(argv[1]); it != all.end()) {
            std::vector<char*> args(argv, argv + argc);
            // The test name is dropped so the entry sees the program name followed by its own
            // arguments. The trailing null keeps the entry at the new argc null, as argv
            // conventions expect.
            args.erase(args.begin() + 1);
            args.push_back(nullptr);
            return it->second(argc - 1, args.data());
        }
    }
    // When neither form matches, this prints the usage with the registered names in map order and
    // exits with 2.
    std::fprintf(stderr, "usage: %s TEST [test arguments]\ntests:", argv[0]);
    for (const auto& [name, entry] : all)
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}
