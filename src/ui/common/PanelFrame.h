#pragma once

#include <QWidget>

// A frame with its caption set into the top edge, as the panels of the calendar
// area are drawn: a filled background, an etched line and the caption over it.
class PanelFrame : public QWidget {
    Q_OBJECT
public:
    PanelFrame(const QString& caption, const QFont& captionFont, const QColor& background,
        QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    QFont captionFont() const { return captionFont_; }
    void setCaptionFont(const QFont& font);
    // Space the caption takes at the top; children start below it.
    int captionHeight() const;
    // The frame's etched top line: at this y and the next; a child in a corner sits below.
    int frameLineY() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QFont captionFont_;
    QColor background_;
};
