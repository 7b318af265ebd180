/*
 * Edits one user's CalDAV publishing settings. showUser reads the session's current user into the
 * fields and fixes userKey_, the key every later store and publish uses until showUser runs again.
 * store checks the address and the chosen kinds, writes the settings and only then hands a typed
 * password to CalDavPublishing; publishNow stores and then starts a run. Status and password notes
 * arrive through CalDavPublishing's signals, which serve every user, so each handler drops keys
 * other than userKey_.
 */
#include "ui/main/CalDavWindow.h"

#include "core/Session.h"
#include "exchange/CalDavPublishing.h"
#include "exchange/IcsCommand.h"
#include "platform/gui/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// The order of kindBoxes is the index into kinds_ and the number in the check boxes' object names,
// CheckDruh_0 to CheckDruh_4.
struct KindBox {
    EventKind kind;
    const char* caption;
};
const KindBox kindBoxes[] = {
    { EventKind::Shift, "Směny nepřetržitého provozu" },
    { EventKind::Vacation, "Dovolená" },
    { EventKind::Appointment, "Pravidelné termíny" },
    { EventKind::IrregularAppointment, "Nepravidelné termíny" },
    { EventKind::Holiday, "Státní svátky" },
};
}

CalDavWindow::CalDavWindow(Session& session, CalDavPublishing& publishing, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , session_(session)
    , publishing_(publishing)
{
    setObjectName(QStringLiteral("FormCalDav"));
    setWindowTitle(QStringLiteral("Publikování kalendáře"));
    auto* layout = new QVBoxLayout(this);
    user_ = new QLabel(this);
    user_->setObjectName(QStringLiteral("LabelUzivatel"));
    layout->addWidget(user_);

    auto* form = new QFormLayout;
    url_ = new QLineEdit(this);
    url_->setObjectName(QStringLiteral("TextAdresa"));
    url_->setPlaceholderText(QStringLiteral("https://cloud.example.org/remote.php/dav"));
    url_->setMinimumWidth(360);
    form->addRow(QStringLiteral("Adresa serveru nebo kalendáře:"), url_);
    login_ = new QLineEdit(this);
    login_->setObjectName(QStringLiteral("TextLogin"));
    form->addRow(QStringLiteral("Přihlašovací jméno:"), login_);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("TextHeslo"));
    password_->setEchoMode(QLineEdit::Password);
    // An empty field keeps the stored password: store passes on only non-empty text.
    password_->setPlaceholderText(QStringLiteral("beze změny"));
    form->addRow(QStringLiteral("Heslo:"), password_);
    passwordNote_ = new QLabel(this);
    passwordNote_->setObjectName(QStringLiteral("LabelHeslo"));
    passwordNote_->setWordWrap(true);
    form->addRow(QString(), passwordNote_);
    layout->addLayout(form);

    auto* what = new QGroupBox(QStringLiteral("Co publikovat"), this);
    auto* whatLayout = new QVBoxLayout(what);
    for (std::size_t i = 0; i < std::size(kindBoxes); ++i) {
        kinds_[i] = new QCheckBox(QString::fromUtf8(kindBoxes[i].caption), what);
        kinds_[i]->setObjectName(QStringLiteral("CheckDruh_%1").arg(i));
        whatLayout->addWidget(kinds_[i]);
    }
    auto* yearsRow = new QHBoxLayout;
    yearsRow->addWidget(new QLabel(QStringLiteral("Počet let od letošního:"), what));
    years_ = new QSpinBox(what);
    years_->setObjectName(QStringLiteral("PocetLet"));
    // At least one year; the upper bound comes from CalDavSettings.
    years_->setRange(1, CalDavSettings::maxYears);
    yearsRow->addWidget(years_);
    yearsRow->addStretch();
    whatLayout->addLayout(yearsRow);
    layout->addWidget(what);

    automatic_ = new QCheckBox(QStringLiteral("Publikovat automaticky po každé změně"), this);
    automatic_->setObjectName(QStringLiteral("CheckAutomaticky"));
    layout->addWidget(automatic_);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabelStav"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for a result of two lines (time, counts or a server's reason) without the window
    // changing its height under the mouse.
    status_->setMinimumHeight(2 * status_->fontMetrics().lineSpacing());
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(status_);

    auto* buttons = new QHBoxLayout;
    publish_ = new QPushButton(QStringLiteral("Publikovat nyní"), this);
    publish_->setObjectName(QStringLiteral("ComPublikovat"));
    auto* save = new QPushButton(QStringLiteral("Uložit"), this);
    save->setObjectName(QStringLiteral("ComUlozit"));
    save->setDefault(true);
    auto* close = new QPushButton(QStringLiteral("Zavřít"), this);
    close->setObjectName(QStringLiteral("ComZavrit"));
    buttons->addWidget(publish_);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &CalDavWindow::store);
    connect(publish_, &QPushButton::clicked, this, &CalDavWindow::publishNow);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(&publishing_, &CalDavPublishing::statusChanged, this, [this](const QString& key) {
        if (key == userKey_)
            updateStatus();
    });
    connect(&publishing_, &CalDavPublishing::passwordStored, this,
        [this](const QString& key, bool inKeyring) {
            if (key != userKey_)
                return;
            // True means the password went to the system keyring; false means it is held only in
            // memory until the program ends.
            passwordNote_->setText(inKeyring
                    ? QStringLiteral("Heslo je uloženo v klíčence systému.")
                    : QStringLiteral("Klíčenka systému není dostupná: heslo platí jen do "
                                     "ukončení programu."));
        });
    showUser();
}

void CalDavWindow::showUser()
{
    userKey_ = session_.userKey();
    const CalDavSettings s = CalDavSettings::read(session_.database, userKey_);
    user_->setText(QStringLiteral("Uživatel: ") + session_.currentUserName());
    url_->setText(s.url);
    login_->setText(s.login);
    // A stored password is never shown; the field always starts empty.
    password_->clear();
    passwordNote_->setText(publishing_.hasPasswordInMemory(userKey_)
            ? QStringLiteral("Heslo je zadané pro tento běh programu.")
            : QString());
    // An empty what means every kind, and a what that eventKindsOf cannot read falls back to every
    // kind too.
    const EventKinds kinds
        = s.what.isEmpty() ? allEventKinds : eventKindsOf(s.what).value_or(allEventKinds);
    for (std::size_t i = 0; i < std::size(kindBoxes); ++i)
        kinds_[i]->setChecked(kinds.testFlag(kindBoxes[i].kind));
    years_->setValue(s.years);
    automatic_->setChecked(s.automatic);
    // Without a user or with a read-only database, every child widget of the window is disabled.
    const bool editable = !userKey_.isEmpty() && session_.database.isWritable();
    setEnabled(editable);
    updateStatus();
}

bool CalDavWindow::store()
{
    if (userKey_.isEmpty())
        return false;
    // Starts from the stored settings, so values this window does not show are written back
    // unchanged.
    CalDavSettings s = CalDavSettings::read(session_.database, userKey_);
    const QString url = url_->text().trimmed();
    // An empty address is not checked and is stored empty.
    if (!url.isEmpty()) {
        // Parsed in strict mode; any problem text is shown and nothing is written.
        if (const QString problem = calDavAddressProblem(QUrl(url, QUrl::StrictMode));
            !problem.isEmpty()) {
            session_.platform.dialogs.message(this, problem, MessageIcon::Exclamation);
            return false;
        }
    }
    s.url = url;
    s.login = login_->text().trimmed();
    EventKinds kinds;
    for (std::size_t i = 0; i < std::size(kindBoxes); ++i) {
        if (kinds_[i]->isChecked())
            kinds |= kindBoxes[i].kind;
    }
    // With no kind checked nothing is written.
    if (!kinds) {
        session_.platform.dialogs.message(
            this, QStringLiteral("Vyberte, co se má publikovat."), MessageIcon::Exclamation);
        return false;
    }
    // All kinds are stored as an empty string, matching the read side's default; any other choice
    // as eventKindWords.
    s.what = kinds == allEventKinds ? QString() : eventKindWords(kinds);
    s.years = years_->value();
    s.automatic = automatic_->isChecked();
    // A failed write shows the database's last error and leaves the password in the field.
    if (!s.write(session_.database, userKey_)) {
        session_.platform.dialogs.message(
            this, session_.database.lastError(), MessageIcon::Exclamation);
        return false;
    }
    // Handed on only after the settings are written, then cleared from the field.
    if (!password_->text().isEmpty()) {
        publishing_.setPassword(userKey_, password_->text());
        password_->clear();
    }
    return true;
}

void CalDavWindow::publishNow()
{
    // Publishing always runs on the just-saved settings; invalid input stops it before it starts.
    if (!store())
        return;
    publishing_.publishNow(userKey_);
    // Refreshed at once so the button disables for the starting run; later changes come through
    // statusChanged.
    updateStatus();
}

void CalDavWindow::updateStatus()
{
    const bool running = publishing_.isRunning(userKey_);
    status_->setText(QStringLiteral("Poslední výsledek: ") + publishing_.status(userKey_));
    // Disabled while a run for this user is going, so the window cannot start a second one.
    publish_->setEnabled(!running);
}
