#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// The program's command line. Without a command the window starts; an option that
// neither Qt nor the program knows is refused (windowStartError). A command
// (an option such as --ics) does its work without a window and ends; its arguments are
// checked strictly.
class CommandLine {
public:
    // arguments: the program first, as QCoreApplication::arguments() gives them.
    explicit CommandLine(const QStringList& arguments);

    bool helpRequested() const { return help_; }
    // The command's option name ("ics"), or empty for a normal start.
    QString command() const { return command_; }
    // A one-line Czech message when a command's arguments are wrong, else empty.
    QString error() const { return error_; }

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }

    // For a start of the window: the arguments that QApplication left (it takes its own,
    // such as -platform or -session). A one-line Czech message naming the first option
    // nobody knows, else empty.
    static QString windowStartError(const QStringList& argumentsLeftByQt);

    // The help in Czech, ending with a line feed.
    static QString helpText();
    static QStringList argumentsOf(int argc, char* argv[]);

private:
    QCommandLineParser parser_;
    bool help_ = false;
    QString command_;
    QString error_;
};

// Writes a text as it is (UTF-8) to standard output or standard error.
void printToStdout(const QString& text);
void printToStderr(const QString& text);
// A command's message on standard error as one line: the values it quotes may hold line
// breaks or other control characters, which are shown as escapes.
void printErrorLine(const QString& line);
