#pragma once

#include <QString>
#include <functional>

// A message or a Yes/No question raised by an editor's rules. The window shows it
// through the program's dialogs; the answer decides how the rule goes on.
struct EditorPrompt {
    enum class Icon { Information, Exclamation, Critical };

    QString text;
    Icon icon = Icon::Information;
    bool question = false; // Yes and No instead of OK
    bool defaultYes = false; // the preselected answer of a question

    bool operator==(const EditorPrompt&) const = default;
};

// Shows a prompt and waits: true for Yes (and for the OK of a message).
using PromptAsker = std::function<bool(const EditorPrompt&)>;

inline EditorPrompt editorMessage(const QString& text, EditorPrompt::Icon icon)
{
    return { text, icon, false, false };
}

inline EditorPrompt editorQuestion(const QString& text, EditorPrompt::Icon icon, bool defaultYes)
{
    return { text, icon, true, defaultYes };
}
