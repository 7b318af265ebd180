#pragma once

#include <QStringList>
#include <QWidget>

class QStackedWidget;

// A tab strip whose tabs stand in rows of a fixed count (the settings window has seven
// tabs, four in a row) above one page area: one selection across all rows. Qt's tab
// bar has a single row only.
class TwoRowTabs : public QWidget {
    Q_OBJECT
public:
    explicit TwoRowTabs(int tabsPerRow, QWidget* parent = nullptr);

    void addTab(QWidget* page, const QString& caption);
    int count() const { return captions_.size(); }
    QString tabText(int index) const { return captions_.value(index); }
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    QWidget* page(int index) const;
    // The page area, in this widget's coordinates.
    QRect pageRect() const;
    // A tab's place, in this widget's coordinates (tests click there).
    QRect tabRect(int index) const;
    int rowHeight() const;

signals:
    // Also when the same tab is chosen again, as a tab click is.
    void tabClicked(int index);
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int rows() const;
    void choose(int index);

    int perRow_;
    QStringList captions_;
    QStackedWidget* pages_;
    int current_ = -1;
};
