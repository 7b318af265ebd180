/*
 * Declares the asynchronous keyring calls: done runs at most once, with the result or Unavailable
 * after timeoutMs, and only while context lives.
 */
#pragma once

#include "exchange/Keyring.h"

#include <QObject>
#include <QString>

#include <functional>

// Keyring::read, write and remove as QtKeychain does them.
void readPassword(const QString& key, QObject* context,
    std::function<void(Keyring::Result, const QString&)> done, int timeoutMs);
void writePassword(const QString& key, const QString& password, QObject* context,
    std::function<void(Keyring::Result)> done, int timeoutMs);
void removePassword(
    const QString& key, QObject* context, std::function<void(Keyring::Result)> done, int timeoutMs);
