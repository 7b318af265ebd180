#pragma once

#include "core/EditorPrompt.h"

#include <QList>
#include <QStringList>
#include <deque>

// Answers the prompts of an editor's rules from a script and records each one.
// With the script empty a question gets its preselected answer and a message its OK.
struct ScriptedPrompts {
    QList<EditorPrompt> asked;
    std::deque<bool> answers;

    PromptAsker asker()
    {
        return [this](const EditorPrompt& prompt) {
            asked.append(prompt);
            if (answers.empty())
                return prompt.question ? prompt.defaultYes : true;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }
    void answer(bool yes) { answers.push_back(yes); }
    QStringList texts() const
    {
        QStringList list;
        for (const EditorPrompt& p : asked)
            list.append(p.text);
        return list;
    }
    void clear() { asked.clear(); }
};
