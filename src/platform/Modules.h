#pragma once

#include <QString>
#include <QtGlobal>

// The parts of the program that bring large libraries (printing, iCalendar, the network and
// the keyring) are modules, opened at their first use: a start that needs none of them does
// not load, relocate and keep those libraries.
//
// A module exports one function, lomvidaModule, that returns its table of functions. The
// table starts with a ModuleHeader, so a module of another build is refused, not called.
struct ModuleHeader {
    quint32 size; // sizeof the module's table
    const char* version; // moduleVersion of the build
};

inline constexpr char moduleVersion[] = QT_STRINGIFY(LOMVIDA_VERSION_MAJOR) "." QT_STRINGIFY(
    LOMVIDA_VERSION_MINOR) "." QT_STRINGIFY(LOMVIDA_VERSION_PATCH) "/" QT_VERSION_STR;

namespace Modules {
// Where the modules are read from: $LOMVIDA_MODULE_PATH when set, else the folder the
// installation keeps them in, beside the program's own folder.
QString folder();
// The table of the module "lomvida-<name>", opened once and kept for the rest of the run;
// nullptr, with the Czech reason in error (and once on standard error), when it cannot be
// opened: a module of a broken installation is not tried again.
const ModuleHeader* open(const char* name, quint32 tableSize, QString* error = nullptr);
}

// The typed table of a module.
template <typename Table> const Table* openModule(const char* name, QString* error = nullptr)
{
    return reinterpret_cast<const Table*>(Modules::open(name, sizeof(Table), error));
}

// The entry of a module, defined once in each module.
#define LOMVIDA_MODULE_ENTRY(table)                                                                \
    extern "C" Q_DECL_EXPORT const ModuleHeader* lomvidaModule()                                   \
    {                                                                                              \
        return &(table).header;                                                                    \
    }
