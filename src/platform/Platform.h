#pragma once

#include <QString>

class Clock;
class SettingsStore;
class Dialogs;
class Desktop;
class AutoStart;
class DateSetter;
class Printing;

// The operating system as the program sees it. The real program fills it with the
// Qt implementations; tests with doubles and a temporary program folder.
struct Platform {
    Clock& clock;
    SettingsStore& settings;
    Dialogs& dialogs;
    Desktop& desktop;
    AutoStart& autoStart;
    DateSetter& dateSetter;
    Printing& printing;
    QString programFolder; // the folder of the program file
    QString programFileName = QStringLiteral("lomvida");
    // Installed in a system prefix: data go to the per-user location, never beside the
    // program, even where the program folder could be written (root).
    bool installed = false;
};
