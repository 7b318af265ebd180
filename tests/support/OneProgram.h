// Most test files are linked into one program (lomvida_tests), built and linked once instead
// of once per file. Each file keeps its QTEST_MAIN or QTEST_GUILESS_MAIN: included after
// QtTest (it sits last in the shared precompiled header), this turns that main into an entry
// registered under the file's name. The program runs the entry named by the link it is
// started through (tests/tst_holidays) or by its first argument (lomvida_tests tst_holidays).
#pragma once

#include <QtTest>

namespace TestProgram {
using Entry = int (*)(int argc, char* argv[]);
// Registers the entry of the test file at `sourceFile` under its base name (tst_holidays).
bool add(const char* sourceFile, Entry entry);
}

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...)                                                        \
    static int lomvidaTestEntry(int argc, char* argv[])                                            \
    {                                                                                              \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                         \
        __VA_ARGS__                                                                                \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }                                                                                              \
    [[maybe_unused]] static const bool lomvidaTestAdded = TestProgram::add(__FILE__, &lomvidaTestEntry);
