/*
 * Qt Test suite for printing, print preview and PDF export of the year calendar. Tests start a
 * RunningProgram with user Adam, trigger the printing actions by object name, and inspect what the
 * harness recorded: the painted page image, the print and preview counts, and the dialog calls.
 * The pixel test maps cells of the on-screen year grid onto the painted page through onPage. The
 * PDF test reads the saved file back with poppler's pdfinfo and pdftotext, and it is skipped when
 * pdfinfo cannot be found.
 */
#include "core/Session.h"
#include "support/Modal.h"
#include "support/RunningProgram.h"
#include "ui/main/CalendarArea.h"
#include "ui/main/CalendarPrinting.h"
#include "ui/main/GridFonts.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PrintPage.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives the user an eight-day cycle anchored in 2024, so that the continuous-operation view
// ("nep") can be opened.
void withShiftCycle(UserRecord& r)
{
    setShiftCycle(r, { 1, 1, 2, 2, 3, 3, 5, 5 });
    r.CycleStartIndex = 1;
    r.CycleYear.set(QStringLiteral("2024"));
}

// Text and page facts of a PDF through poppler's tools.
QString run(const QString& tool, const QStringList& arguments)
{
    // Only standard output is read; standard error is dropped.
    QProcess process;
    process.start(tool, arguments);
    // Waits up to 120000 ms (two minutes). A tool that fails to start or to finish yields an empty
    // string, so the later contains and match checks fail instead of the test hanging.
    if (!process.waitForFinished(120000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Where a point of the page's twip grid lands on a page painted into `target`.
QPointF onPage(const QRectF& target, QPointF twips)
{
    using namespace PrintGeometry;
    // Converts the page size from twips to pixels: 1440 twips make an inch, so 15 twips make one
    // pixel at 96 dots per inch.
    const double w = PageWidth / 15.0, h = PageHeight / 15.0;
    // Takes the smaller factor, so the whole page fits inside target while keeping its
    // proportions.
    const double scale = std::min(target.width() / w, target.height() / h);
    // Centres the scaled page and splits the unused space evenly. Example: a 2000×1000 target and
    // a 1000×700 page give scale = min(2, 1.43) = 1.43, a used width of about 1430, an x origin of
    // about 285, and a y origin of 0.
    const QPointF origin(target.left() + (target.width() - w * scale) / 2,
        target.top() + (target.height() - h * scale) / 2);
    return origin + twips / 15.0 * scale;
}

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    // Mode 0 uses the user's name trimmed and ignores the typed text. Mode 1 prints no name. Mode
    // 2 uses the typed text even when it is empty, which leaves a trailing "  -  ". The separator
    // has two spaces on each side.
    void heading_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("heading");
        QTest::newRow("user's name") << 0 << "Adam"
                                     << "Eva"
                                     << "LOMVIDA PRO ROK 2024  -  Adam";
        QTest::newRow("name trimmed") << 0 << "  Jan Novák   "
                                      << ""
                                      << "LOMVIDA PRO ROK 2024  -  Jan Novák";
        QTest::newRow("no name") << 1 << "Adam"
                                 << "Eva"
                                 << "LOMVIDA PRO ROK 2024";
        QTest::newRow("typed name") << 2 << "Adam"
                                    << "Směna B"
                                    << "LOMVIDA PRO ROK 2024  -  Směna B";
        QTest::newRow("typed name empty") << 2 << "Adam"
                                          << ""
                                          << "LOMVIDA PRO ROK 2024  -  ";
    }
    void heading()
    {
        QFETCH(int, mode);
        QFETCH(QString, user);
        QFETCH(QString, typed);
        QFETCH(QString, heading);
        QCOMPARE(printHeading(QStringLiteral("2024"), mode, user, typed), heading);
    }

    // The four page figures are the status-bar panels 4, 6, 8 and 10, each prefixed with its own
    // label, so the paper and the screen show the same numbers.
    void figuresFollowTheStatusBar()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        const PrintPageContent page = program.window().printing()->page();
        QCOMPARE(page.figures[0],
            QStringLiteral("Pracovní doba:  ") + program.window().statusPanelText(4));
        QCOMPARE(page.figures[1],
            QStringLiteral("Počet hodin v roce:   ") + program.window().statusPanelText(6));
        QCOMPARE(page.figures[2],
            QStringLiteral("Počet pracovních dnů:  ") + program.window().statusPanelText(8));
        QCOMPARE(page.figures[3],
            QStringLiteral("Počet volných dnů:   ") + program.window().statusPanelText(10));
        // 2024 by the law, the default: Good Friday (29 March) is a day off.
        QCOMPARE(page.figures[2], QStringLiteral("Počet pracovních dnů:  252"));
    }

    void printedPageShowsTheScreensCells_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("working week") << 0;
        QTest::newRow("continuous operation") << 1;
    }
    void printedPageShowsTheScreensCells()
    {
        QFETCH(int, view);
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), withShiftCycle);
        program.start();
        if (view == 1)
            program.action("nep")->trigger();
        QCOMPARE(program.session().ViewMode, view);
        // Prints once through the toolbar action; the harness keeps the painted page in
        // test.printing.page.
        program.action("tisk")->trigger();
        QCOMPARE(program.test.printing.printCount, 1);
        const QImage& image = program.test.printing.page;
        QVERIFY(!image.isNull());

        // Every shown day cell keeps its colour on paper; sample the cell's inner part.
        const YearGrid& grid = program.window().calendarArea()->grid();
        const QRectF target(0, 0, image.width(), image.height());
        int checked = 0;
        // Samples every seventh cell, starting from cell 1, up to the grid's usedCells.
        for (int i = 1; i <= grid.usedCells; i += 7) {
            const GridCell& c = grid.Lb1[std::size_t(i)];
            // Hidden and border cells have no day colour to compare.
            if (c.hidden || c.border)
                continue;
            // The cell coordinates are in twips. The point lies 40 twips right of and 30 twips
            // below the cell's corner, inside the cell. AreaTop shifts the grid down to where its
            // area starts on the page.
            const QPointF corner(c.x + 40, PrintGeometry::AreaTop + c.y + 30);
            const QPoint at = onPage(target, corner).toPoint();
            // The cell stores its back colour as BGR; colorFromBgr gives the QColor that the page
            // must show.
            QCOMPARE(image.pixelColor(at), colorFromBgr(c.back));
            ++checked;
        }
        // More than 50 sampled cells are required, so a page with few or no visible cells cannot
        // pass.
        QVERIFY(checked > 50);
        QVERIFY(program.test.dialogs.messages().isEmpty());
    }

    void noPrinterOrAFailureIsReported_data()
    {
        QTest::addColumn<bool>("noPrinter");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("no printer") << true << ""
                                    << "Není k dispozici žádná tiskárna. Kalendář můžete uložit "
                                       "jako PDF (Soubory – Uložit jako PDF...).";
        QTest::newRow("failed with a reason") << false << "Tiskárna je vypnutá."
                                              << "Tisk se nepodařil.\nTiskárna je vypnutá.";
    }
    // The user file is read before and after printing, and both the no-printer case and a failure
    // with a reason must give one message with the exclamation icon.
    void noPrinterOrAFailureIsReported()
    {
        QFETCH(bool, noPrinter);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        QFile file(program.test.userFile(QStringLiteral("Adam")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        program.test.printing.noPrinter = noPrinter;
        program.test.printing.failure = failure;
        program.action("me_Tisk")->trigger();
        QCOMPARE(program.test.dialogs.messageTexts(), QStringList { message });
        QCOMPARE(program.test.dialogs.messages().first().icon, MessageIcon::Exclamation);
        // Printing changes nothing in the data.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // The first cell whose text reads as a non-zero number is a day cell; toInt gives 0 for empty
    // or non-numeric text. Tisk, preview and savePdf are called directly rather than through
    // actions, and none of them may print, preview or open any dialog, not even the file dialog.
    void nothingPrintsWhileTheDayPanelIsOpen()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        CalendarArea* area = program.window().calendarArea();
        int cell = 1;
        while (area->grid().Lb1[std::size_t(cell)].text.toInt() == 0)
            ++cell;
        QVERIFY(area->openDayPanel(cell));
        QVERIFY(area->dayPanelOpen());
        program.window().Tisk();
        program.window().printing()->preview();
        program.window().printing()->savePdf();
        QCOMPARE(program.test.printing.printCount, 0);
        QCOMPARE(program.test.printing.previewCount, 0);
        QVERIFY(program.test.dialogs.calls.isEmpty());
    }

    // Preview and print must produce pixel-identical images.
    void previewShowsTheSamePage()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        program.action("me_NahledTisku")->trigger();
        QCOMPARE(program.test.printing.previewCount, 1);
        const QImage preview = program.test.printing.page;
        program.action("tisk")->trigger();
        QCOMPARE(program.test.printing.page, preview);
    }

    // The headings have single spaces around the dash, because the pdftotext output is passed
    // through simplified(), which collapses the double spaces that printHeading writes.
    void savedPdfIsOneLandscapePage_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("headerMode");
        QTest::addColumn<QString>("heading");
        QTest::newRow("working week, user's name") << 0 << 0 << "LOMVIDA PRO ROK 2024 - Adam";
        QTest::newRow("continuous operation, typed name")
            << 1 << 2 << "LOMVIDA PRO ROK 2024 - Tým B";
        QTest::newRow("no name") << 0 << 1 << "LOMVIDA PRO ROK 2024";
    }
    void savedPdfIsOneLandscapePage()
    {
        // Only pdfinfo is looked for; pdftotext is assumed to come with it.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils is not installed");
        QFETCH(int, view);
        QFETCH(int, headerMode);
        QFETCH(QString, heading);
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"), withShiftCycle);
        program.start();
        if (view == 1)
            program.action("nep")->trigger();
        // Set in the session after start, just before saving, so the heading reflects these
        // values.
        program.session().PrintHeaderMode = headerMode;
        program.session().PrintHeaderName = QStringLiteral("Tým B");

        QTemporaryDir out;
        // The path is given without an extension; the checks below require that ".pdf" is appended
        // and that rok.pdf is the only file in the folder, hidden files included.
        const QString path = out.filePath(QStringLiteral("rok"));
        program.test.dialogs.answerSaveFile(path);
        program.action("me_UlozitPdf")->trigger();
        QVERIFY(program.test.dialogs.messages().isEmpty());
        const QString pdf = path + QStringLiteral(".pdf");
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "rok.pdf" });

        // LOMVIDA_PRINT_SAMPLES=folder keeps the pages to look at.
        const QString samples = qEnvironmentVariable("LOMVIDA_PRINT_SAMPLES");
        if (!samples.isEmpty())
            QFile::copy(pdf, samples + QStringLiteral("/%1.pdf").arg(QTest::currentDataTag()));

        const QString info = run(QStringLiteral("pdfinfo"), { pdf });
        // The newline after the 1 keeps a count such as "Pages: 12" from matching.
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
        // Captures the width and height in points; width greater than height means landscape.
        const QRegularExpression size(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const QRegularExpressionMatch m = size.match(info);
        QVERIFY(m.hasMatch());
        QVERIFY(m.captured(1).toDouble() > m.captured(2).toDouble()); // landscape

        // -raw keeps the text in content-stream order, and "-" writes it to standard output.
        const QString text
            = run(QStringLiteral("pdftotext"), { QStringLiteral("-raw"), pdf, QStringLiteral("-") })
                  .simplified();
        QVERIFY2(text.contains(heading), qPrintable(text));
        // With no name, nothing may follow the year with the separator anywhere on the page.
        if (headerMode == 1)
            QVERIFY(!text.contains(QStringLiteral("2024 - ")));
        QVERIFY(text.contains(QStringLiteral("Počet pracovních dnů:")));
        // PROSINEC (December) on the page shows that the grid's last month fits onto the single
        // page.
        QVERIFY(text.contains(QStringLiteral("PROSINEC")));
        // No status bar and no appointment list on paper.
        QVERIFY(!text.contains(QStringLiteral("Nejbližší termín")));
    }

    // The folder chybi under the program folder is expected not to exist, so writing fails and the
    // message names the path with native separators.
    void pdfToAPlaceThatCannotBeWritten()
    {
        RunningProgram program;
        program.writeUser(QStringLiteral("Adam"));
        program.start();
        program.test.dialogs.answerSaveFile(
            program.test.programFolder() + QStringLiteral("/chybi/rok.pdf"));
        program.action("me_UlozitPdf")->trigger();
        QCOMPARE(program.test.dialogs.messageTexts(),
            QStringList { QStringLiteral(
                "Kalendář se nepodařilo uložit jako PDF.\nSoubor %1 se nepodařilo zapsat.")
                              .arg(QDir::toNativeSeparators(program.test.programFolder()
                                  + QStringLiteral("/chybi/rok.pdf"))) });
        // Cancelled: nothing at all.
        program.test.dialogs.clear();
        // After clear no save-file answer is queued, so the file dialog is the only call and no
        // message follows.
        program.action("me_UlozitPdf")->trigger();
        QCOMPARE(program.test.dialogs.calls.size(), 1);
        QCOMPARE(program.test.dialogs.calls.first().kind, DialogCall::SaveFile);
    }
};

// QTEST_MAIN supplies main, and the moc include is needed for the Q_OBJECT class defined in this
// file.
QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
