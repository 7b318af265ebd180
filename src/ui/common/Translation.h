#pragma once

class QCoreApplication;

// Qt's own Czech texts (standard dialogs, context menus of text fields), from Qt's
// translations folder. False when they are not installed: the program then runs with
// Qt's English texts in those places.
bool installCzechQtTranslation(QCoreApplication& application);
