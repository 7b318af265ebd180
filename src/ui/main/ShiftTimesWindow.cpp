#include "ui/main/ShiftTimesWindow.h"

#include "core/Session.h"
#include "core/ShiftTimesBook.h"
#include "platform/gui/Dialogs.h"
#include "ui/aux/Artwork.h"
#include "ui/common/ColorSwatch.h"
#include "ui/common/Colors.h"
#include "ui/common/Fonts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr quint32 LightRed = 0xC0C0FF;
constexpr quint32 White = 0xFFFFFF;

void markField(QLineEdit* field, bool accepted)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colorFromBgr(accepted ? White : LightRed));
    field->setPalette(p);
}

QString shiftName(const UserRecord& record, int kind)
{
    const QString name = record.ShiftNames[std::size_t(kind)].text().trimmed();
    return name.isEmpty() ? QStringLiteral("%1. směna").arg(kind) : name;
}
}

ShiftTimesWindow::ShiftTimesWindow(const std::array<Shift, 5>& shifts, const ShiftHourTexts& hours,
    const ShiftTimes& times, Dialogs& dialogs, Commit commit, QWidget* parent)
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
        field->setMaxLength(5);
        field->setFixedWidth(60);
        field->setPlaceholderText(QStringLiteral("HH:MM"));
        field->setAccessibleName(shift.name + QStringLiteral(", začátek"));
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
        connect(field, &QLineEdit::textChanged, this, &ShiftTimesWindow::showEnds);
    }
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
    connect(alarm_, &QLineEdit::textChanged, this, &ShiftTimesWindow::showEnds);

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("ComOK"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Zrušit"), this);
    cancel->setObjectName(QStringLiteral("ComZrusit"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(rows);
    layout->addLayout(alarmRow);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok_, &QPushButton::clicked, this, &ShiftTimesWindow::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    showEnds();
    times_[1]->setFocus(Qt::OtherFocusReason);
}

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

void ShiftTimesWindow::showEnds()
{
    int wrong = 0;
    const ShiftTimes times = typedTimes(&wrong);
    for (int k = 1; k <= 4; ++k) {
        QLineEdit* field = times_[std::size_t(k)];
        const bool accepted
            = field->text().trimmed().isEmpty() || times.start[std::size_t(k - 1)].has_value();
        markField(field, accepted);
        ends_[std::size_t(k)]->setText(shiftEndText(times, hours_, k));
    }
    markField(alarm_, alarm_->text().trimmed().isEmpty() || times.alarmMinutes.has_value());
}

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
    const QString problem = commit_(times);
    if (!problem.isEmpty()) {
        dialogs_.message(this, problem, MessageIcon::Exclamation);
        return;
    }
    accept();
}

bool editShiftTimes(Session& session, QWidget* parent)
{
    const QString user = session.userKey();
    if (user.isEmpty())
        return false;
    const UserRecord& record = session.store.record;
    std::array<ShiftTimesWindow::Shift, 5> shifts;
    for (int k = 1; k <= 4; ++k)
        shifts[std::size_t(k)]
            = { shiftName(record, k), quint32(record.ShiftColors[std::size_t(k)]) };
    bool stored = false;
    ShiftTimesWindow window(
        shifts, shiftHourTexts(record), shiftTimesOf(session.database, user),
        session.platform.dialogs,
        [&](const ShiftTimes& times) {
            const QString problem = storeShiftTimes(session.database, user, times);
            stored = problem.isEmpty();
            return problem;
        },
        parent);
    window.exec();
    return stored;
}
