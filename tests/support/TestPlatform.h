#pragma once

#include "platform/AutoStart.h"
#include "platform/Clock.h"
#include "platform/DateSetter.h"
#include "platform/Notifier.h"
#include "platform/Platform.h"
#include "platform/SettingsStore.h"
#include "platform/gui/Desktop.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Printing.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <functional>

// Today as the test wants it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDate date = QDate(2024, 5, 15))
        : date(date)
    {
    }
    QDate today() const override { return date; }
    QDateTime now() const override { return QDateTime(date, time); }
    void set(QDate d) { date = d; }
    void set(const QDateTime& moment)
    {
        date = moment.date();
        time = moment.time();
    }

    QDate date;
    QTime time { 12, 0 }; // noon unless a test needs another time
};

// Settings in memory; `values` may be filled or inspected directly.
class MemorySettingsStore final : public SettingsStore {
public:
    std::optional<QString> read(const QString& key) const override;
    void write(const QString& key, const QString& value) override;
    QString problem() const override { return refusal; }

    QMap<QString, QString> values;
    QStringList writes; // keys in the order they were written
    QString refusal; // as a settings file that is no regular file would report it
};

// One call of a dialog, as the program made it.
struct DialogCall {
    enum Kind { Message, Input, Color, Printer, SaveFile };
    Kind kind = Message;
    QString text; // message text
    QString title;
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::Ok;
    MessageResult defaultButton = MessageResult::Ok;
    QString prompt; // input box
    QString preset; // input box
    quint32 initialColor = 0;
    QString suggestedPath; // file dialog
    QString filter; // file dialog
};

// Answers every dialog from a script and records every call.
// With the script for a kind empty: a message box answers its default button,
// the input box its preset (as Enter would), the colour dialog 0 (cancelled)
// and the printer dialog false (cancelled).
class ScriptedDialogs final : public Dialogs {
public:
    MessageResult message(QWidget* parent, const QString& text, MessageIcon icon,
        MessageButtons buttons, MessageResult defaultButton, const QString& title) override;
    QString input(QWidget* parent, const QString& title, const QString& prompt,
        const QString& preset) override;
    quint32 chooseColor(QWidget* parent, quint32 initial) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
        const QString& filter) override;

    void answerMessage(MessageResult r) { messageAnswers.push_back(r); }
    void answerInput(const QString& text) { inputAnswers.push_back(text); }
    void answerColor(quint32 color) { colorAnswers.push_back(color); }
    void answerPrinter(bool chosen) { printerAnswers.push_back(chosen); }
    void answerSaveFile(const QString& path) { saveFileAnswers.push_back(path); }

    // Runs during a call, after it is recorded (e.g. to look at the window behind).
    std::function<void(const DialogCall&)> onCall;

    QList<DialogCall> calls;
    QList<DialogCall> messages() const;
    QStringList messageTexts() const;
    int pendingAnswers() const;
    void clear();

    std::deque<MessageResult> messageAnswers;
    std::deque<QString> inputAnswers;
    std::deque<quint32> colorAnswers;
    std::deque<bool> printerAnswers;
    std::deque<QString> saveFileAnswers; // empty script: cancelled

private:
    void record(const DialogCall& call);
};

// The printer as an image: every printed or previewed page is painted into `page`
// (landscape A4 at 96 dpi). Can have no printer or fail. PDF files are written for real.
class ImagePrinting final : public Printing {
public:
    bool choosePrinter(QWidget* parent) override;
    PrintOutcome print(const PaintPage& paint) override;
    void preview(QWidget* parent, const PaintPage& paint) override;

    bool noPrinter = false;
    QString failure; // non-empty: printing fails with this reason
    bool chooseAnswer = true;
    int chooseCount = 0, printCount = 0, previewCount = 0;
    QImage page; // the last page painted
};

class RecordingDesktop final : public Desktop {
public:
    void open(const QUrl& url) override { opened.append(url); }
    bool canOpen(const QString&) const override { return hasHandler; }
    QList<QUrl> opened;
    bool hasHandler = true; // a program for every kind of file
};

// The autostart entries in memory: value name -> command.
class RecordingAutoStart final : public AutoStart {
public:
    void registerRunOnce(const QString& valueName, const QString& command,
        const QStringList& arguments = {}) override;
    void removeRunOnce(const QString& valueName) override;

    QMap<QString, QString> entries;
    int registerCount = 0;
    int removeCount = 0;
};

// Records the dates asked for; can refuse. When `clock` is set, an accepted
// date becomes today, as on a real machine.
class FakeDateSetter final : public DateSetter {
public:
    bool setDate(const QDate& date, QString* error) override;

    QList<QDate> requested;
    bool refuse = false;
    QString refusal = QStringLiteral("Změna data byla odmítnuta.");
    FixedClock* clock = nullptr;
};

// Notifications kept in a list; shown on the "desktop" unless told otherwise.
class RecordingNotifier final : public Notifier {
public:
    Channel notify(const Notification& notification) override
    {
        sent.append(notification);
        return channel;
    }
    QList<Notification> sent;
    Channel channel = Channel::Desktop;
};

// All doubles together with a temporary program folder.
class TestPlatform {
public:
    explicit TestPlatform(QDate today = QDate(2024, 5, 15));
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    Platform& platform() { return platform_; }
    QString programFolder() const { return folder_.path(); }
    QString dataFolder() const { return folder_.path() + QStringLiteral("/Data"); }
    // The user file of a trimmed name in the Data folder.
    QString userFile(const QString& name) const;

    FixedClock clock;
    MemorySettingsStore settings;
    ScriptedDialogs dialogs;
    RecordingDesktop desktop;
    RecordingAutoStart autoStart;
    FakeDateSetter dateSetter;
    ImagePrinting printing;

private:
    QTemporaryDir folder_;
    Platform platform_;
};
