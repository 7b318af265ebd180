/*
 * Builds the holiday dialog: two year tabs of twenty start–end date rows each, plus a tab of four
 * behaviour options. A weekday label shows at the top. A VacationEditor made from the session
 * record holds all values. Each edit, clear button or tab switch is forwarded to it, and refresh()
 * then copies the editor's texts, highlight flags, day counts, delete enablement and weekday back
 * onto the widgets. OK calls the editor's accept() before closing.
 */
#include "ui/settings/VacationWindow.h"

#include "core/Session.h"
#include "ui/common/DayMonthField.h"
#include "ui/common/EditorPrompts.h"
#include "ui/common/Fonts.h"
#include "ui/common/Twips.h"
#include "ui/common/WeekdayLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
constexpr int WindowWidth = 9750;
constexpr int WindowHeight = 9555;
// Rows start at RowTop twips and step by RowStep: row 3 sits at 840 + 2 * 320 = 1480.
constexpr int RowTop = 840;
constexpr int RowStep = 320;

QRect px(const TwipRect& r)
{
    return QRect(twipsToPixelsRounded(r.x), twipsToPixelsRounded(r.y), twipsToPixelsRounded(r.w),
        twipsToPixelsRounded(r.h));
}

QLabel* label(const QString& text, QWidget* parent, const TwipRect& r,
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(px(r));
    l->setAlignment(align);
    return l;
}
}

VacationWindow::VacationWindow(Session& session, int editMode, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
            | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(QStringLiteral(" Nastavení dovolené "));
    setFont(arialPointFont(9));
    setFixedSize(twipsToPixelsRounded(WindowWidth), twipsToPixelsRounded(WindowHeight));
    editor_ = std::make_unique<VacationEditor>(VacationEditor::Context { session.store.record,
        editMode, session.currentYear(), promptsThrough(session.platform.dialogs, this) });
    // The stored periods pass the same checks as typed ones, messages included.
    editor_->open();
    // Built after open(), because build() reads the editor's tab captions and option flags to fill
    // the widgets.
    build();
    refresh();
}

VacationWindow::~VacationWindow() = default;

void VacationWindow::build()
{
    weekdayCaption_ = label(QStringLiteral("Den v týdnu"), this, { 4560, 150, 1300, 330 },
        Qt::AlignRight | Qt::AlignVCenter);
    weekday_ = new WeekdayLabel(this);
    weekday_->setObjectName(QStringLiteral("Label8"));
    weekday_->setGeometry(px({ 6000, 120, 3480, 390 }));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab2"));
    tabs_->setGeometry(px({ 120, 600, 9510, 8250 }));
    for (int year = 0; year < 2; ++year) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("SSTab2_%1").arg(year));
        buildYearPage(page, year);
        tabs_->addTab(page, editor_->tabCaption(year));
    }
    auto* functions = new QWidget;
    functions->setObjectName(QStringLiteral("SSTab2_2"));
    tabs_->addTab(functions, QStringLiteral("  Nastavení funkce  "));
    // Places option box number row at 600 + row * 600 twips down the functions tab.
    const auto box = [&](const char* name, const char* text, int row) {
        auto* check = new QCheckBox(QString::fromUtf8(text), functions);
        check->setObjectName(QLatin1String(name));
        check->setGeometry(px({ 600, 600 + row * 600, 8400, 330 }));
        return check;
    };
    check3_ = box("Check3", "Zobrazit dny dovolené na panelu", 0);
    check1_ = box("Check1", "Do fondu pracovní doby počítat pouze odpracované dny bez dovolené", 1);
    check6_ = box("Check6", "Zobrazit dny dovolené i během volných dnů", 2);
    check2_ = box("Check2", "Zobrazit stejné termíny dovolené pro Lomvida i nepřetržitý provoz", 3);
    // The handlers are connected before the initial setChecked calls, so those calls write the
    // same values back into the editor.
    connect(
        check1_, &QCheckBox::toggled, this, [this](bool on) { editor_->countWorkedDaysOnly = on; });
    connect(check3_, &QCheckBox::toggled, this, [this](bool on) { editor_->showOnPanel = on; });
    connect(check2_, &QCheckBox::toggled, this, [this](bool on) { editor_->sharedVacation = on; });
    connect(check6_, &QCheckBox::toggled, this, [this](bool on) { editor_->onFreeDays = on; });
    check1_->setChecked(editor_->countWorkedDaysOnly);
    check3_->setChecked(editor_->showOnPanel);
    check2_->setChecked(editor_->sharedVacation);
    if (editor_->onFreeDaysEnabled()) {
        check6_->setChecked(editor_->onFreeDays);
    } else {
        // Not a question in the continuous-operation calendar: grey, and read as not ticked.
        check6_->setTristate(true);
        check6_->setCheckState(Qt::PartiallyChecked);
        check6_->setEnabled(false);
        // setCheckState(PartiallyChecked) makes the button count as checked and emits
        // toggled(true), which the handler above writes into onFreeDays. This line, coming after
        // it, puts the flag back to false.
        editor_->onFreeDays = false;
    }

    // Changing tabs clears the editor's weekday. The weekday caption and label are hidden on tab
    // 2, the functions tab.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
        editor_->clearWeekday();
        weekdayCaption_->setVisible(tab != 2);
        weekday_->setVisible(tab != 2);
        refresh();
    });

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("ComOK_Dovolena"));
    ok->setGeometry(px({ 6990, 9000, 1200, 375 }));
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &VacationWindow::accept);
    auto* close = new QPushButton(QStringLiteral("&Zavřít"), this);
    close->setObjectName(QStringLiteral("ComZrusit_Dovolena"));
    close->setGeometry(px({ 8310, 9000, 1200, 375 }));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &VacationWindow::reject);
}

void VacationWindow::buildYearPage(QWidget* page, int year)
{
    const Qt::Alignment centre = Qt::AlignCenter;
    label(QStringLiteral("Začátek"), page, { 2160, 120, 1260, 255 }, centre);
    label(QStringLiteral("Datum (d.m.)"), page, { 2160, 390, 1260, 255 }, centre);
    label(QStringLiteral("Konec"), page, { 4020, 120, 1260, 255 }, centre);
    label(QStringLiteral("Datum (d.m.)"), page, { 4020, 390, 1260, 255 }, centre);
    label(QStringLiteral("Dnů"), page, { 5640, 390, 900, 255 }, centre);
    label(QStringLiteral("Vymazat"), page, { 6720, 390, 900, 255 }, centre);
    label(QStringLiteral("Nastavit dovolenou   od:"), page, { 120, RowTop, 1980, 300 },
        Qt::AlignRight | Qt::AlignVCenter);

    // Field options are passed as given to DayMonthField; their meaning is defined there.
    const DayMonthField::Options options { 6, true, true };
    for (int p = 1; p <= 20; ++p) {
        const int y = RowTop + (p - 1) * RowStep;
        // Period numbering: each year holds 40 fields, start fields odd and end fields even. Year
        // 1, period 3 gives s = 40 + 5 = 45, with fields 45 and 46.
        const int s = year * 40 + 2 * p - 1;
        for (int half = 0; half < 2; ++half) {
            const int k = s + half;
            auto* field = new DayMonthField(options, page);
            field->setObjectName(QStringLiteral("Text4_%1").arg(k));
            field->setGeometry(px({ half == 0 ? 2160 : 4020, y, 1260, 300 }));
            // Each keystroke goes to the editor and refreshes the window. refresh() blocks this
            // signal when it writes text back, so no loop arises.
            connect(field, &QLineEdit::textChanged, this, [this, k](const QString& text) {
                editor_->setText(k, text);
                refresh();
            });
            fields_[k] = field;
        }
        label(QStringLiteral("do:"), page, { 3480, y, 480, 300 }, Qt::AlignCenter);
        auto* count = label(QString(), page, { 5640, y, 900, 300 }, Qt::AlignCenter);
        count->setObjectName(QStringLiteral("Label15_%1").arg(s));
        count->setFrameShape(QFrame::Box);
        count->setAutoFillBackground(true);
        QPalette pal = count->palette();
        pal.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
        count->setPalette(pal);
        // counts_ and deletes_ use only the odd start index s; even slots stay null.
        counts_[s] = count;
        auto* clear = new QPushButton(QStringLiteral(" X "), page);
        clear->setObjectName(QStringLiteral("CommVymazatDovolene_%1").arg(s));
        clear->setGeometry(px({ 6930, y, 480, 300 }));
        clear->setAutoDefault(false);
        connect(clear, &QPushButton::clicked, this, [this, s] {
            editor_->clearPeriod(s);
            refresh();
        });
        deletes_[s] = clear;
    }
    auto* clearYear = new QPushButton(QStringLiteral(" X "), page);
    clearYear->setObjectName(
        year == 0 ? QStringLiteral("CommVymazat1") : QStringLiteral("CommVymazat2"));
    clearYear->setToolTip(QStringLiteral("Vymazat celý rok dovolené"));
    // The whole-year button sits below the twentieth row, at 840 + 20 * 320 + 60 = 7300 twips.
    clearYear->setGeometry(px({ 6930, RowTop + 20 * RowStep + 60, 480, 300 }));
    clearYear->setAutoDefault(false);
    connect(clearYear, &QPushButton::clicked, this, [this, year] {
        editor_->clearYear(year);
        refresh();
    });
}

void VacationWindow::refresh()
{
    const VacationEditor& e = *editor_;
    for (int k = 1; k <= VacationEditor::Fields; ++k) {
        DayMonthField* field = fields_[k];
        // Text is written only when it differs, so a field being typed in keeps its cursor. The
        // blocker stops the write from reaching setText and refresh again.
        if (field->text() != e.text(k)) {
            const QSignalBlocker quiet(field);
            field->setText(e.text(k));
        }
        field->setLightRed(e.lightRed(k));
    }
    // Steps through start indices only (1, 3, 5, …), the slots filled in counts_ and deletes_.
    for (int s = 1; s < VacationEditor::Fields; s += 2) {
        counts_[s]->setText(e.dayCount(s));
        deletes_[s]->setEnabled(e.deleteEnabled(s));
    }
    weekday_->setWeekday(e.weekday());
}

void VacationWindow::accept()
{
    // The editor's accept() result is not checked; the dialog closes in any case.
    editor_->accept();
    QDialog::accept();
}
