/*
 * Builds and runs the continuous-operation cycle dialog. It has a toolbar of five painted
 * commands, a help label and four tabs of fourteen day rows. Each row holds a tick box, five kind
 * buttons and a today button, all placed from twip constants. All state lives in a
 * ShiftCycleEditor made in the constructor, and the widgets only mirror it. Each click on a day
 * widget and each toolbar command goes to the editor, then refresh() copies the editor's per-day
 * flags, choices, colours and command enablement back onto the widgets. accept() and reject() hand
 * over to the editor before the dialog closes.
 */
#include "ui/settings/ShiftCycleWindow.h"

#include "core/Session.h"
#include "ui/common/Colors.h"
#include "ui/common/EditorPrompts.h"
#include "ui/common/Fonts.h"
#include "ui/common/PaintedIcon.h"
#include "ui/common/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>

namespace {
// Design size and places, in twips.
constexpr int WindowWidth = 12720;
constexpr int WindowHeight = 7395;
constexpr TwipRect HelpRect { 180, 480, 12255, 495 };
constexpr TwipRect TabsRect { 150, 1185, 12435, 5595 };
// Places on a tab are measured from the tab control's top, above its tab row.
constexpr int TabRowHeight = 360;
// Row tops for the fourteen rows of one tab, in twips from the tab control's top. place()
// subtracts TabRowHeight, so the first row sits 780 - 360 = 420 twips down the page.
constexpr int RowY[14]
    = { 780, 1095, 1425, 1740, 2055, 2385, 2700, 3120, 3450, 3780, 4110, 4440, 4770, 5100 };
// X offsets of the kind buttons inside a row panel, indexed by kind 1 to 5. Slot 0 is never read
// because the kind loop starts at 1.
constexpr int OptionX[6] = { 0, 15, 1815, 3615, 5415, 7215 };

const char16_t* const DayNames[14] = { u"První den", u"Druhý den", u"Třetí den", u"Čtvrtý den",
    u"Pátý den", u"Šestý den", u"Sedmý den", u"Osmý den", u"Devátý den", u"Desátý den",
    u"Jedenáctý den", u"Dvanáctý den", u"Třináctý den", u"Čtnáctý den" };
const char16_t* const TabNames[4]
    = { u"1. - 2. týden", u" 3. - 4. týden", u"5. - 6. týden", u"7. - 8. týden" };

// Converts each of the four twip values separately with twipsToPixelsRounded, so width and height
// are rounded on their own rather than derived from rounded corners.
QRect px(const TwipRect& r)
{
    return QRect(twipsToPixelsRounded(r.x), twipsToPixelsRounded(r.y), twipsToPixelsRounded(r.w),
        twipsToPixelsRounded(r.h));
}

// Draws a page outline on a 16-unit grid scaled to the icon rectangle. When folded is set, the
// extra vertical line at x = 10 marks the cut corner, whose slanted edge the path already draws.
void paintPage(QPainter& p, const QRectF& r, bool folded)
{
    const qreal u = r.width() / 16.0;
    QPainterPath page;
    page.moveTo(r.left() + 3 * u, r.top() + 1 * u);
    page.lineTo(r.left() + 10 * u, r.top() + 1 * u);
    page.lineTo(r.left() + 13 * u, r.top() + 4 * u);
    page.lineTo(r.left() + 13 * u, r.top() + 15 * u);
    page.lineTo(r.left() + 3 * u, r.top() + 15 * u);
    page.closeSubpath();
    p.setPen(QPen(QColor(60, 60, 60), u * 0.8));
    p.setBrush(Qt::white);
    p.drawPath(page);
    if (folded)
        p.drawLine(QPointF(r.left() + 10 * u, r.top() + 1 * u),
            QPointF(r.left() + 10 * u, r.top() + 4 * u));
}

// Paints the toolbar icon chosen by key. The keys match the action object names set in build(); a
// key not listed here gives an icon with nothing drawn.
QIcon commandIcon(const QString& key)
{
    return paintedIcon([key](QPainter& p, const QRectF& r) {
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = r.width() / 16.0;
        const auto at
            = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
        if (key == QLatin1String("nove")) {
            paintPage(p, r, true);
        } else if (key == QLatin1String("uloz")) {
            p.setPen(QPen(QColor(30, 50, 110), u * 0.8));
            p.setBrush(QColor(70, 110, 200));
            p.drawRoundedRect(QRectF(at(2, 2), at(14, 14)), u, u);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(at(4.5, 2), at(11.5, 7)));
            p.setBrush(QColor(30, 50, 110));
            p.drawRect(QRectF(at(5, 10), at(11, 14)));
        } else if (key == QLatin1String("nacti")) {
            p.setPen(QPen(QColor(120, 90, 20), u * 0.8));
            p.setBrush(QColor(240, 200, 90));
            p.drawRect(QRectF(at(1.5, 4), at(13, 13.5)));
            p.setBrush(QColor(250, 220, 130));
            QPolygonF flap { at(3.5, 7), at(15, 7), at(13, 13.5), at(1.5, 13.5) };
            p.drawPolygon(flap);
        } else if (key == QLatin1String("vymazat")) {
            paintPage(p, r, true);
            p.setPen(QPen(QColor(200, 0, 0), u * 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(at(5, 6), at(11, 13));
            p.drawLine(at(11, 6), at(5, 13));
        } else if (key == QLatin1String("stare")) {
            p.setPen(QPen(QColor(20, 110, 40), u * 1.6, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree, so this starts at 90° (the top) and
            // sweeps 270° clockwise. The polygon below adds the arrow head at the arc's start.
            p.drawArc(QRectF(at(3, 3), at(13, 13)), 90 * 16, -270 * 16);
            p.setBrush(QColor(20, 110, 40));
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF { at(8, 0.5), at(8, 5.5), at(4.5, 3) });
        }
    });
}
}

// The dialog has a fixed size, and its hints leave only a title, a system menu and a close button.
ShiftCycleWindow::ShiftCycleWindow(
    Session& session, std::array<quint32, 6>& paletteColors, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , session_(session)
{
    setObjectName(QStringLiteral("FormSmeny"));
    setWindowTitle(QStringLiteral(" Nastavení nepřetržitého provozu"));
    setFont(arialPointFont(9));
    setFixedSize(twipsToPixelsRounded(WindowWidth), twipsToPixelsRounded(WindowHeight));
    // The editor works on the session's record, cycle length, template record and path, plus the
    // caller's colour array, all by the references the Context takes. Its prompts are shown with
    // this dialog as parent.
    editor_ = std::make_unique<ShiftCycleEditor>(ShiftCycleEditor::Context { session.store.record,
        session.store.CycleLength, paletteColors, session.TemplateRecord, session.templatePath(),
        session.today(), promptsThrough(session.platform.dialogs, this) });
    // Widgets are built before the editor opens, and refresh() needs both, so this order must
    // hold: refresh() reads every day slot built here.
    build();
    editor_->open();
    refresh();
}

ShiftCycleWindow::~ShiftCycleWindow() = default;

void ShiftCycleWindow::build()
{
    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setGeometry(0, 0, width(), twipsToPixelsRounded(450));
    toolbar->setIconSize(QSize(20, 20));
    // Adds one toolbar action with an empty caption, so only the icon and tooltip show. It ties
    // the action to an editor member-function pointer that run() later calls.
    const auto command = [&](const char* key, const char* tip, void (ShiftCycleEditor::*run)()) {
        QAction* action = toolbar->addAction(commandIcon(QLatin1String(key)), QString());
        action->setObjectName(QLatin1String(key));
        action->setToolTip(QString::fromUtf8(tip));
        // Inside the lambda, the name run means the captured member pointer, so this->run is
        // needed to reach ShiftCycleWindow::run.
        connect(action, &QAction::triggered, this, [this, run] { this->run(run); });
        return action;
    };
    nove_ = command("nove", "Nové nastavení ", &ShiftCycleEditor::NovyList);
    uloz_ = command("uloz", "Ulož data jako šablonu", &ShiftCycleEditor::UlozMustr);
    nacti_ = command("nacti", "Načti data ze šablony", &ShiftCycleEditor::NactiMustr);
    vymazat_ = command("vymazat", "Vymazat šablonu", &ShiftCycleEditor::ZrusitSabonu);
    stare_ = command("stare", "Původní nastavení dat", &ShiftCycleEditor::Puvodni);

    auto* help = new QLabel(this);
    help->setObjectName(QStringLiteral("Label1"));
    help->setWordWrap(true);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->setText(QStringLiteral("Zde si zadáte jeden svůj pracovní cyklus pro nepřetržitý provoz. "
                                 "Nemusíte vypňovat všech 56 dní. Zadejte cyklus a označte den,")
        + QStringLiteral(" který představuje aktuálně dnešní den v cyklu. "));
    help->setGeometry(px(HelpRect));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->setGeometry(px(TabsRect));
    const UserRecord& r = session_.store.record;
    // Four tabs of fourteen rows give day numbers 1 to 56. Slot 0 of ticks_, rows_, options_ and
    // todays_ stays null.
    for (int t = 0; t < 4; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab1_%1").arg(t));
        tabs_->addTab(page, QString::fromUtf16(TabNames[t]));
        const auto place = [](QWidget* w, int x, int y, int width, int height) {
            // Tab-page coordinates start below the tab row, while the design values are measured
            // from the control's top, hence the shift up by TabRowHeight.
            w->setGeometry(px({ x, y - TabRowHeight, width, height }));
        };
        auto* shifts = new QLabel(QStringLiteral("Nastavit směny"), page);
        shifts->setObjectName(QStringLiteral("Label4_%1").arg(2 * t));
        place(shifts, 3540, 480, 2400, 255);
        auto* today = new QLabel(QStringLiteral("Dnešní den"), page);
        today->setObjectName(QStringLiteral("Label4_%1").arg(2 * t + 1));
        place(today, 11000, 480, 1300, 255);
        for (int row = 1; row <= 14; ++row) {
            // Day number across all tabs: tab 2 (third tab), row 3 gives 14 * 2 + 3 = 31.
            const int d = 14 * t + row;
            const int y = RowY[row - 1];
            auto* tick = new QCheckBox(QString::fromUtf16(DayNames[row - 1]), page);
            tick->setObjectName(QStringLiteral("Check1_%1").arg(d));
            tick->setAutoFillBackground(true);
            place(tick, 180, y - 15, 1560, 285);
            // The click is passed to the editor and then refresh() sets the box to whatever the
            // editor decided, which may differ from the clicked state.
            connect(tick, &QCheckBox::clicked, this, [this, d](bool checked) {
                editor_->setTicked(d, checked);
                refresh();
            });
            ticks_[d] = tick;

            auto* panel = new QWidget(page);
            panel->setObjectName(QStringLiteral("Picture1_%1").arg(d));
            panel->setAutoFillBackground(true);
            QPalette pal = panel->palette();
            // Odd rows get a white panel and even rows grey, so neighbouring days stand apart.
            pal.setColor(QPalette::Window, colorFromBgr(row % 2 == 1 ? 0xFFFFFF : 0xE0E0E0));
            panel->setPalette(pal);
            place(panel, 1800, y, 9000, 255);
            rows_[d] = panel;
            for (int k = 1; k <= 5; ++k) {
                // Button k is captioned with the record's ShiftNames[k], read once here. A name
                // changed later does not reach the captions.
                auto* option = new QRadioButton(r.ShiftNames[k].text(), panel);
                // Names are unique across days: day 31, kind 2 is Option1_312.
                option->setObjectName(QStringLiteral("Option1_%1").arg(10 * d + k));
                // The editor decides what is chosen; the buttons only show it.
                option->setAutoExclusive(false);
                option->setGeometry(px({ OptionX[k], 0, 1790, 255 }));
                // Clicking a kind button only asks the editor to choose it. refresh() then checks
                // just the button whose number equals the day's kind.
                connect(option, &QRadioButton::clicked, this, [this, d, k] {
                    editor_->chooseKind(d, k);
                    refresh();
                });
                options_[d][k] = option;
            }
            // Created without a caption; refresh() sets its text from the editor's todayText for
            // that day.
            auto* todayOption = new QRadioButton(page);
            todayOption->setObjectName(QStringLiteral("Option3_%1").arg(d));
            todayOption->setAutoExclusive(false);
            place(todayOption, 11000, y, 1300, 255);
            connect(todayOption, &QRadioButton::clicked, this, [this, d] {
                editor_->markToday(d);
                refresh();
            });
            todays_[d] = todayOption;
        }
    }

    ok_ = new QPushButton(QStringLiteral("&OK"), this);
    ok_->setObjectName(QStringLiteral("ComOK"));
    ok_->setGeometry(px({ 9900, 6900, 1200, 375 }));
    // With auto-default off, neither button takes Enter as its default, so Enter does not close
    // the dialog by itself.
    ok_->setAutoDefault(false);
    connect(ok_, &QPushButton::clicked, this, &ShiftCycleWindow::accept);
    auto* close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("ComZavriNastaveni"));
    close->setGeometry(px({ 11355, 6900, 1200, 375 }));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &ShiftCycleWindow::reject);
}

// Pushes the editor's whole state onto the widgets: each day's enablement, tick, tick colour,
// chosen kind and today mark, then the OK button and the five commands. It runs after every
// change, so widgets never keep a state of their own.
void ShiftCycleWindow::refresh()
{
    const ShiftCycleEditor& e = *editor_;
    for (int d = 1; d <= ShiftCycleEditor::Days; ++d) {
        const ShiftCycleEditor::Day& day = e.day(d);
        QCheckBox* tick = ticks_[d];
        tick->setEnabled(day.tickEnabled);
        tick->setChecked(day.ticked);
        // A button fills its background with the Button role.
        QPalette pal = tick->palette();
        // The face colour is read from the dialog's palette, not the tick box's. The box's own
        // Button role may hold a colour set by an earlier refresh.
        const QColor face = palette().color(QPalette::Button);
        pal.setColor(QPalette::Button,
            day.tickColor == ShiftCycleEditor::ButtonFace ? face
                                                          : colorFromBgr(quint32(day.tickColor)));
        tick->setPalette(pal);
        for (int k = 1; k <= 5; ++k) {
            options_[d][k]->setEnabled(day.optionsEnabled);
            // With auto-exclusion off, this loop is what leaves at most one kind checked: only the
            // button equal to day.kind is checked.
            options_[d][k]->setChecked(day.kind == k);
        }
        todays_[d]->setEnabled(day.todayEnabled);
        // Only the day equal to the editor's todayCycleDay is checked, so one today button at most
        // shows as marked.
        todays_[d]->setChecked(e.todayCycleDay() == d);
        todays_[d]->setText(day.todayText);
    }
    ok_->setEnabled(e.okEnabled());
    nove_->setEnabled(e.noveEnabled());
    uloz_->setEnabled(e.ulozEnabled());
    nacti_->setEnabled(e.nactiEnabled());
    vymazat_->setEnabled(e.vymazatEnabled());
    stare_->setEnabled(e.stareEnabled());
}

// Calls the chosen editor command through the member pointer, then refreshes, because any command
// may change days and enablement.
void ShiftCycleWindow::run(void (ShiftCycleEditor::*command)())
{
    (editor_.get()->*command)();
    refresh();
}

void ShiftCycleWindow::accept()
{
    // When the editor refuses, the dialog stays open and shows the editor's current state.
    if (!editor_->accept()) {
        refresh();
        return;
    }
    // The record's cycle start index is copied into the session only after the editor accepted.
    session_.YearCycleStartIndex = session_.store.record.CycleStartIndex;
    QDialog::accept();
}

void ShiftCycleWindow::reject()
{
    // The editor is closed before the dialog hides, so it acts while the window still exists.
    editor_->close();
    QDialog::reject();
}
