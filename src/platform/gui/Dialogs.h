#pragma once

#include <QString>

class QWidget;
class QPrinter;

enum class MessageIcon { Information, Exclamation, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };

// Every modal box goes through here; tests answer from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MessageResult message(QWidget* parent, const QString& text, MessageIcon icon,
                                  MessageButtons buttons = MessageButtons::Ok,
                                  MessageResult defaultButton = MessageResult::Ok,
                                  const QString& title = QStringLiteral("Lomvida")) = 0;
    // The typed text; empty on Cancel.
    virtual QString input(QWidget* parent, const QString& title, const QString& prompt,
                          const QString& preset) = 0;
    // A colour 0xBBGGRR, or 0 when cancelled.
    virtual quint32 chooseColor(QWidget* parent, quint32 initial) = 0;
    // True when the user chose a printer for `printer`.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // A file to write, chosen in the file dialog (it asks before replacing a file);
    // empty when cancelled. `filter` as "Dokument PDF (*.pdf)".
    virtual QString saveFileName(QWidget* parent, const QString& title,
                                 const QString& suggestedPath, const QString& filter) = 0;
};

class QtDialogs final : public Dialogs {
public:
    MessageResult message(QWidget* parent, const QString& text, MessageIcon icon,
                          MessageButtons buttons, MessageResult defaultButton,
                          const QString& title) override;
    QString input(QWidget* parent, const QString& title, const QString& prompt,
                  const QString& preset) override;
    quint32 chooseColor(QWidget* parent, quint32 initial) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    QString saveFileName(QWidget* parent, const QString& title, const QString& suggestedPath,
                         const QString& filter) override;
};
