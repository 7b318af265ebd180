#pragma once

#include "core/EditorPrompt.h"

class Dialogs;
class QWidget;

// The editors' prompts shown through the program's dialogs, over `parent`,
// with the program's title.
PromptAsker promptsThrough(Dialogs& dialogs, QWidget* parent);
