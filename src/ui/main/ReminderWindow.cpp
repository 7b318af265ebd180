/*
 * Edits a user's desktop reminder settings and the run-in-background setting. The constructor
 * reads stored_ from the database for the session's user and builds four check-box rows with
 * fields, plus an evening-time field under the shift row. Each check enables its fields, and
 * showValidity tints any field whose text does not parse. confirm parses through entered and shows
 * the first problem. Otherwise it stores the reminder settings only when they changed, writes and
 * applies BehNaPozadi only when it changed, and then accepts.
 */
#include "ui/main/ReminderWindow.h"

#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/gui/Dialogs.h"
#include "ui/aux/Artwork.h"
#include "ui/common/DialogButtons.h"
#include "ui/common/Fonts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The colours of a field not yet accepted and of one accepted (0xBBGGRR 0xC0C0FF, white).
const QString notAccepted = QStringLiteral("QLineEdit { background: #FFC0C0; }");

QString timeText(QTime time)
{
    // Always two-digit hours and minutes: 7:05 gives "07:05".
    return time.toString(QStringLiteral("HH:mm"));
}
}

ReminderWindow::ReminderWindow(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , session_(session)
    , stored_(reminderSettingsOf(session.database, session.userKey()))
{
    setObjectName(QStringLiteral("FormPripominky"));
    setProperty("helpChapter", QStringLiteral("pripominky"));
    setWindowTitle(QStringLiteral("Připomínky"));
    setWindowIcon(programIcon());
    setFont(arialPointFont(9));

    auto* who = new QLabel(
        QStringLiteral("Oznámení na ploše pro uživatele %1").arg(session.currentUserName()), this);
    who->setObjectName(QStringLiteral("LabelUzivatel"));
    QFont bold = font();
    bold.setBold(true);
    who->setFont(bold);

    auto* box = new QGroupBox(QStringLiteral("Připomenout"), this);
    auto* grid = new QGridLayout(box);
    // The rows follow the index order of checks_ and fields_: shift lead, irregular, regular,
    // vacation.
    const struct {
        QString caption;
        QString unit;
        bool on;
        QString value;
    } rows[] = {
        { QStringLiteral("Příští směnu"), QStringLiteral("minut před začátkem směny"),
            stored_.shifts, QString::number(stored_.shiftLeadMinutes) },
        { QStringLiteral("Nepravidelné termíny (den předem a v ten den)"),
            QStringLiteral("hodin (HH:MM)"), stored_.irregular, timeText(stored_.irregularAt) },
        { QStringLiteral("Pravidelné termíny (den předem)"), QStringLiteral("hodin (HH:MM)"),
            stored_.regular, timeText(stored_.regularAt) },
        { QStringLiteral("Začátek dovolené (den předem)"), QStringLiteral("hodin (HH:MM)"),
            stored_.vacation, timeText(stored_.vacationAt) },
    };
    for (int i = 0; i < 4; ++i) {
        auto* check = new QCheckBox(rows[i].caption, box);
        check->setObjectName(QStringLiteral("CheckPripominka_%1").arg(i + 1));
        check->setChecked(rows[i].on);
        auto* field = new QLineEdit(rows[i].value, box);
        field->setObjectName(QStringLiteral("TextPripominka_%1").arg(i + 1));
        field->setMaxLength(5);
        field->setFixedWidth(56);
        field->setAlignment(Qt::AlignRight);
        auto* unit = new QLabel(rows[i].unit, box);
        unit->setBuddy(field);
        checks_[std::size_t(i)] = check;
        fields_[std::size_t(i)] = field;
        // Row 0 goes to grid row 0 and the others to i + 1, leaving grid row 1 free for the
        // evening line under the shift row.
        grid->addWidget(check, i == 0 ? 0 : i + 1, 0);
        grid->addWidget(field, i == 0 ? 0 : i + 1, 1);
        grid->addWidget(unit, i == 0 ? 0 : i + 1, 2);
        connect(field, &QLineEdit::textChanged, this, &ReminderWindow::showValidity);
        // Connected after setChecked, so the initial enabled state is set explicitly on the next
        // line.
        connect(check, &QCheckBox::toggled, field, &QWidget::setEnabled);
        field->setEnabled(rows[i].on);
    }
    // A shift without a start time: the evening before.
    auto* eveningLabel
        = new QLabel(QStringLiteral("    směnu bez času začátku večer předem v"), box);
    evening_ = new QLineEdit(timeText(stored_.shiftEvening), box);
    evening_->setObjectName(QStringLiteral("TextPripominkaVecer"));
    evening_->setMaxLength(5);
    evening_->setFixedWidth(56);
    evening_->setAlignment(Qt::AlignRight);
    eveningLabel->setBuddy(evening_);
    grid->addWidget(eveningLabel, 1, 0);
    grid->addWidget(evening_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("hodin (HH:MM)"), box), 1, 2);
    evening_->setEnabled(stored_.shifts);
    // The evening field belongs to shift reminders, so the first check enables it together with
    // the lead field.
    connect(checks_[0], &QCheckBox::toggled, evening_, &QWidget::setEnabled);
    connect(evening_, &QLineEdit::textChanged, this, &ReminderWindow::showValidity);
    grid->setColumnStretch(0, 1);

    background_ = new QCheckBox(QStringLiteral("Po zavření okna běžet na pozadí"), this);
    background_->setObjectName(QStringLiteral("CheckBehNaPozadi"));
    background_->setChecked(session.settings.BehNaPozadi);
    background_->setToolTip(QStringLiteral(
        "Program zůstane v oznamovací oblasti panelu, aby připomínky chodily i po zavření okna."));

    QHBoxLayout* buttons = okCancelRow(
        this, ok_, QStringLiteral("ComOKPripominky"), QStringLiteral("ComZrusitPripominky"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(who);
    layout->addWidget(box);
    // Two lead times live in two windows: say which one this is.
    auto* where = new QLabel(QStringLiteral("Tyto časy platí pro oznámení na ploše; připomenutí "
                                            "v publikovaném kalendáři (telefon) nastavuje okno "
                                            "Časy směn."),
        this);
    where->setObjectName(QStringLiteral("LabelPripominkaPlocha"));
    where->setWordWrap(true);
    layout->addWidget(where);
    layout->addWidget(background_);
    layout->addLayout(buttons);
    // The window takes its layout's size and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &ReminderWindow::confirm);
    // Tints the loaded values once, before any edit.
    showValidity();
}

std::optional<ReminderSettings> ReminderWindow::entered(QString* problem) const
{
    // Starting from stored_ keeps every setting this window does not edit.
    ReminderSettings s = stored_;
    s.shifts = checks_[0]->isChecked();
    s.irregular = checks_[1]->isChecked();
    s.regular = checks_[2]->isChecked();
    s.vacation = checks_[3]->isChecked();
    const auto fail = [&](const QString& reason) {
        if (problem)
            *problem = reason;
        return std::nullopt;
    };
    const std::optional<int> lead = alarmMinutesOf(fields_[0]->text());
    // A missing or too large lead is an error only when shift reminders are on; otherwise the
    // stored lead is kept.
    if (!lead || *lead > MaxReminderLeadMinutes) {
        if (s.shifts)
            return fail(QStringLiteral("Zadejte, kolik minut před začátkem směny připomenout "
                                       "(0 až %1).")
                            .arg(MaxReminderLeadMinutes));
    } else {
        s.shiftLeadMinutes = *lead;
    }
    // Parallel arrays: index 0 pairs the evening time with the shift check, and 1–3 pair each
    // row's time with its own check.
    QTime* times[] = { &s.shiftEvening, &s.irregularAt, &s.regularAt, &s.vacationAt };
    const QLineEdit* timeFields[] = { evening_, fields_[1], fields_[2], fields_[3] };
    const bool used[] = { s.shifts, s.irregular, s.regular, s.vacation };
    for (int i = 0; i < 4; ++i) {
        // An unreadable time in an unchecked row keeps its stored value. The first checked row
        // with an unreadable time stops the check with one message.
        const std::optional<QTime> time = shiftTimeOf(timeFields[i]->text());
        if (time)
            *times[i] = *time;
        else if (used[i])
            return fail(QStringLiteral("Zadejte čas jako HH:MM, například 18:00."));
    }
    return s;
}

void ReminderWindow::showValidity()
{
    const auto mark = [](QLineEdit* field, bool accepted) {
        field->setStyleSheet(accepted ? QString() : notAccepted);
    };
    const std::optional<int> lead = alarmMinutesOf(fields_[0]->text());
    // Fields are tinted whatever their check state, so a disabled field can still show as not
    // accepted.
    mark(fields_[0], lead && *lead <= MaxReminderLeadMinutes);
    mark(evening_, shiftTimeOf(evening_->text()).has_value());
    for (int i = 1; i < 4; ++i)
        mark(fields_[std::size_t(i)], shiftTimeOf(fields_[std::size_t(i)]->text()).has_value());
}

void ReminderWindow::confirm()
{
    QString problem;
    const std::optional<ReminderSettings> settings = entered(&problem);
    if (!settings) {
        session_.platform.dialogs.message(this, problem, MessageIcon::Exclamation);
        return;
    }
    // Writes only on a change, stamped with the clock's current time; a non-empty result keeps the
    // window open.
    if (*settings != stored_) {
        problem = storeReminderSettings(
            session_.database, session_.userKey(), *settings, session_.platform.clock.now());
        if (!problem.isEmpty()) {
            session_.platform.dialogs.message(this, problem, MessageIcon::Exclamation);
            return;
        }
    }
    // The program setting is written and applied to the session only when the box differs from the
    // current value.
    if (background_->isChecked() != session_.settings.BehNaPozadi) {
        ProgramSettings::writeBool(
            session_.platform.settings, QStringLiteral("BehNaPozadi"), background_->isChecked());
        ProgramSettings next = session_.settings;
        next.BehNaPozadi = background_->isChecked();
        session_.applySettings(next);
    }
    accept();
}
