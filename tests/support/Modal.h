#pragma once

#include "core/UserRecord.h"

#include <QString>
#include <QtTest>

#include <functional>
#include <initializer_list>

class QWidget;

// Runs `act` inside the next modal window that `open` brings up (a dialog's exec() does not
// return until `act` closes it). Returns false, and the window is rejected, when no modal
// window came or `act` left it open.
bool inModal(const std::function<void()>& open, const std::function<void(QWidget& modal)>& act);

// The modal window's child of that objectName, or null.
template <typename T> T* childOf(QWidget& modal, const QString& name)
{
    return modal.findChild<T*>(name);
}

// Types `text` into a field as a user does: focus, select all, then key by key (also
// letters beyond ASCII, such as Czech ones).
void typeText(QWidget* field, const QString& text);

// One row of a QtTest data table in one line: row("name", a, b, c).
template <typename... Values> void row(const char* name, const Values&... values)
{
    (QTest::newRow(name) << ... << values);
}

// The shift cycle `shifts` (shift kinds of cycle days 1..n) into a record; the rest 0.
void setShiftCycle(UserRecord& record, std::initializer_list<int> shifts);
