// Linked into every test and bench: they open the modules of this build, unless the run names
// others. The program run as a process by a test inherits the choice.
#include <QByteArray>
#include <QtGlobal>

namespace {
[[maybe_unused]] const bool modulesOfThisBuild = [] {
    if (!qEnvironmentVariableIsSet("LOMVIDA_MODULE_PATH"))
        qputenv("LOMVIDA_MODULE_PATH", QByteArray(LOMVIDA_TEST_MODULE_DIR));
    return true;
}();
}
