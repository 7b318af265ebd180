/*
 * Turns the program's Dialogs into a PromptAsker. Each prompt's icon is mapped to a message icon,
 * and the answer comes back as a bool.
 */
#include "ui/common/EditorPrompts.h"

#include "platform/gui/Dialogs.h"

#include <QPointer>
#include <QWidget>

PromptAsker promptsThrough(Dialogs& dialogs, QWidget* parent)
{
    // A guarded pointer: if the parent is destroyed before a prompt is asked, null is passed
    // instead of a dangling pointer.
    QPointer<QWidget> owner(parent);
    // dialogs is captured by reference, so it must outlive every copy of the returned asker.
    return [&dialogs, owner](const EditorPrompt& prompt) {
        MessageIcon icon = MessageIcon::Information;
        if (prompt.icon == EditorPrompt::Icon::Exclamation)
            icon = MessageIcon::Exclamation;
        else if (prompt.icon == EditorPrompt::Icon::Critical)
            icon = MessageIcon::Critical;
        // A plain message has only one way out, so it always counts as yes.
        if (!prompt.question) {
            dialogs.message(owner.data(), prompt.text, icon);
            return true;
        }
        const MessageResult answer = dialogs.message(owner.data(), prompt.text, icon,
            MessageButtons::YesNo, prompt.defaultYes ? MessageResult::Yes : MessageResult::No);
        return answer == MessageResult::Yes;
    };
}
