#pragma once

#include <QProcessEnvironment>
#include <QString>

// The environment for the program started as a process: home, settings and data folders
// of its own below `home`, and no display (commands must not need one).
QProcessEnvironment isolatedEnvironment(const QString& home);
