/*
 * Converts the 142-byte template record to and from its little-endian layout. It checks whether a
 * decoded template can become a user's cycle, and it reads, writes and deletes the template file.
 * load is the only path that decodes: it reads at most one record and runs shiftTemplateProblem
 * before returning anything. save encodes the template and hands the bytes to
 * Files::writeReplacing. Each failure of the file class becomes a Czech message naming the path in
 * native separators.
 */
#include "core/ShiftTemplate.h"

#include "platform/Files.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>

namespace {
namespace O = TemplateOffset;
using T = ShiftTemplate;
// The offsets must follow the field sizes with no gap: 2 + 57·2 = 116, 116 + 6·4 = 140 and 140 + 2
// = 142. Changing a field's type or count stops the build here.
static_assert(O::TemplateReserved == 0);
static_assert(O::TemplateCycle == O::TemplateReserved + sizeof(T::TemplateReserved));
static_assert(O::TemplateColors == O::TemplateCycle + sizeof(T::TemplateCycle));
static_assert(O::TemplateStartIndex == O::TemplateColors + sizeof(T::TemplateColors));
static_assert(O::End == O::TemplateStartIndex + sizeof(T::TemplateStartIndex));
static_assert(O::End == ShiftTemplate::Size);

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The name a template bears for a moment while it is deleted.
QString siblingPath(const QString& path, const QString& suffix)
{
    const QFileInfo info(path);
    // For a path ending in mustr.dtt with the suffix .dta, this gives mustr.dta in the same
    // folder. completeBaseName keeps any earlier dots in the name.
    return info.path() + QLatin1Char('/') + info.completeBaseName() + suffix;
}
}

ShiftTemplate decodeShiftTemplate(QByteArrayView bytes)
{
    // Short input is padded with zeros up to Size and longer input is cut, so every offset below
    // stays inside the buffer. For example, 100 bytes leave the colours, the start index and days
    // 49 to 56 at zero.
    QByteArray full = bytes.first(std::min<qsizetype>(bytes.size(), T::Size)).toByteArray();
    full.append(QByteArray(T::Size - full.size(), '\0'));
    const char* at = full.constData();
    ShiftTemplate t;
    t.TemplateReserved = qFromLittleEndian<qint16>(at + O::TemplateReserved);
    // Index 0 of the cycle and colour arrays is decoded too, so encoding the result writes back
    // the same bytes.
    for (int d = 0; d <= 56; ++d)
        t.TemplateCycle[d] = qFromLittleEndian<qint16>(at + O::TemplateCycle + 2 * d);
    for (int k = 0; k <= 5; ++k)
        t.TemplateColors[k] = qFromLittleEndian<qint32>(at + O::TemplateColors + 4 * k);
    t.TemplateStartIndex = qFromLittleEndian<qint16>(at + O::TemplateStartIndex);
    return t;
}

QByteArray encodeShiftTemplate(const ShiftTemplate& t)
{
    QByteArray bytes(T::Size, '\0');
    char* at = bytes.data();
    qToLittleEndian<qint16>(t.TemplateReserved, at + O::TemplateReserved);
    for (int d = 0; d <= 56; ++d)
        qToLittleEndian<qint16>(t.TemplateCycle[d], at + O::TemplateCycle + 2 * d);
    for (int k = 0; k <= 5; ++k)
        qToLittleEndian<qint32>(t.TemplateColors[k], at + O::TemplateColors + 4 * k);
    qToLittleEndian<qint16>(t.TemplateStartIndex, at + O::TemplateStartIndex);
    return bytes;
}

QString shiftTemplateProblem(const ShiftTemplate& t)
{
    bool emptySeen = false;
    // Days must be filled from day 1 without a gap. For example, 1,2,0,0 passes, but 1,0,2 is
    // refused for having an empty day inside the cycle.
    for (int d = 1; d <= 56; ++d) {
        const int kind = t.TemplateCycle[d];
        // A negative kind, or one above 5, is refused before the gap check.
        if (kind < 0 || kind > 5)
            return QStringLiteral("obsahuje neznámý druh směny");
        if (kind == 0)
            emptySeen = true;
        else if (emptySeen)
            return QStringLiteral("má uvnitř cyklu prázdné dny");
    }
    for (int k = 1; k <= 5; ++k) {
        const int32_t color = t.TemplateColors[k];
        // A colour must be positive and fit in 24 bits, so both 0 and any value with the high byte
        // set are refused. Each colour is also compared with all the colours before it.
        if (color <= 0 || color > 0xFFFFFF)
            return QStringLiteral("nemá platné barvy směn");
        for (int j = 1; j < k; ++j) {
            if (t.TemplateColors[j] == color)
                return QStringLiteral("používá stejnou barvu pro dvě směny");
        }
    }
    return {};
}

ShiftTemplateFile::ShiftTemplateFile(QString path)
    : path_(std::move(path))
{
}

bool ShiftTemplateFile::exists() const
{
    return QFileInfo(path_).isFile();
}

ShiftTemplateFile::Loaded ShiftTemplateFile::load() const
{
    Loaded loaded;
    bool readOk = false;
    // Only record 1: a grown file must not fill the memory.
    const QByteArray bytes = exists() ? Files::read(path_, &readOk, T::Size) : QByteArray();
    // A missing file also ends here, because readOk stays false when nothing is read.
    if (!readOk) {
        loaded.error
            = QStringLiteral("Šablonu se nepodařilo načíst ze souboru\n%1").arg(shown(path_));
        return loaded;
    }
    const ShiftTemplate t = decodeShiftTemplate(bytes);
    const QString problem = shiftTemplateProblem(t);
    if (!problem.isEmpty()) {
        loaded.error = QStringLiteral("Šablonu ze souboru\n%1\nnelze použít: %2.\n"
                                      "Nastavení zůstává beze změny.")
                           .arg(shown(path_), problem);
        return loaded;
    }
    // ok is set only after the check passes, so a refused template never reaches the caller.
    loaded.ok = true;
    loaded.shiftTemplate = t;
    return loaded;
}

bool ShiftTemplateFile::save(const ShiftTemplate& t, QString* error) const
{
    if (Files::writeReplacing(path_, encodeShiftTemplate(t)))
        return true;
    if (error)
        *error = QStringLiteral("Šablonu se nepodařilo uložit do souboru\n%1\n"
                                "Dosavadní šablona zůstává beze změny.")
                     .arg(shown(path_));
    return false;
}

bool ShiftTemplateFile::remove(QString* error) const
{
    const QString parked = siblingPath(path_, QStringLiteral(".dta"));
    // No data ever stays under the parking name: a file there is left from an interrupted delete.
    if (QFileInfo(parked).isFile() && exists())
        Files::remove(parked);
    bool removed = false;
    // If the rename fails, removed stays false and the template is left as it was.
    if (Files::rename(path_, parked)) {
        removed = Files::remove(parked);
        // Put the template back rather than leave it under the other name.
        if (!removed)
            Files::rename(parked, path_);
    }
    if (removed)
        return true;
    if (error)
        *error = QStringLiteral("Šablonu se nepodařilo vymazat (soubor\n%1).\n"
                                "Šablona zůstává uložena.")
                     .arg(shown(path_));
    return false;
}
