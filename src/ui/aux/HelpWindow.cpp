/*
 * Implements the built-in help viewer. Chapter pages are HTML files in Qt resources under :/help,
 * named by the ids of a fixed chapter list, and shown in a QTextBrowser beside a contents list. A
 * search folds the typed text to lower case without diacritics and cuts Czech endings off each
 * word. It keeps the chapters whose text has every resulting stem as a word prefix, ranks them by
 * count, and reorders and filters the contents list to match. Choosing an entry shows its page and
 * marks the first occurrence of the search; currentId_ tracks the page shown, whether it was
 * chosen from the list or reached through a link.
 */
#include "ui/aux/HelpWindow.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>

// Resources of a static library are registered by hand.
static void registerHelpPages()
{
    // Q_INIT_RESOURCE may not be placed inside a namespace, so this helper stays at file scope; it
    // runs before each read of the pages, so the static chapterHtml works without a window.
    Q_INIT_RESOURCE(help);
}

namespace {
QString pagePath(const QString& id)
{
    // An id such as "tisk" becomes ":/help/tisk.html".
    return QStringLiteral(":/help/") + id + QStringLiteral(".html");
}

// Lower case without diacritics, so "dovolena" finds "Dovolená".
QString folded(const QString& text)
{
    // Form D splits a letter such as "á" into "a" plus a non-spacing combining mark, which the
    // loop drops; case folding then lowers the rest.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    }
    return result.toCaseFolded();
}

// The words of a folded text: runs of letters and digits.
QStringList words(const QString& text)
{
    QStringList result;
    QString word;
    // Any character other than a letter or digit ends a word, and the final word is added after
    // the loop because no separator follows it: "směny, 12h" folds and splits to "smeny" and
    // "12h".
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            result.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        result.append(word);
    return result;
}

// The stem of a folded Czech word: without its ending, at least four letters, so that
// "smena" finds "smeny", "smen" and "smenovy". Shorter words stay whole.
QString stemOf(const QString& word)
{
    // Longer endings come first and the first match wins. So "smenovy" loses "ovy" before the lone
    // "y" is tried, leaving 7 - 3 = 4 letters, while "smeny" loses "y" and "smena" loses "a"; all
    // three give "smen".
    static const char* const endings[] = { "ovymi", "ovych", "ovemu", "ami", "emi", "ach", "ech",
        "ich", "ych", "ymi", "imi", "ova", "ove", "ovi", "ovy", "ou", "em", "um", "ho", "mu", "a",
        "e", "i", "o", "u", "y" };
    constexpr qsizetype shortest = 4;
    for (const char* ending : endings) {
        const QLatin1String end(ending);
        // An ending is cut only when at least four letters remain; "dne" keeps its "e" because
        // only two letters would be left.
        if (word.endsWith(end) && word.size() - end.size() >= shortest)
            return word.left(word.size() - end.size());
    }
    return word;
}
}

const QList<HelpChapter>& HelpWindow::chapters()
{
    // This order sets the contents list, the order of tied search hits and the fallback chapter,
    // which is the first; each id also names its page file.
    static const QList<HelpChapter> list {
        { QStringLiteral("uvod"), QStringLiteral("Úvod") },
        { QStringLiteral("hlavni-okno"), QStringLiteral("Hlavní okno") },
        { QStringLiteral("uzivatele"), QStringLiteral("Uživatelé") },
        { QStringLiteral("pracovni-kalendar"), QStringLiteral("Pracovní kalendář (Lomvida)") },
        { QStringLiteral("nepretrzity-provoz"), QStringLiteral("Kalendář nepřetržitého provozu") },
        { QStringLiteral("symboly"), QStringLiteral("Barvy, čísla a značky") },
        { QStringLiteral("roky"), QStringLiteral("Pohyb mezi roky") },
        { QStringLiteral("den"), QStringLiteral("Informace o dni a kalkulačka data") },
        { QStringLiteral("dovolena"), QStringLiteral("Dovolená") },
        { QStringLiteral("terminy"), QStringLiteral("Termíny a připomínka") },
        { QStringLiteral("svatky"), QStringLiteral("Státní svátky") },
        { QStringLiteral("korekce-data"), QStringLiteral("Korekce systémového data") },
        { QStringLiteral("nastaveni"), QStringLiteral("Nastavení programu") },
        { QStringLiteral("pracovni-doba"), QStringLiteral("Pracovní doba") },
        { QStringLiteral("nastaveni-terminu"), QStringLiteral("Zadání termínů") },
        { QStringLiteral("editor-dovolene"), QStringLiteral("Zadání dovolené") },
        { QStringLiteral("smenovy-cyklus"), QStringLiteral("Směnový cyklus a šablona") },
        { QStringLiteral("zmeny-smen"), QStringLiteral("Změny směn v jednotlivých dnech") },
        { QStringLiteral("casy-smen"), QStringLiteral("Časy směn") },
        { QStringLiteral("pripominky"), QStringLiteral("Připomínky na ploše") },
        { QStringLiteral("publikovani"), QStringLiteral("Publikování kalendáře na server") },
        { QStringLiteral("paleta"), QStringLiteral("Barvy a názvy směn") },
        { QStringLiteral("tisk"), QStringLiteral("Tisk") },
        { QStringLiteral("data"), QStringLiteral("Kde jsou uložena data") },
        { QStringLiteral("prenos-dat"), QStringLiteral("Přenos dat na jiný počítač") },
    };
    return list;
}

bool HelpWindow::hasChapter(const QString& id)
{
    for (const HelpChapter& chapter : chapters()) {
        if (chapter.id == id)
            return true;
    }
    return false;
}

QString HelpWindow::chapterHtml(const QString& id)
{
    registerHelpPages();
    QFile page(pagePath(id));
    // A missing page and an empty file both give an empty string, and callers treat either as no
    // page.
    if (!page.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(page.readAll());
}

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    registerHelpPages();
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Nápověda – Lomvida"));
    // Closing deletes the window; Help holds it in a QPointer, which the deletion clears.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(860, 600);

    searchField_ = new QLineEdit;
    searchField_->setObjectName(QStringLiteral("helpSearch"));
    searchField_->setPlaceholderText(QStringLiteral("Hledat v nápovědě"));
    searchField_->setClearButtonEnabled(true);
    results_ = new QLabel;
    results_->setObjectName(QStringLiteral("helpResults"));
    contents_ = new QListWidget;
    contents_->setObjectName(QStringLiteral("helpContents"));
    for (const HelpChapter& chapter : chapters()) {
        auto* item = new QListWidgetItem(chapter.title, contents_);
        // Each item keeps its chapter id in Qt::UserRole; search and the source handler find items
        // by it.
        item->setData(Qt::UserRole, chapter.id);
    }
    browser_ = new QTextBrowser;
    browser_->setObjectName(QStringLiteral("helpBrowser"));
    // Relative links such as "tisk.html" resolve against the resource folder.
    browser_->setSearchPaths({ QStringLiteral(":/help") });
    // Links between chapters stay inside; web addresses go to the browser.
    browser_->setOpenExternalLinks(true);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Obsah")));
    leftLayout->addWidget(searchField_);
    leftLayout->addWidget(results_);
    leftLayout->addWidget(contents_, 1);
    auto* splitter = new QSplitter;
    splitter->addWidget(left);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 1);
    // 230 + 630 matches the 860-pixel starting width; the browser side takes any extra space.
    splitter->setSizes({ 230, 630 });
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(contents_, &QListWidget::currentItemChanged, this, &HelpWindow::chapterChosen);
    connect(
        searchField_, &QLineEdit::textChanged, this, [this](const QString& text) { search(text); });
    connect(searchField_, &QLineEdit::returnPressed, this, &HelpWindow::showFirstMatch);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
        QString id = url.fileName();
        // A source of "tisk.html" gives "tisk", so currentId_ follows pages reached through links
        // as well as pages chosen from the list.
        id.chop(5); // ".html"
        currentId_ = id;
        for (int i = 0; i < contents_->count(); ++i) {
            if (contents_->item(i)->data(Qt::UserRole).toString() == id
                && contents_->currentRow() != i) {
                // Signals are blocked so that selecting the row does not call chapterChosen and
                // load the page again.
                const QSignalBlocker block(contents_);
                contents_->setCurrentRow(i);
            }
        }
    });
}

void HelpWindow::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget window has no Esc handling of its own, unlike QDialog; with delete-on-close,
    // closing here also destroys the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void HelpWindow::showChapter(const QString& id)
{
    // An id not in the list, or one whose page is empty or missing, falls back to the first
    // chapter.
    const QString shown = hasChapter(id) && !chapterHtml(id).isEmpty() ? id : chapters().first().id;
    // Asking for the page already shown does nothing, so its scroll position and marked text stay.
    if (shown == currentId_)
        return;
    browser_->setSource(QUrl(shown + QStringLiteral(".html")));
    if (browser_->toPlainText().isEmpty()) // the page is missing: say so instead of nothing
        browser_->setPlainText(QStringLiteral("Nápověda k této části programu není k dispozici."));
    currentId_ = shown;
}

QString HelpWindow::currentChapter() const
{
    return currentId_;
}

QStringList HelpWindow::search(const QString& text)
{
    // The field's signals are blocked while its text is set, so callers can drive search directly
    // without textChanged calling it a second time.
    if (searchField_->text() != text) {
        const QSignalBlocker block(searchField_);
        searchField_->setText(text);
    }
    searchWords_.clear();
    // Stems are matched by prefix against the unstemmed page words, so "smena" gives "smen" and
    // matches "smeny" and "smenovy".
    for (const QString& word : words(folded(text)))
        searchWords_.append(stemOf(word));
    // The typed words keep their original spelling, for marking text in the page; whenever a stem
    // exists the text has a letter, so this list is then not empty.
    typedWords_ = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);

    // Every chapter that has every stem, ranked by how often the stems occur there.
    struct Hit {
        QString id;
        int count;
        int order;
    };
    QList<Hit> hits;
    for (int order = 0; order < chapters().size(); ++order) {
        const HelpChapter& chapter = chapters()[order];
        QStringList& plain = chapterWords_[chapter.id];
        // Each chapter's folded words, title included, are built on its first search and kept in
        // chapterWords_.
        if (plain.isEmpty())
            plain = words(folded(chapter.title + QLatin1Char('\n')
                + QTextDocumentFragment::fromHtml(chapterHtml(chapter.id)).toPlainText()));
        int total = 0;
        bool all = true;
        for (const QString& stem : std::as_const(searchWords_)) {
            const auto count = std::count_if(plain.cbegin(), plain.cend(),
                [&stem](const QString& word) { return word.startsWith(stem); });
            // A chapter counts only when every stem occurs at least once; with no stems the loop
            // does not run, so every chapter is a hit with count 0.
            all = all && count > 0;
            total += int(count);
        }
        if (all)
            hits.append({ chapter.id, total, order });
    }
    // Stable sorting by count alone keeps list order among ties: for "dovolena", a chapter with 5
    // matching words comes before one with 2, and two chapters with 3 each stay in list order.
    std::stable_sort(
        hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.count > b.count; });
    QStringList found;
    for (const Hit& hit : std::as_const(hits))
        found.append(hit.id);

    // The contents list shows the hits in their rank, or every chapter in its order.
    const QSignalBlocker block(contents_);
    const QString current = contents_->currentItem()
        ? contents_->currentItem()->data(Qt::UserRole).toString()
        : QString();
    QHash<QString, QListWidgetItem*> items;
    // Items are taken out and reinserted rather than recreated, so they keep their ids and titles;
    // with signals blocked, the rebuild does not change the page.
    while (contents_->count() > 0) {
        QListWidgetItem* item = contents_->takeItem(0);
        items.insert(item->data(Qt::UserRole).toString(), item);
    }
    // Hits come first in rank order, then the remaining chapters in list order, which stay hidden
    // while a search is active.
    QStringList order = searchWords_.isEmpty() ? QStringList() : found;
    for (const HelpChapter& chapter : chapters()) {
        if (!order.contains(chapter.id))
            order.append(chapter.id);
    }
    for (const QString& id : std::as_const(order)) {
        QListWidgetItem* item = items.value(id);
        contents_->addItem(item);
        item->setHidden(!searchWords_.isEmpty() && !found.contains(id));
        if (id == current)
            contents_->setCurrentItem(item);
    }
    // With no stems, the returned list is every chapter in order and the result line is cleared,
    // so input made only of punctuation behaves like an empty search.
    if (searchWords_.isEmpty()) {
        results_->clear();
        found.clear();
        for (const HelpChapter& chapter : chapters())
            found.append(chapter.id);
    } else if (found.isEmpty()) {
        results_->setText(QStringLiteral("Nic nenalezeno."));
    } else {
        results_->setText(QStringLiteral("Nalezeno v kapitolách: %1").arg(found.size()));
    }
    return found;
}

void HelpWindow::chapterChosen()
{
    QListWidgetItem* item = contents_->currentItem();
    if (!item)
        return;
    showChapter(item->data(Qt::UserRole).toString());
    if (!searchWords_.isEmpty()) {
        // Mark the first place of the searched word.
        browser_->moveCursor(QTextCursor::Start);
        // The words as typed, diacritics included, are searched first from the top of the page;
        // when they are not found, the folded stem is tried, which only finds text spelled without
        // diacritics.
        if (!browser_->find(typedWords_.first()))
            browser_->find(searchWords_.first());
    }
}

void HelpWindow::showFirstMatch()
{
    for (int i = 0; i < contents_->count(); ++i) {
        if (!contents_->item(i)->isHidden()) {
            contents_->setCurrentRow(i);
            // Enter shows the first visible row, which is the top-ranked hit; chapterChosen is
            // called directly because setCurrentRow emits nothing when that row is already
            // current.
            chapterChosen();
            return;
        }
    }
}
