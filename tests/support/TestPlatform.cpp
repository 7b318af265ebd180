/*
 * Implements the test doubles: settings in a map, dialogs answered from one queue per kind,
 * printing into an image, autostart entries in a map and a date setter that can move the fixed
 * clock. Each dialog call is recorded before its answer is taken. When a kind's queue is empty,
 * the call returns that kind's cancel or default. TestPlatform enables Qt's test paths before any
 * member is built, then hands its doubles and its temporary folder to one Platform.
 */
#include "support/TestPlatform.h"

#include <QPainter>
#include <QStandardPaths>

std::optional<QString> MemorySettingsStore::read(const QString& key) const
{
    const auto it = values.constFind(key);
    if (it == values.constEnd())
        return std::nullopt;
    return *it;
}

void MemorySettingsStore::write(const QString& key, const QString& value)
{
    values.insert(key, value);
    // `writes` keeps every write, repeats included, while `values` keeps only the last value per
    // key.
    writes.append(key);
}

void ScriptedDialogs::record(const DialogCall& call)
{
    calls.append(call);
    // onCall runs once the call is in `calls`, so it sees it together with all earlier ones.
    if (onCall)
        onCall(call);
}

MessageResult ScriptedDialogs::message(QWidget*, const QString& text, MessageIcon icon,
    MessageButtons buttons, MessageResult defaultButton, const QString& title)
{
    DialogCall call;
    call.kind = DialogCall::Message;
    call.text = text;
    call.title = title;
    call.icon = icon;
    call.buttons = buttons;
    call.defaultButton = defaultButton;
    record(call);
    if (messageAnswers.empty())
        return defaultButton;
    // Answers are taken in the order they were scripted, one per call of this kind; the other
    // queues are untouched.
    const MessageResult answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::input(
    QWidget*, const QString& title, const QString& prompt, const QString& preset)
{
    DialogCall call;
    call.kind = DialogCall::Input;
    call.title = title;
    call.prompt = prompt;
    call.preset = preset;
    record(call);
    if (inputAnswers.empty())
        return preset;
    const QString answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

quint32 ScriptedDialogs::chooseColor(QWidget*, quint32 initial)
{
    DialogCall call;
    call.kind = DialogCall::Color;
    call.initialColor = initial;
    record(call);
    if (colorAnswers.empty())
        return 0;
    const quint32 answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

bool ScriptedDialogs::choosePrinter(QWidget*, QPrinter&)
{
    DialogCall call;
    call.kind = DialogCall::Printer;
    record(call);
    if (printerAnswers.empty())
        return false;
    const bool answer = printerAnswers.front();
    printerAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::saveFileName(
    QWidget*, const QString& title, const QString& suggestedPath, const QString& filter)
{
    DialogCall call;
    call.kind = DialogCall::SaveFile;
    call.title = title;
    call.suggestedPath = suggestedPath;
    call.filter = filter;
    record(call);
    if (saveFileAnswers.empty())
        return {};
    const QString answer = saveFileAnswers.front();
    saveFileAnswers.pop_front();
    return answer;
}

namespace {
QImage paintedPage(const PaintPage& paint)
{
    // At 96 dpi, 297 by 210 mm is about 1122.5 by 793.7 pixels (297 / 25.4 × 96).
    QImage image(1123, 794, QImage::Format_RGB32); // A4 landscape at 96 dpi
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, image.width(), image.height()));
    return image;
}
} // namespace

bool ImagePrinting::choosePrinter(QWidget*)
{
    ++chooseCount;
    return chooseAnswer;
}

PrintOutcome ImagePrinting::print(const PaintPage& paint)
{
    ++printCount;
    // A missing printer is checked before a failure reason, and neither case paints or replaces
    // `page`.
    if (noPrinter)
        return { false, true, QString() };
    if (!failure.isEmpty())
        return { false, false, failure };
    page = paintedPage(paint);
    return {};
}

void ImagePrinting::preview(QWidget*, const PaintPage& paint)
{
    ++previewCount;
    // Preview paints even when noPrinter or failure is set.
    page = paintedPage(paint);
}

QList<DialogCall> ScriptedDialogs::messages() const
{
    QList<DialogCall> result;
    for (const DialogCall& call : calls) {
        if (call.kind == DialogCall::Message)
            result.append(call);
    }
    return result;
}

QStringList ScriptedDialogs::messageTexts() const
{
    QStringList result;
    for (const DialogCall& call : calls) {
        if (call.kind == DialogCall::Message)
            result.append(call.text);
    }
    return result;
}

int ScriptedDialogs::pendingAnswers() const
{
    // Answers that were scripted but not yet taken; non-zero means some scripted dialog never
    // came.
    return int(messageAnswers.size() + inputAnswers.size() + colorAnswers.size()
        + printerAnswers.size() + saveFileAnswers.size());
}

void ScriptedDialogs::clear()
{
    // Clears the record and every queue but leaves onCall in place.
    calls.clear();
    messageAnswers.clear();
    inputAnswers.clear();
    colorAnswers.clear();
    printerAnswers.clear();
    saveFileAnswers.clear();
}

void RecordingAutoStart::registerRunOnce(
    const QString& valueName, const QString& command, const QStringList& arguments)
{
    // Joined with single spaces and no quoting: command "a" with the argument "x y" is stored as
    // "a x y".
    entries.insert(valueName, (QStringList { command } + arguments).join(QLatin1Char(' ')));
    // Counted even when an earlier entry of that value name is replaced.
    ++registerCount;
}

void RecordingAutoStart::removeRunOnce(const QString& valueName)
{
    entries.remove(valueName);
    ++removeCount;
}

bool FakeDateSetter::setDate(const QDate& date, QString* error)
{
    requested.append(date);
    if (refuse) {
        if (error)
            *error = refusal;
        return false;
    }
    // Without a clock, an accepted date only lands in `requested`.
    if (clock)
        clock->set(date);
    return true;
}

namespace {
// Before any member that might look up a standard location.
bool enableTestPaths()
{
    // Sends standard-location lookups to Qt's test folders instead of the real user's.
    QStandardPaths::setTestModeEnabled(true);
    return true;
}
}

// The comma operator runs enableTestPaths() before clock, the first member, is built. platform_ is
// declared after folder_, so folder_.path() is ready when platform_ is made.
TestPlatform::TestPlatform(QDate today)
    : clock((enableTestPaths(), today))
    , platform_ { clock, settings, dialogs, desktop, autoStart, dateSetter, printing,
        folder_.path() }
{
    // With the setter linked to the clock, an accepted date becomes today for the whole program.
    dateSetter.clock = &clock;
}

QString TestPlatform::userFile(const QString& name) const
{
    // No trimming here: the name "x" gives <program folder>/Data/x.da3.
    return dataFolder() + QLatin1Char('/') + name + QStringLiteral(".da3");
}
