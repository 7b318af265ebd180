/*
 * Resolves help requests to a chapter id and opens that chapter. A Help object, created by attach
 * as a direct child of the main window, filters every application event and turns an unmodified F1
 * into show() for the widget that received it. chapterOf walks from a widget up through its
 * parents and takes whichever comes first: a helpChapter property, a known object name or a Qt
 * print dialog. show() opens the help file beside the program through Desktop when that file is
 * regular and Desktop can open it; otherwise it reuses or creates the built-in HelpWindow, held in
 * a QPointer so a closed window is recreated.
 */
#include "ui/aux/Help.h"

#include "platform/Files.h"

#include "platform/gui/Desktop.h"
#include "ui/aux/HelpWindow.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace {
// Windows and panels by their names; anything else can carry a "helpChapter" property.
const QHash<QString, QString>& chapterByName()
{
    // Values must be ids from HelpWindow::chapters(); an unknown id makes showChapter fall back to
    // the first chapter.
    static const QHash<QString, QString> table {
        { QStringLiteral("Form1"), QStringLiteral("uvod") },
        { QStringLiteral("Form2"), QStringLiteral("hlavni-okno") },
        { QStringLiteral("Frame1_0"), QStringLiteral("hlavni-okno") },
        { QStringLiteral("Picture5"), QStringLiteral("den") },
        { QStringLiteral("Frame1_1"), QStringLiteral("symboly") },
        { QStringLiteral("Frame1_2"), QStringLiteral("svatky") },
        { QStringLiteral("Frame1_3"), QStringLiteral("svatky") },
        { QStringLiteral("Form10"), QStringLiteral("uzivatele") },
        { QStringLiteral("FormPrehled"), QStringLiteral("uzivatele") },
        { QStringLiteral("IcsExportDialog"), QStringLiteral("prenos-dat") },
        { QStringLiteral("FormCalDav"), QStringLiteral("publikovani") },
        { QStringLiteral("Form4"), QStringLiteral("nastaveni") },
        { QStringLiteral("Picture2"), QStringLiteral("paleta") },
        { QStringLiteral("RegularAppointmentPanel"), QStringLiteral("nastaveni-terminu") },
        { QStringLiteral("IrregularAppointmentPanel"), QStringLiteral("nastaveni-terminu") },
        { QStringLiteral("FormSmeny"), QStringLiteral("smenovy-cyklus") },
        { QStringLiteral("FormCasySmen"), QStringLiteral("casy-smen") },
        { QStringLiteral("Form9"), QStringLiteral("editor-dovolene") },
        { QStringLiteral("Form35"), QStringLiteral("uvod") },
    };
    return table;
}

HelpWindow* openBuiltIn(HelpWindow* window, QWidget* from, const QString& chapter)
{
    // A child of the window it was opened from: a modal window does not block it.
    QWidget* owner = from ? from->window() : nullptr;
    // An existing window is moved under the new owner and keeps Qt::Window, so it stays a separate
    // window. The owner != window test stops it from becoming its own parent when help is asked
    // from inside it, and a null owner leaves it parentless.
    if (window && window->parentWidget() != owner && owner != window) {
        window->setParent(owner, Qt::Window);
    }
    if (!window)
        window = new HelpWindow(owner);
    // showChapter, show, raise and activateWindow together bring even an already open window to
    // the front on the requested chapter.
    window->showChapter(chapter);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
}

Help::Help(QWidget* mainWindow, const QString& programFolder, Desktop& desktop)
    : QObject(mainWindow)
    , programFolder_(programFolder)
    , desktop_(desktop)
{
    setObjectName(QStringLiteral("help"));
    // Parenting to the main window lets attach and find locate the object as a direct child and
    // deletes it with that window; the application-wide filter sees key presses for every widget
    // of every window.
    qApp->installEventFilter(this);
}

Help* Help::attach(QWidget* mainWindow, const QString& programFolder, Desktop& desktop)
{
    // A second attach on the same window returns the first Help, so only one filter is installed
    // per main window.
    if (Help* existing = mainWindow->findChild<Help*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new Help(mainWindow, programFolder, desktop);
}

Help* Help::find(const QWidget* widget)
{
    // The nearest ancestor with a directly attached Help wins.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (Help* help = w->findChild<Help*>(QString(), Qt::FindDirectChildrenOnly))
            return help;
    }
    return nullptr;
}

HelpWindow* Help::window() const
{
    return window_;
}

QString Help::chapterOf(const QWidget* widget)
{
    // At each level the property is checked before the name, and the nearest level that gives
    // anything decides: a control inside Frame1_2 within Form2 gets "svatky", not "hlavni-okno".
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QString own = w->property("helpChapter").toString();
        if (!own.isEmpty())
            return own;
        const auto it = chapterByName().constFind(w->objectName());
        if (it != chapterByName().constEnd())
            return *it;
        // Qt's own printing windows carry no name of ours.
        if (w->inherits("QPrintPreviewDialog") || w->inherits("QPrintDialog"))
            return QStringLiteral("tisk");
    }
    // With nothing found along the whole chain, the first listed chapter is used.
    return HelpWindow::chapters().first().id;
}

void Help::show(QWidget* from, const QString& chapter)
{
    // The external file is opened as a whole; the chapter is used only by the built-in window.
    const QString file = programFolder_ + QStringLiteral("/Napoveda.chm");
    // Only a regular file: a pipe or a device of that name is passed over without a word.
    if (Files::kindOf(file) == Files::Kind::Regular && desktop_.canOpen(file)) {
        desktop_.open(QUrl::fromLocalFile(file));
        return;
    }
    // The returned window is kept in window_, so the next request reuses it until it is closed and
    // deleted.
    window_ = openBuiltIn(window_, from, chapter.isEmpty() ? chapterOf(from) : chapter);
}

bool Help::eventFilter(QObject* watched, QEvent* event)
{
    // F1 that no shortcut took: a window other than the main window (whose menu has F1).
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1
        || static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier
        || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // F1 inside the help window itself passes through, so help is never reopened over itself.
    if (widget->window()->inherits("HelpWindow"))
        return false;
    show(widget, chapterOf(widget));
    // Returning true consumes the key, so neither the widget nor its parents see it.
    return true;
}

void showHelp(QWidget* parent, const QString& chapter)
{
    QWidget* focus = QApplication::focusWidget();
    // The focused control tells more (an open panel), when it is in the same window.
    const QWidget* source = focus && parent && focus->window() == parent->window() ? focus : parent;
    const QString shown = chapter.isEmpty() ? Help::chapterOf(source) : chapter;
    // The Help is looked up from parent, not from the focused control, even when the chapter comes
    // from the focus.
    if (Help* help = Help::find(parent)) {
        help->show(parent, shown);
        return;
    }
    // With no attached Help, each call builds a new HelpWindow, since no pointer to an earlier one
    // is kept here.
    openBuiltIn(nullptr, parent, shown);
}
