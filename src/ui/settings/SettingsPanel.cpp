/*
 * Panels take the host's lock, window and cover area when they are built, so coverArea must be set
 * before any panel is made. openFor ignores its argument.
 */
#include "ui/settings/SettingsPanel.h"

#include "core/Session.h"

Dialogs& SettingsHost::dialogs() const
{
    return session.platform.dialogs;
}

SettingsPanel::SettingsPanel(SettingsHost& host)
    : CoverPanel(host.lock, host.window)
    , host_(host)
{
    setCoverArea(host.coverArea);
}

void SettingsPanel::openFor(int)
{
    openPanel();
}
