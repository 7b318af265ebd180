// A module as another version of the program left it: the program must refuse it.
#include "platform/Modules.h"

namespace {
struct Table {
    ModuleHeader header;
};
const Table table { { sizeof(Table), "1.9.9/6.0.0" } };
}

LOMVIDA_MODULE_ENTRY(table)
