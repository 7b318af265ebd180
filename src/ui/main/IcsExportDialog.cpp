/*
 * Asks which kinds of calendar events to export and whether to cover one year or two, then picks a
 * file and writes the current user's iCalendar file for that range. exportToIcs drives the flow:
 * it reads the last choice from the settings, hands it to the chooser (the dialog by default),
 * stores the accepted choice, asks for a path and writes through the session. IcsExportDialog
 * builds one check box per entry of kindBoxes, in the same order as kinds_, and choice() reads the
 * controls back into an IcsExportChoice. The folder of the last successful export is remembered
 * for the next suggested path.
 */
#include "ui/main/IcsExportDialog.h"

#include "core/Session.h"
#include "exchange/IcsCommand.h"
#include "exchange/UserCalendar.h"
#include "platform/SettingsStore.h"
#include "platform/gui/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {
// Settings keys for the chosen kinds, the number of years and the folder of the last export.
const QString kindsKey = QStringLiteral("Lomvida/ExportIcsCo");
const QString yearsKey = QStringLiteral("Lomvida/ExportIcsRoky");
const QString folderKey = QStringLiteral("Lomvida/ExportIcsSlozka");

// Ties a check box to its event kind, its object name and its caption.
struct KindBox {
    EventKind kind;
    const char* name;
    const char* caption;
};
// The order matters: the constructor and choice() index kinds_ by position in this table, and the
// constructor treats entry 0 as the shift box that it disables when there is no cycle.
const KindBox kindBoxes[] = {
    { EventKind::Shift, "chkSmeny", "Směny nepřetržitého provozu" },
    { EventKind::Vacation, "chkDovolena", "Dovolená" },
    { EventKind::Appointment, "chkTerminy", "Pravidelné termíny" },
    { EventKind::IrregularAppointment, "chkNepravidelne", "Nepravidelné termíny" },
    { EventKind::Holiday, "chkSvatky", "Státní svátky" },
};
}

IcsExportChoice IcsExportChoice::read(Session& session)
{
    // Starts from the struct's defaults and replaces a field only when its stored text reads
    // cleanly, so a missing or unreadable key keeps that default.
    IcsExportChoice choice;
    const SettingsStore& store = session.platform.settings;
    if (const std::optional<QString> words = store.read(kindsKey)) {
        // An empty text is a choice of nothing, which the dialog does not accept: the default.
        if (const std::optional<EventKinds> kinds = eventKindsOf(*words))
            choice.kinds = *kinds;
    }
    // Only the exact text "2" selects two years; any other stored value, or none at all, keeps one
    // year.
    if (store.read(yearsKey).value_or(QString()) == QLatin1String("2"))
        choice.years = 2;
    return choice;
}

void IcsExportChoice::write(Session& session) const
{
    // Stores the kinds as words and the years as a number, the forms that read() parses back.
    session.platform.settings.write(kindsKey, eventKindWords(kinds));
    session.platform.settings.write(yearsKey, QString::number(years));
}

IcsExportDialog::IcsExportDialog(
    const IcsExportChoice& choice, int shownYear, bool hasCycle, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("IcsExportDialog"));
    setWindowTitle(QStringLiteral("Export do kalendáře"));
    auto* layout = new QVBoxLayout(this);

    auto* what = new QGroupBox(QStringLiteral("Co exportovat"), this);
    auto* whatLayout = new QVBoxLayout(what);
    for (std::size_t i = 0; i < std::size(kindBoxes); ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kindBoxes[i].caption), what);
        box->setObjectName(QString::fromUtf8(kindBoxes[i].name));
        box->setChecked(choice.kinds & kindBoxes[i].kind);
        whatLayout->addWidget(box);
        kinds_[i] = box;
    }
    // The shift box is unchecked before updateButton runs, so a stored choice of shifts alone
    // leaves the export button disabled.
    if (!hasCycle) {
        kinds_[0]->setChecked(false);
        kinds_[0]->setEnabled(false);
        kinds_[0]->setToolTip(QStringLiteral("Uživatel nemá nastavený cyklus směn."));
    }
    layout->addWidget(what);

    auto* range = new QGroupBox(QStringLiteral("Období"), this);
    auto* rangeLayout = new QVBoxLayout(range);
    oneYear_ = new QRadioButton(QStringLiteral("Rok %1").arg(shownYear), range);
    oneYear_->setObjectName(QStringLiteral("optRok"));
    twoYears_
        = new QRadioButton(QStringLiteral("Roky %1 a %2").arg(shownYear).arg(shownYear + 1), range);
    twoYears_->setObjectName(QStringLiteral("optDvaRoky"));
    (choice.years == 2 ? twoYears_ : oneYear_)->setChecked(true);
    rangeLayout->addWidget(oneYear_);
    rangeLayout->addWidget(twoYears_);
    layout->addWidget(range);

    auto* buttons = new QDialogButtonBox(this);
    exportButton_
        = buttons->addButton(QStringLiteral("Exportovat..."), QDialogButtonBox::AcceptRole);
    exportButton_->setObjectName(QStringLiteral("cmdExportovat"));
    QPushButton* cancel
        = buttons->addButton(QStringLiteral("Zrušit"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdZrusit"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Connected once every control exists.
    for (QCheckBox* box : kinds_)
        connect(box, &QCheckBox::toggled, this, &IcsExportDialog::updateButton);
    // Sets the export button's first state from the boxes as they are checked now.
    updateButton();
}

IcsExportChoice IcsExportDialog::choice() const
{
    IcsExportChoice choice;
    // Clears the default of all kinds, so that only the checked boxes count.
    choice.kinds = {};
    for (std::size_t i = 0; i < std::size(kindBoxes); ++i) {
        if (kinds_[i]->isChecked())
            choice.kinds |= kindBoxes[i].kind;
    }
    choice.years = twoYears_->isChecked() ? 2 : 1;
    return choice;
}

void IcsExportDialog::updateButton()
{
    // The export button is enabled only while at least one kind is checked.
    exportButton_->setEnabled(choice().kinds != EventKinds {});
}

bool showIcsExportDialog(IcsExportChoice& choice, int shownYear, bool hasCycle, QWidget* parent)
{
    // The caller's choice changes only on accept, so a cancelled dialog leaves the value as it was
    // read.
    IcsExportDialog dialog(choice, shownYear, hasCycle, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.choice();
    return true;
}

void exportToIcs(Session& session, QWidget* parent, const IcsExportChooser& chooser)
{
    const bool hasCycle = session.store.CycleLength > 0;
    const int year = session.shownYear();
    IcsExportChoice choice = IcsExportChoice::read(session);
    if (!chooser(choice, year, hasCycle, parent))
        return;
    choice.write(session);
    // Shifts are dropped when there is no cycle, even if the chooser returned them; the stored
    // choice keeps them.
    if (!hasCycle)
        choice.kinds &= ~EventKinds(EventKind::Shift);

    QString folder = session.platform.settings.read(folderKey).value_or(QString());
    // Falls back from the remembered folder, if it is still a directory, to the documents
    // location, and then to the home folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    // The shown year Y with two years gives "Y-(Y+1)" in the suggested file name; with one year it
    // gives just Y.
    const QString years = choice.years == 2 ? QStringLiteral("%1-%2").arg(year).arg(year + 1)
                                            : QString::number(year);
    const QString suggested
        = folder + QStringLiteral("/Lomvida %1 %2.ics").arg(session.currentUserName(), years);
    QString path
        = session.platform.dialogs.saveFileName(parent, QStringLiteral("Exportovat do kalendáře"),
            suggested, QStringLiteral("Kalendář iCalendar (*.ics)"));
    // An empty path ends the export without writing anything.
    if (path.isEmpty())
        return;
    // Appends the extension unless it is already there in any letter case: "plan" becomes
    // "plan.ics", while "plan.ICS" stays as it is.
    if (!path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive))
        path += QStringLiteral(".ics");

    // The range runs from 1 January of the shown year to 31 December of its last year; with years
    // 2, that last year is the next one.
    const QDate from(year, 1, 1), to(year + choice.years - 1, 12, 31);
    const QString error = session.writeExport(
        path, userCalendarIcs(session, from, to, choice.kinds, QDateTime::currentDateTimeUtc()));
    // A non-empty error text means the write failed: it is shown, and the folder is not
    // remembered.
    if (!error.isEmpty()) {
        session.platform.dialogs.message(parent, error, MessageIcon::Exclamation);
        return;
    }
    // Only a successful export moves the remembered folder.
    session.platform.settings.write(folderKey, QFileInfo(path).absolutePath());
}
