/*
 * Builds two settings tabs, each with an icon, a help text and a column of buttons. The buttons
 * only emit the tab's own signals, so other code decides which panel opens. The shift tab also has
 * a check box that starts from the model and writes each click straight back to it.
 */
#include "ui/settings/CalendarTabs.h"

#include "core/SettingsWindowModel.h"
#include "ui/common/Icons.h"
#include "ui/settings/Place.h"
#include "ui/settings/SettingsPanel.h"

#include <QCheckBox>
#include <QPushButton>

namespace {
// A 32×32 toolbar icon in the tab's top left corner, chosen by key.
QLabel* icon(QWidget* parent, const QString& name, const QString& key)
{
    QLabel* image = placed<QLabel>(parent, name, QRect(20, 14, 32, 32));
    image->setPixmap(toolbarIcon(key).pixmap(32, 32));
    return image;
}

// Every button shares x = 68 and a width of 330; callers step y by 36.
QPushButton* button(QWidget* parent, const QString& name, int y, const QString& text)
{
    return placed<QPushButton>(parent, name, QRect(68, y, 330, 28), text);
}
}

WorkingWeekTab::WorkingWeekTab(SettingsHost& host, QWidget* parent)
    : SettingsTab(host, parent)
{
    icon(this, QStringLiteral("Image2"), QStringLiteral("prac"));
    // The help text is asked for with 0 as its second argument.
    helpLabel(this, QStringLiteral("Label12"), QRect(68, 10, 546, 82),
        settingsHelpText(QStringLiteral("Label12"), 0));
    connect(
        button(this, QStringLiteral("ComPracovniDoba"), 104, QStringLiteral("Pracovní doba...")),
        &QPushButton::clicked, this, &WorkingWeekTab::hoursClicked);
    connect(button(this, QStringLiteral("ComDovolena"), 140, QStringLiteral("Dovolené...")),
        &QPushButton::clicked, this, &WorkingWeekTab::vacationClicked);
    connect(button(this, QStringLiteral("ComTerminy"), 176, QStringLiteral("Nastavení termínů...")),
        &QPushButton::clicked, this, &WorkingWeekTab::regularClicked);
    // Both irregular buttons share one signal; the set index 0 or 1 matches the "[#1]" or "[#2]"
    // caption.
    connect(button(this, QStringLiteral("ComNepravidelny_0"), 212,
                QStringLiteral("Nastavení nepravidelných termínů  [#1]")),
        &QPushButton::clicked, this, [this] { emit irregularClicked(0); });
    connect(button(this, QStringLiteral("ComNepravidelny_1"), 248,
                QStringLiteral("Nastavení nepravidelných termínů  [#2]")),
        &QPushButton::clicked, this, [this] { emit irregularClicked(1); });
}

ShiftTab::ShiftTab(SettingsHost& host, QWidget* parent)
    : SettingsTab(host, parent)
{
    SettingsWindowModel& model = host.model;
    icon(this, QStringLiteral("Image3"), QStringLiteral("nep"));
    helpLabel(this, QStringLiteral("Label13"), QRect(68, 10, 546, 40),
        settingsHelpText(QStringLiteral("Label13"), 0));
    connect(button(this, QStringLiteral("CommBarvyNepretrzite"), 60,
                QStringLiteral("Nastavení barevné palety")),
        &QPushButton::clicked, this, &ShiftTab::paletteClicked);
    connect(button(this, QStringLiteral("ComNepretrzitaPracovniDoba"), 96,
                QStringLiteral("Pracovní doba...")),
        &QPushButton::clicked, this, &ShiftTab::hoursClicked);
    connect(button(this, QStringLiteral("ComSmeny"), 132,
                QStringLiteral("Nastavení nepřetržitého provozu")),
        &QPushButton::clicked, this, &ShiftTab::cycleClicked);
    connect(button(this, QStringLiteral("CommNepretrzitaTerniny"), 168,
                QStringLiteral("Nastavení termínů...")),
        &QPushButton::clicked, this, &ShiftTab::regularClicked);
    connect(
        button(this, QStringLiteral("CommNepretrzitaDovolena"), 204, QStringLiteral("Dovolené...")),
        &QPushButton::clicked, this, &ShiftTab::vacationClicked);

    // Two lines; the line break is the caption's own.
    check8_ = placed<QCheckBox>(this, QStringLiteral("Check8"), QRect(68, 250, 546, 44),
        QStringLiteral("Zobrazit v kalendáři nepřetržitého provozu státní svátky\n"
                       "         [Nebudou započítavány do fondu pracovní doby]"));
    // Only clicked is connected, so this initial setChecked writes nothing back.
    check8_->setChecked(model.holidaysInShiftCalendar());
    // The lambda keeps a reference to host.model, so the model must outlive the tab.
    connect(check8_, &QCheckBox::clicked, this,
        [&model](bool on) { model.clickHolidaysInShiftCalendar(on); });
}
