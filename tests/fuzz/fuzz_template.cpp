// The shift-cycle template as the program reads it: the 142 bytes come back exactly, a
// template the checks accept keeps the rules they promise, the file refuses what the checks
// refuse, and an accepted template becomes the user's cycle in the editor.
#include "FuzzCheck.h"
#include "core/ShiftCycleEditor.h"
#include "core/ShiftTemplate.h"
#include "core/UserRecord.h"
#include "rules/ShiftCycle.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The rules a usable template keeps, written out again: kinds 0..5 on days 1..56 with the
// filled days one block from day 1; five colours within 24 bits, none zero, all distinct.
bool keepsTheRules(const ShiftTemplate& t)
{
    int length = 0;
    for (int d = 1; d <= 56; ++d) {
        if (t.TemplateCycle[d] < 0 || t.TemplateCycle[d] > 5)
            return false;
        if (t.TemplateCycle[d] != 0)
            length = d;
    }
    for (int d = 1; d <= length; ++d) {
        if (t.TemplateCycle[d] == 0)
            return false;
    }
    for (int k = 1; k <= 5; ++k) {
        if (t.TemplateColors[k] < 1 || t.TemplateColors[k] > 0xFFFFFF)
            return false;
        for (int j = k + 1; j <= 5; ++j) {
            if (t.TemplateColors[j] == t.TemplateColors[k])
                return false;
        }
    }
    return true;
}

int lengthOf(const ShiftTemplate& t)
{
    int length = 0;
    while (length < 56 && t.TemplateCycle[length + 1] != 0)
        ++length;
    return length;
}

const QString& templatePath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("mustr.dtt"));
    return path;
}

// The template read by the editor into a user's record with a cycle of its own.
void loadIntoEditor(const ShiftTemplate& t)
{
    UserRecord r;
    r.Initialized = -1;
    for (int d = 1; d <= 6; ++d)
        r.ShiftCycle[std::size_t(d)] = int16_t(d % 5 + 1);
    const int32_t colors[] = { 0, 0x8080FF, 0x80FFFF, 0xFFFF80, 0xFF80FF, 0x00FF00 };
    std::array<quint32, 6> palette {};
    for (int k = 1; k <= 5; ++k) {
        r.ShiftColors[std::size_t(k)] = colors[k];
        palette[std::size_t(k)] = quint32(colors[k]);
    }
    // The words the load leaves alone pick the user's anchor: the index and a year of
    // 1900..2155 around the editor's today.
    r.CycleStartIndex = t.TemplateStartIndex;
    r.CycleYear.set(QString::number(1900 + uint16_t(t.TemplateReserved) % 256));
    int cycleLength = CycleLengthOf(r);
    ShiftTemplate kept;
    const QDate today(2024, 5, 15);
    ShiftCycleEditor editor({ r, cycleLength, palette, kept, templatePath(), today,
        [](const EditorPrompt&) { return true; } });
    editor.open();
    CHECK(editor.nactiEnabled());
    editor.NactiMustr();

    const int length = lengthOf(t);
    CHECK(kept == t);
    CHECK(cycleLength == length);
    for (int d = 1; d <= 56; ++d) {
        CHECK(r.ShiftCycle[std::size_t(d)] == t.TemplateCycle[std::size_t(d)]);
        const ShiftCycleEditor::Day& day = editor.day(d);
        CHECK(day.ticked == (d <= length));
        CHECK(day.kind == t.TemplateCycle[std::size_t(d)]);
        CHECK(day.tickEnabled == (d <= length + 1));
    }
    for (int k = 1; k <= 5; ++k) {
        CHECK(r.ShiftColors[std::size_t(k)] == t.TemplateColors[std::size_t(k)]);
        CHECK(palette[std::size_t(k)] == quint32(t.TemplateColors[std::size_t(k)]));
    }
    CHECK(editor.todayCycleDay() >= 0 && editor.todayCycleDay() <= length);

    // Today marked on a day of the new cycle: OK anchors the cycle so that today is that day.
    if (length > 0) {
        const int marked = uint16_t(t.TemplateStartIndex) % length + 1;
        editor.markToday(marked);
        CHECK(editor.todayCycleDay() == marked);
        CHECK(editor.accept());
        CHECK(r.CycleStartIndex >= 1 && r.CycleStartIndex <= length);
        CHECK(
            VypoctiDnesniDen(r.ShiftCycle, r.CycleStartIndex, r.CycleYear.text(), today) == marked);
    } else {
        CHECK(editor.accept());
        CHECK(r.CycleStartIndex == 0);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const ShiftTemplate t = decodeShiftTemplate(bytes);

    // The record comes back byte for byte; missing bytes read as zero, extra ones are ignored.
    QByteArray expected = bytes.left(ShiftTemplate::Size);
    expected.append(QByteArray(ShiftTemplate::Size - expected.size(), '\0'));
    CHECK(encodeShiftTemplate(t) == expected);
    CHECK(decodeShiftTemplate(expected) == t);

    const QString problem = shiftTemplateProblem(t);
    CHECK(problem.isEmpty() == keepsTheRules(t));
    CHECK(!problem.endsWith(QLatin1Char('.')));

    // The file takes the same decision and hands out only a usable template.
    QFile file(templatePath());
    CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    CHECK(file.write(bytes) == bytes.size());
    file.close();
    const ShiftTemplateFile::Loaded loaded = ShiftTemplateFile(templatePath()).load();
    CHECK(loaded.ok == problem.isEmpty());
    if (!loaded.ok) {
        CHECK(loaded.error.contains(problem));
        CHECK(loaded.shiftTemplate == ShiftTemplate {});
        return 0;
    }
    CHECK(loaded.error.isEmpty());
    CHECK(loaded.shiftTemplate == t);
    loadIntoEditor(loaded.shiftTemplate);
    return 0;
}
