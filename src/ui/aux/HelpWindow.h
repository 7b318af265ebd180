#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QTextBrowser;

// One chapter of the built-in help: its id (also the page's file name) and title.
struct HelpChapter {
    QString id;
    QString title;
};

// The built-in Czech help: contents on the left with a search field above them,
// the chapter on the right. Pages come from the program's resources.
class HelpWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Every chapter in the order of the contents.
    static const QList<HelpChapter>& chapters();
    static bool hasChapter(const QString& id);
    // The chapter's page as HTML, or empty when the resource is missing.
    static QString chapterHtml(const QString& id);

    // Shows the chapter; an unknown id shows the first chapter.
    void showChapter(const QString& id);
    QString currentChapter() const;
    // Limits the contents to the chapters containing every word in any of its forms (a
    // stem of at least four letters; letter case and diacritics ignored), ranked by how
    // often the words occur there; an empty text shows all in their order. Gives the ids
    // found, in their rank.
    QStringList search(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chapterChosen();
    void showFirstMatch();

    QLineEdit* searchField_;
    QLabel* results_;
    QListWidget* contents_;
    QTextBrowser* browser_;
    QString currentId_;
    QStringList searchWords_; // folded stems
    QStringList typedWords_;
    QHash<QString, QStringList> chapterWords_; // chapter id -> the folded words of its text
};
