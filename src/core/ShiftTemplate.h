#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstdint>

// The shift-cycle template shared by all users: one 142-byte record in "mustr.dtt",
// little-endian, no padding.
struct ShiftTemplate {
    static constexpr int Size = 142;

    int16_t TemplateReserved = 0; // never set; written back as read
    std::array<int16_t, 57> TemplateCycle {}; // 1..56 = ShiftCycle(1..56)
    std::array<int32_t, 6> TemplateColors {}; // 1..5 = ShiftColors(1..5), 0xBBGGRR
    int16_t TemplateStartIndex = 0; // CycleStartIndex when saved; unused on load

    bool operator==(const ShiftTemplate&) const = default;
};

namespace TemplateOffset {
constexpr int TemplateReserved = 0;
constexpr int TemplateCycle = 2;
constexpr int TemplateColors = 116;
constexpr int TemplateStartIndex = 140;
constexpr int End = 142;
}

// Missing bytes read as zero, extra bytes are ignored.
ShiftTemplate decodeShiftTemplate(QByteArrayView bytes);
QByteArray encodeShiftTemplate(const ShiftTemplate& shiftTemplate);

// Why a template cannot become a user's cycle (plain Czech, no final point), or empty.
// Kinds must lie in 0..5 with the filled days one block from day 1, and the five
// colours must be real and distinct: the shift sums tell the kinds apart by colour.
QString shiftTemplateProblem(const ShiftTemplate& shiftTemplate);

// The template file of the program. Every failure comes back as a plain Czech message.
class ShiftTemplateFile {
public:
    explicit ShiftTemplateFile(QString path);

    QString path() const { return path_; }
    bool exists() const;

    struct Loaded {
        bool ok = false;
        ShiftTemplate shiftTemplate;
        QString error;
    };
    // Reads and checks the template; a refused one is not returned.
    Loaded load() const;
    // Replaces the file safely: the old template stays until the new one is complete.
    bool save(const ShiftTemplate& shiftTemplate, QString* error) const;
    // Renames the template to "mustr.dta" and deletes that; on failure the template stays.
    bool remove(QString* error) const;

private:
    QString path_;
};
