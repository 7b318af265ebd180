#pragma once

#include <QDialog>
#include <QLabel>

class Desktop;

// A label that reports clicks, for the e-mail and web address.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Form35: "O programu Lomvida", modal, closed by its caller.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(Desktop& desktop, QWidget* parent = nullptr);

    // "verze  2.0.3 pro 32-bit Windows " from the build's version numbers.
    static QString versionLine();

private:
    Desktop& desktop_;
};
