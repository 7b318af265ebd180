// A bare Qt main window of the main window's shape, for measuring what the program adds to a
// start: menu bar, a 16-button toolbar with a combo box, ten status panels and a painted area.
// It draws once and ends, like the program with LOMVIDA_QUIT_WHEN_DRAWN.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <cstdio>

namespace {
class PaintedArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // A year of twelve month rows and 37 day columns with their numbers.
        const int columns = 37, rows = 12;
        const double w = double(width()) / columns, h = double(height()) / rows;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                const QRectF cell(c * w, r * h, w, h);
                painter.fillRect(cell, (c % 7) >= 5 ? QColor(255, 220, 220) : Qt::white);
                painter.drawRect(cell);
                painter.drawText(cell, Qt::AlignCenter, QString::number(c % 31 + 1));
            }
        }
        if (!drawn_) {
            drawn_ = true;
            QTimer::singleShot(0, qApp, [] {
                std::puts("bare window drawn");
                QApplication::quit();
            });
        }
    }

private:
    bool drawn_ = false;
};
}

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    for (const char* title : { "&Uživatel", "&Zobrazení", "&Nastavení", "&Nápověda" }) {
        QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
        for (int i = 1; i <= 8; ++i)
            menu->addAction(QStringLiteral("Položka %1").arg(i));
    }
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Nástroje"));
    for (int i = 1; i <= 16; ++i)
        toolbar->addAction(QString::number(i));
    auto* users = new QComboBox;
    users->addItems({ QStringLiteral("Adam"), QStringLiteral("Bára"), QStringLiteral("Cyril") });
    toolbar->addWidget(users);
    for (int i = 1; i <= 10; ++i)
        window.statusBar()->addWidget(new QLabel(QStringLiteral("Panel %1").arg(i)));
    window.setCentralWidget(new PaintedArea);
    window.resize(1000, 700);
    window.show();
    return QApplication::exec();
}
