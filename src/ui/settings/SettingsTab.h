#pragma once

#include <QWidget>

struct SettingsHost;

// One page of the settings window's tab strip.
class SettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit SettingsTab(SettingsHost& host, QWidget* parent = nullptr)
        : QWidget(parent)
        , host_(host)
    {
    }
    // The user chose this tab.
    virtual void entered() { }

protected:
    SettingsHost& host() { return host_; }

private:
    SettingsHost& host_;
};
