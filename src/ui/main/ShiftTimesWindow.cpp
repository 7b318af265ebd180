/*
 * Builds and runs the dialog for the start time of shifts 1..4, a reminder lead time in minutes
 * and the kept calendar file. Every edit of a start or of the alarm reruns showEnds, which parses
 * all fields through typedTimes, tints the fields it could not read and refreshes the four
 * computed end labels. The file checkbox enables or disables the other file controls. On OK,
 * confirm checks the fields in a fixed order and only then passes the times and file settings to
 * the commit callback; a non-empty answer from commit keeps the window open. editShiftTimes
 * gathers names, colours and stored values from the Session, supplies a commit that checks the
 * path and writes everything in one setUserSettings call, and notifies the calendar watch after a
 * successful store.
 */
#include "ui/main/ShiftTimesWindow.h"

#include "core/Session.h"
#include "core/ShiftTimesBook.h"
#include "platform/gui/Dialogs.h"
#include "ui/aux/Artwork.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/Colors.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/Fonts.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr quint32 LightRed = 0xC0C0FF;
constexpr quint32 White = 0xFFFFFF;

// Only the Base role is changed, which a line edit paints as its background, so a refused field
// turns LightRed and an accepted one White; text, focus and other roles stay as they are.
void markField(QLineEdit* field, bool accepted)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colorFromBgr(accepted ? White : LightRed));
    field->setPalette(p);
}

// A blank or all-space stored name falls back to a numbered caption, e.g. kind 3 with an empty
// name gives "3. směna".
QString shiftName(const UserRecord& record, int kind)
{
    const QString name = record.ShiftNames[std::size_t(kind)].text().trimmed();
    return name.isEmpty() ? QStringLiteral("%1. směna").arg(kind) : name;
}
}

ShiftTimesWindow::ShiftTimesWindow(const std::array<Shift, 5>& shifts, const ShiftHourTexts& hours,
    const ShiftTimes& times, const KeptFileSettings& file, int currentYear, Dialogs& dialogs,
    Commit commit, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , shifts_(shifts)
    , hours_(hours)
    , dialogs_(dialogs)
    , commit_(std::move(commit))
{
    setObjectName(QStringLiteral("FormCasySmen"));
    setProperty("helpChapter", QStringLiteral("casy-smen"));
    setWindowTitle(QStringLiteral("Časy směn"));
    setWindowIcon(programIcon());
    setFont(arialPointFont(9));

    auto* intro = new QLabel(QStringLiteral("Začátek směny zadejte jako HH:MM (24 hodin). Konec "
                                            "vyplývá z hodin směny.\nSměna bez začátku zůstane "
                                            "v exportu do kalendáře celodenní událostí."),
        this);
    intro->setObjectName(QStringLiteral("LabelUvod"));

    auto* rows = new QGroupBox(QStringLiteral("Směny"), this);
    auto* grid = new QGridLayout(rows);
    QFont bold = font();
    bold.setBold(true);
    const char* headers[] = { "", "Směna", "Začátek", "Konec" };
    for (int c = 0; c < 4; ++c) {
        auto* header = new QLabel(QString::fromUtf8(headers[c]), rows);
        header->setFont(bold);
        grid->addWidget(header, 0, c);
    }
    // Slot 0 of shifts_, times_ and ends_ is left empty so that index k is shift k; every later
    // loop runs 1..4 over the same slots.
    for (int k = 1; k <= 4; ++k) {
        const Shift& shift = shifts_[std::size_t(k)];
        auto* swatch = new ColorSwatch(QString(), rows);
        swatch->setObjectName(QStringLiteral("BarvaSmeny_%1").arg(k));
        swatch->setColor(shift.color);
        swatch->setFixedSize(20, 16);
        auto* name = new QLabel(shift.name, rows);
        name->setObjectName(QStringLiteral("LabelSmena_%1").arg(k));
        auto* field = new QLineEdit(rows);
        field->setObjectName(QStringLiteral("TextCas_%1").arg(k));
        // Five characters are exactly the HH:MM form that the placeholder shows.
        field->setMaxLength(5);
        field->setFixedWidth(60);
        field->setPlaceholderText(QStringLiteral("HH:MM"));
        field->setAccessibleName(shift.name + QStringLiteral(", začátek"));
        // A shift without a stored start keeps an empty field, which typedTimes reads as "no
        // start" rather than as an error.
        if (const std::optional<QTime>& start = times.start[std::size_t(k - 1)])
            field->setText(shiftTimeText(*start));
        name->setBuddy(field);
        auto* end = new QLabel(rows);
        end->setObjectName(QStringLiteral("LabelKonec_%1").arg(k));
        // Room for the longest end, so the window keeps its size while typing.
        end->setMinimumWidth(end->fontMetrics().horizontalAdvance(
                                 QStringLiteral("po–pá 00:00 (další den), so–ne 00:00 (další den)"))
            + 8);
        grid->addWidget(swatch, k, 0);
        grid->addWidget(name, k, 1);
        grid->addWidget(field, k, 2);
        grid->addWidget(end, k, 3);
        times_[std::size_t(k)] = field;
        ends_[std::size_t(k)] = end;
        // showEnds reparses every field and redraws all four ends, so it does not need to know
        // which field changed.
        connect(field, &QLineEdit::textChanged, this, &ShiftTimesWindow::showEnds);
    }
    // Only the end column stretches, so any spare width goes to the end labels.
    grid->setColumnStretch(3, 1);

    alarm_ = new QLineEdit(this);
    alarm_->setObjectName(QStringLiteral("TextPripominka"));
    alarm_->setMaxLength(5);
    alarm_->setFixedWidth(60);
    if (times.alarmMinutes)
        alarm_->setText(QString::number(*times.alarmMinutes));
    auto* alarmLabel = new QLabel(QStringLiteral("&Připomenout"), this);
    alarmLabel->setBuddy(alarm_);
    auto* alarmUnit
        = new QLabel(QStringLiteral("minut před začátkem směny (prázdné: bez připomínky)"), this);
    auto* alarmRow = new QHBoxLayout;
    alarmRow->addWidget(alarmLabel);
    alarmRow->addWidget(alarm_);
    alarmRow->addWidget(alarmUnit, 1);
    // The alarm uses the same slot because showEnds passes the whole ShiftTimes to shiftEndText
    // and also tints the alarm field.
    connect(alarm_, &QLineEdit::textChanged, this, &ShiftTimesWindow::showEnds);

    // The calendar file kept current: here with the times, which only the other calendars use.
    fileGroup_
        = new QGroupBox(QStringLiteral("Soubor kalendáře pro telefon a jiné programy"), this);
    fileGroup_->setObjectName(QStringLiteral("FrameSouborKalendare"));
    auto* fileLayout = new QGridLayout(fileGroup_);
    fileOn_ = new QCheckBox(QStringLiteral("Udržovat soubor kalendáře aktuální"), fileGroup_);
    fileOn_->setObjectName(QStringLiteral("CheckSouborKalendare"));
    fileOn_->setChecked(file.on);
    filePath_ = new QLineEdit(file.path, fileGroup_);
    filePath_->setObjectName(QStringLiteral("TextSouborKalendare"));
    filePath_->setPlaceholderText(QStringLiteral("např. ~/Nextcloud/Kalendář/smeny.ics"));
    filePath_->setAccessibleName(QStringLiteral("Soubor kalendáře"));
    choosePath_ = new QPushButton(QStringLiteral("&Vybrat..."), fileGroup_);
    choosePath_->setObjectName(QStringLiteral("ComVybratSoubor"));
    choosePath_->setAutoDefault(false);
    fileLayout->addWidget(fileOn_, 0, 0, 1, 3);
    fileLayout->addWidget(filePath_, 1, 0, 1, 2);
    fileLayout->addWidget(choosePath_, 1, 2);
    const char* kindCaptions[]
        = { "Směny", "Dovolená", "Pravidelné termíny", "Nepravidelné termíny", "Státní svátky" };
    // Must match kindCaptions index for index, because checkbox CheckDruh_{i+1} stands for
    // kinds[i]; fileSettings repeats this table in the same order.
    const EventKind kinds[] = { EventKind::Shift, EventKind::Vacation, EventKind::Appointment,
        EventKind::IrregularAppointment, EventKind::Holiday };
    auto* kindRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kindCaptions[i]), fileGroup_);
        box->setObjectName(QStringLiteral("CheckDruh_%1").arg(i + 1));
        box->setChecked(file.kinds & kinds[i]);
        kindRow->addWidget(box);
        fileKinds_[std::size_t(i)] = box;
    }
    kindRow->addStretch(1);
    fileLayout->addLayout(kindRow, 2, 0, 1, 3);
    oneYear_ = new QRadioButton(QStringLiteral("Rok %1").arg(currentYear), fileGroup_);
    oneYear_->setObjectName(QStringLiteral("OptionRoky_1"));
    twoYears_ = new QRadioButton(
        QStringLiteral("Roky %1 a %2").arg(currentYear).arg(currentYear + 1), fileGroup_);
    twoYears_->setObjectName(QStringLiteral("OptionRoky_2"));
    (file.years == 1 ? oneYear_ : twoYears_)->setChecked(true);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(oneYear_);
    yearRow->addWidget(twoYears_);
    yearRow->addStretch(1);
    fileLayout->addLayout(yearRow, 3, 0, 1, 3);
    fileLayout->setColumnStretch(0, 1);
    connect(fileOn_, &QCheckBox::toggled, this, &ShiftTimesWindow::enableFileControls);
    connect(choosePath_, &QPushButton::clicked, this, &ShiftTimesWindow::chooseFile);
    // toggled fires only on a change, so this first call is needed to disable the controls when
    // the stored file is off.
    enableFileControls();

    QHBoxLayout* buttons
        = okCancelRow(this, ok_, QStringLiteral("ComOK"), QStringLiteral("ComZrusit"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(rows);
    layout->addLayout(alarmRow);
    // Two lead times live in two windows: say which one this is.
    auto* alarmWhere = new QLabel(QStringLiteral("Tato doba nastaví připomenutí v exportovaném a "
                                                 "publikovaném kalendáři (telefon); oznámení na "
                                                 "ploše nastavuje okno Připomínky."),
        this);
    alarmWhere->setObjectName(QStringLiteral("LabelPripominkaKalendar"));
    alarmWhere->setWordWrap(true);
    layout->addWidget(alarmWhere);
    layout->addWidget(fileGroup_);
    layout->addLayout(buttons);
    // With the end labels given their widest size in advance, the fixed-size layout keeps the
    // window the same size while end texts change.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &ShiftTimesWindow::confirm);
    // Run once before the first keystroke so that stored values are tinted and their ends are
    // shown at once.
    showEnds();
    times_[1]->setFocus(Qt::OtherFocusReason);
}

// Reads the file controls back into settings. The path is trimmed, and only a leading "~/" is
// expanded; mid(1) keeps the slash, so "~/cal/smeny.ics" becomes the home path followed by
// "/cal/smeny.ics". A bare "~" stays as typed.
KeptFileSettings ShiftTimesWindow::fileSettings() const
{
    KeptFileSettings file;
    file.on = fileOn_->isChecked();
    file.path = filePath_->text().trimmed();
    if (file.path.startsWith(QLatin1String("~/")))
        file.path = QDir::homePath() + file.path.mid(1);
    const EventKind kinds[] = { EventKind::Shift, EventKind::Vacation, EventKind::Appointment,
        EventKind::IrregularAppointment, EventKind::Holiday };
    // Cleared before the checked kinds are OR-ed in, so an unchecked box never leaves its flag
    // set.
    file.kinds = {};
    for (int i = 0; i < 5; ++i) {
        if (fileKinds_[std::size_t(i)]->isChecked())
            file.kinds |= kinds[i];
    }
    file.years = oneYear_->isChecked() ? 1 : 2;
    return file;
}

// The checkbox itself stays enabled so the file can be switched on again.
void ShiftTimesWindow::enableFileControls()
{
    const bool on = fileOn_->isChecked();
    for (QWidget* control : { static_cast<QWidget*>(filePath_), static_cast<QWidget*>(choosePath_),
             static_cast<QWidget*>(oneYear_), static_cast<QWidget*>(twoYears_) })
        control->setEnabled(on);
    for (QCheckBox* box : fileKinds_)
        box->setEnabled(on);
}

// The suggestion uses the expanded current path, or smeny.ics in the home folder when the field is
// empty. A cancelled dialog returns an empty path and leaves the field untouched. ".ics" is added
// when it is missing in any letter case: "plan" becomes "plan.ics" and "PLAN.ICS" stays.
void ShiftTimesWindow::chooseFile()
{
    QString suggested = fileSettings().path;
    if (suggested.isEmpty())
        suggested = QDir::homePath() + QStringLiteral("/smeny.ics");
    QString path = dialogs_.saveFileName(this, QStringLiteral("Soubor kalendáře"), suggested,
        QStringLiteral("Kalendář iCalendar (*.ics)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".ics"), Qt::CaseInsensitive))
        path += QStringLiteral(".ics");
    filePath_->setText(QDir::toNativeSeparators(path));
}

// wrongField must not be null. Empty fields are skipped and keep no value. A field that does not
// parse also keeps no value, but the first such kind is recorded. The alarm is checked after all
// starts, so 5 is reported only when every start could be read: with shift 2 and the alarm both
// wrong, the result is 2.
ShiftTimes ShiftTimesWindow::typedTimes(int* wrongField) const
{
    ShiftTimes times;
    *wrongField = 0;
    for (int k = 1; k <= 4; ++k) {
        const QString text = times_[std::size_t(k)]->text().trimmed();
        if (text.isEmpty())
            continue;
        times.start[std::size_t(k - 1)] = shiftTimeOf(text);
        if (!times.start[std::size_t(k - 1)] && *wrongField == 0)
            *wrongField = k;
    }
    const QString alarm = alarm_->text().trimmed();
    if (!alarm.isEmpty()) {
        times.alarmMinutes = alarmMinutesOf(alarm);
        if (!times.alarmMinutes && *wrongField == 0)
            *wrongField = 5;
    }
    return times;
}

// A field is tinted only when it holds text that could not be read, because an empty field means
// "no start" or "no reminder".
void ShiftTimesWindow::showEnds()
{
    int wrong = 0;
    const ShiftTimes times = typedTimes(&wrong);
    for (int k = 1; k <= 4; ++k) {
        QLineEdit* field = times_[std::size_t(k)];
        const bool accepted
            = field->text().trimmed().isEmpty() || times.start[std::size_t(k - 1)].has_value();
        markField(field, accepted);
        // Each end is derived from the parsed times and the user's shift hours, so an unreadable
        // start still gets whatever shiftEndText makes of a missing start.
        ends_[std::size_t(k)]->setText(shiftEndText(times, hours_, k));
    }
    markField(alarm_, alarm_->text().trimmed().isEmpty() || times.alarmMinutes.has_value());
}

// Problems are reported one at a time in this order: the first bad start, then the alarm, then a
// file that is switched on with no kinds. Each report moves focus where possible and returns
// without calling commit.
void ShiftTimesWindow::confirm()
{
    int wrong = 0;
    const ShiftTimes times = typedTimes(&wrong);
    if (wrong >= 1 && wrong <= 4) {
        dialogs_.message(this,
            QStringLiteral("Začátek směny „%1“ zadejte jako hodiny a minuty, například 06:00 "
                           "nebo 22:30, nebo pole nechte prázdné.")
                .arg(shifts_[std::size_t(wrong)].name),
            MessageIcon::Exclamation);
        times_[std::size_t(wrong)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (wrong == 5) {
        dialogs_.message(this,
            QStringLiteral("Připomínku zadejte jako počet minut od 0 do %1, nebo pole nechte "
                           "prázdné.")
                .arg(MaxAlarmMinutes),
            MessageIcon::Exclamation);
        alarm_->setFocus(Qt::OtherFocusReason);
        return;
    }
    const KeptFileSettings file = fileSettings();
    // A switched-off file may have no kinds, because nothing is written for it.
    if (file.on && file.kinds == EventKinds {}) {
        dialogs_.message(this, QStringLiteral("Vyberte, co má soubor kalendáře obsahovat."),
            MessageIcon::Exclamation);
        return;
    }
    // An empty string means the commit stored everything. Any other text is shown, and the window
    // stays open with the user's input intact.
    const QString problem = commit_(times, file);
    if (!problem.isEmpty()) {
        dialogs_.message(this, problem, MessageIcon::Exclamation);
        return;
    }
    // Reached only after a successful commit, so exec returns Accepted only when something was
    // stored.
    accept();
}

// Returns false without opening a window when no user is shown.
bool editShiftTimes(Session& session, QWidget* parent)
{
    const QString user = session.userKey();
    if (user.isEmpty())
        return false;
    const UserRecord& record = session.store.record;
    // Slot 0 keeps its default Shift and is never read by the window.
    std::array<ShiftTimesWindow::Shift, 5> shifts;
    for (int k = 1; k <= 4; ++k)
        shifts[std::size_t(k)]
            = { shiftName(record, k), quint32(record.ShiftColors[std::size_t(k)]) };
    // The commit lambda sets this by reference. Because a successful commit closes the window, its
    // value after exec is the result of the last attempt.
    bool stored = false;
    const KeptFileSettings file = KeptFileSettings::read(session.database, user);
    ShiftTimesWindow window(
        shifts, shiftHourTexts(record), shiftTimesOf(session.database, user), file,
        session.currentYear(), session.platform.dialogs,
        [&](const ShiftTimes& times, const KeptFileSettings& chosen) {
            // A file that is switched off may keep a path that cannot be written now.
            if (chosen.on) {
                // The path is checked only for a file that is switched on.
                if (const QString problem = KeptCalendarFile::pathProblem(session, chosen.path);
                    !problem.isEmpty())
                    return problem;
            }
            // Times and file in one step.
            QHash<QString, QString> values = shiftTimesValues(times);
            // The file settings join the times in one hash, so both are written in one
            // setUserSettings call or neither is.
            values.insert(chosen.values());
            stored = session.database.setUserSettings(user, values);
            if (stored)
                return QString();
            // Falls back to a fixed sentence when the database gives no error text, because an
            // empty return would count as success.
            return session.database.lastError().isEmpty()
                ? QStringLiteral("Časy směn nelze uložit.")
                : session.database.lastError();
        },
        parent);
    window.exec();
    // Notified once, after the window has closed, and only when the store succeeded.
    if (stored)
        session.calendarWatch.notify(user);
    return stored;
}
