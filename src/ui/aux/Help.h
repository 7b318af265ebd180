#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Desktop;
class HelpWindow;
class QWidget;

// Help for the windows of the program. F1 in any window opens the chapter of that window
// (found from the focused control up to the window: a "helpChapter" property or a known
// objectName). The file Napoveda.chm beside the program is opened when the desktop has a
// program for it; otherwise the built-in help window shows the chapter.
class Help final : public QObject {
    Q_OBJECT
public:
    // Creates the help of a program run as a child of its main window, or gives the one
    // there already. From then on F1 works in every window of the program.
    static Help* attach(QWidget* mainWindow, const QString& programFolder, Desktop& desktop);
    // The help attached to the window or to one of its owners; nullptr when there is none.
    static Help* find(const QWidget* widget);

    // Opens the chapter (empty: the chapter of `from`) for the window of `from`.
    void show(QWidget* from, const QString& chapter = {});
    // The built-in help window, while it is open.
    HelpWindow* window() const;

    // The chapter that belongs to the widget: from the widget up through its owners.
    static QString chapterOf(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Help(QWidget* mainWindow, const QString& programFolder, Desktop& desktop);

    QString programFolder_;
    Desktop& desktop_;
    QPointer<HelpWindow> window_;
};

// For windows that offer help themselves (a help button, a panel): opens `chapter`, or the
// chapter of `parent` when it is empty. Without an attached help, the built-in help is shown.
void showHelp(QWidget* parent, const QString& chapter = {});
