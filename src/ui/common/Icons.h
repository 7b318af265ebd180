#pragma once

#include <QIcon>
#include <QString>

// The toolbar pictures, painted for every size and screen scale. Keys as the toolbar's:
// "new", "edit", "del", "prac", "nep", "oblibeny", "dov", "notDov", "ter", "notTer",
// "rokMinus", "dnes", "rokPlus", "tisk", "setup", "info". An unknown key gives a null icon.
QIcon toolbarIcon(const QString& key);
