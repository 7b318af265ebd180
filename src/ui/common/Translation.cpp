/*
 * Loads Qt's base Czech catalogue from Qt's translations path and installs it on the application.
 */
#include "ui/common/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool installCzechQtTranslation(QCoreApplication& application)
{
    // Parented to the application so an installed translator lives as long as it; one that fails
    // to load is deleted at once.
    auto* translator = new QTranslator(&application);
    if (!translator->load(
            QStringLiteral("qtbase_cs"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
