#include "ui/settings/SettingsWindow.h"

#include "core/Session.h"
#include "core/SettingsWindowModel.h"
#include "ui/common/ControlLock.h"
#include "ui/common/Fonts.h"
#include "ui/settings/CalendarTabs.h"
#include "ui/settings/DayColorsTab.h"
#include "ui/settings/DisplayTab.h"
#include "ui/settings/FavouriteTab.h"
#include "ui/settings/HoursPanels.h"
#include "ui/settings/PalettePanel.h"
#include "ui/settings/Place.h"
#include "ui/settings/PrintTab.h"
#include "ui/settings/StartTab.h"
#include "ui/settings/TwoRowTabs.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QPushButton>

using Model = SettingsWindowModel;

QSize SettingsWindow::designSize()
{
    return twipPlace(0, 0, 9750, 6945).size();
}

// Members are built in declaration order, so model_ and lock_ exist before host_ takes references
// to them.
SettingsWindow::SettingsWindow(Session& session, const SettingsEditors& editors, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , session_(session)
    , editors_(editors)
    , model_(std::make_unique<Model>(session))
    , lock_(new ControlLock(this))
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral(" Nastavení programu Lomvida "));
    setFont(arialPointFont(9));
    // The window cannot be resized, because every child has a fixed place.
    setFixedSize(designSize());

    // The heading shows the user file's name without its path or last suffix, as plain text.
    label9_ = placed<QLabel>(this, QStringLiteral("Label9"), QRect(250, 4, 392, 32),
        QFileInfo(session.store.UserFilePath).completeBaseName());
    label9_->setTextFormat(Qt::PlainText);
    label9_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label9_->setFont(arialPointFont(14.25, true));
    QPalette blue = label9_->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label9_->setPalette(blue);

    tabs_ = placed<TwoRowTabs>(this, QStringLiteral("SSTab2"), QRect(8, 38, 634, 382), 4);
    ok_ = placed<QPushButton>(
        this, QStringLiteral("ComOK"), QRect(418, 428, 106, 28), QStringLiteral("&OK"));
    close_ = placed<QPushButton>(this, QStringLiteral("ComZavriNastaveni"),
        QRect(536, 428, 106, 28), QStringLiteral("&Zavřít"));
    // These three are what the lock disables while a panel covers the tabs.
    lock_->add(ok_);
    lock_->add(close_);
    lock_->add(tabs_);

    // coverArea stays empty until the tab strip knows its rows.
    host_ = std::unique_ptr<SettingsHost>(new SettingsHost { session, *model_, *lock_, this, {} });

    auto* start = new StartTab(*host_);
    auto* display = new DisplayTab(*host_);
    auto* colors = new DayColorsTab(*host_);
    auto* favourite = new FavouriteTab(*host_);
    auto* workingWeek = new WorkingWeekTab(*host_);
    auto* shift = new ShiftTab(*host_);
    auto* print = new PrintTab(*host_);
    // The order here fixes the tab indices 0 to 6 that tabChanged gives to enterTab and uses with
    // pages_. The print page, for example, is index 6.
    const std::pair<SettingsTab*, const char*> pages[]
        = { { start, " Při startu " }, { display, " Nastavit zobrazení " },
              { colors, " Barvy dnů " }, { favourite, " Oblíbený " }, { workingWeek, " Lomvida " },
              { shift, " Nepřetržitý provoz " }, { print, " Nastavení tisku " } };
    for (const auto& [page, caption] : pages) {
        pages_.append(page);
        tabs_->addTab(page, QString::fromUtf8(caption));
    }

    // Panels cover the page area of the tab strip, now that its rows are known.
    const QRect pageArea = tabs_->pageRect().translated(tabs_->pos());
    host_->coverArea = pageArea;
    workingHours_ = new WorkingWeekHoursPanel(*host_);
    shiftHours_ = new ShiftHoursPanel(*host_);
    // A missing factory leaves the pointer null, and openPanel then ignores its buttons.
    if (editors_.regularAppointments)
        regular_ = editors_.regularAppointments(*host_);
    palette_ = new PalettePanel(*host_);
    // The palette panel keeps its design size, centred on the page area, instead of the cover area
    // it was built with.
    QRect paletteArea(QPoint(), PalettePanel::designSize());
    paletteArea.moveCenter(pageArea.center());
    palette_->setCoverArea(paletteArea);
    if (editors_.irregularAppointments)
        irregular_ = editors_.irregularAppointments(*host_);

    // Enter in a field clicks nothing; the buttons act when clicked or pressed themselves.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    connect(tabs_, &TwoRowTabs::currentChanged, this, &SettingsWindow::tabChanged);
    connect(ok_, &QPushButton::clicked, this, &SettingsWindow::confirm);
    connect(close_, &QPushButton::clicked, this, &SettingsWindow::reject);

    connect(workingWeek, &WorkingWeekTab::hoursClicked, this,
        [this] { openPanel(workingHours_, int(Model::Panel::WorkingWeekHours)); });
    connect(workingWeek, &WorkingWeekTab::vacationClicked, this,
        [this] { runEditor(editors_.vacationEditor, int(Model::Editor::Vacation)); });
    connect(workingWeek, &WorkingWeekTab::regularClicked, this,
        [this] { openPanel(regular_, int(Model::Panel::RegularAppointments)); });
    connect(workingWeek, &WorkingWeekTab::irregularClicked, this,
        [this](int set) { openPanel(irregular_, int(Model::Panel::IrregularAppointments), set); });
    connect(shift, &ShiftTab::paletteClicked, this,
        [this] { openPanel(palette_, int(Model::Panel::Palette)); });
    connect(shift, &ShiftTab::hoursClicked, this,
        [this] { openPanel(shiftHours_, int(Model::Panel::ShiftHours)); });
    connect(shift, &ShiftTab::cycleClicked, this,
        [this] { runEditor(editors_.shiftCycleEditor, int(Model::Editor::ShiftCycle)); });
    connect(shift, &ShiftTab::regularClicked, this,
        [this] { openPanel(regular_, int(Model::Panel::RegularAppointments)); });
    connect(shift, &ShiftTab::vacationClicked, this,
        [this] { runEditor(editors_.vacationEditor, int(Model::Editor::Vacation)); });
}

SettingsWindow::~SettingsWindow() = default;

bool SettingsWindow::run(Session& session, QWidget* parent, const SettingsEditors& editors)
{
    // Each run starts editing the mode being viewed and assumes no redraw until something in the
    // window sets the flag.
    session.EditMode = session.ViewMode;
    session.RedrawAfterSettings = false;
    {
        // The inner scope destroys the window, with its model and panels, before the flag is read.
        SettingsWindow window(session, editors, parent);
        window.exec();
    }
    return session.RedrawAfterSettings;
}

void SettingsWindow::tabChanged(int index)
{
    // Tlacitka(1) is the same call closePanel stands for. It gives the controls back before the
    // panels are parked.
    lock_->Tlacitka(1);
    palette_->putAway();
    workingHours_->putAway();
    if (regular_)
        regular_->putAway();
    model_->enterTab(index);
    pages_.value(index)->entered();
}

void SettingsWindow::openPanel(SettingsPanel* panel, int kind, int argument)
{
    // A panel that does not exist yet: its button shows nothing and changes nothing.
    if (!panel)
        return;
    // The model hears of the panel before it opens, so the model's rules for that panel are
    // applied first.
    model_->openPanel(Model::Panel(kind));
    // EditedSet is written only for the irregular panel, where the argument is its set (0 or 1).
    if (Model::Panel(kind) == Model::Panel::IrregularAppointments)
        model_->EditedSet = argument;
    panel->openFor(argument);
}

void SettingsWindow::runEditor(const std::function<void(SettingsHost&)>& editor, int kind)
{
    if (!editor)
        return;
    // The model is told first. The editor then runs modally and returns only when its window
    // closes.
    model_->openEditor(Model::Editor(kind));
    editor(*host_);
    // The cycle editor may have loaded a template's colours, or put the old ones back.
    if (Model::Editor(kind) == Model::Editor::ShiftCycle)
        palette_->showRecordColors();
}

void SettingsWindow::confirm()
{
    // The model is committed before accept ends exec, so run() reads a finished session.
    model_->commit();
    accept();
}

void SettingsWindow::reject()
{
    // While a panel is open, only its own buttons leave it.
    if (lock_->isLocked())
        return;
    QDialog::reject();
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    // The close box follows the same rule as reject: it is ignored while the lock is held.
    if (lock_->isLocked()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
