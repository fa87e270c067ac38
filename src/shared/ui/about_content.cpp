/*
 * Builds the about page as one widget tree inside the constructor: a header that stays put above a
 * scroll area holding a product card and a contact card. The local helpers make the cards, labels
 * and buttons and take their colours from the palette at that moment. Afterwards
 * setSidebarVisible() shows or hides the header's menu button as the shell's sidebar changes. The
 * two contact buttons lead to copyEmail() and sendEmail(), which take the address from
 * contactEmail(), as the label and the QR code do, so it is changed in one place.
 */
#include "shared/ui/about_content.h"

#include "shared/l10n/app_shared_localizations.h"
#include "shared/ui/glyph_icon.h"
#include "shared/ui/qr_code.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Secondary texts are grey 600 and 700 on a light card. On a dark card those
// shades all but vanish, so the same two ranks use grey 400 and 300.
QColor secondaryGrey(const QWidget* widget, bool stronger) {
    // Cards are painted with palette(base), so Base is the colour the text must stand out from.
    // Lightness runs from 0 to 255: white gives 255 and takes the light branch, while #202020
    // gives 32 and takes the dark one.
    const bool dark = widget->palette().color(QPalette::Base).lightness() < 128;
    if (dark)
        return stronger ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xBD, 0xBD, 0xBD);
    return stronger ? QColor(0x61, 0x61, 0x61) : QColor(0x75, 0x75, 0x75);
}

QFrame* makeCard(QWidget* parent, const QString& objectName) {
    auto* card = new QFrame(parent);
    card->setObjectName(objectName);
    // The rule is tied to the object name because a style sheet also reaches child widgets, and
    // QLabel is itself a QFrame: a plain "QFrame" selector would give each label in the card its
    // own background and round corners. Renaming a card after this call would leave it without its
    // style.
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: palette(base); border-radius: 12px; }").arg(objectName));
    auto* shadow = new QGraphicsDropShadowEffect(card);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 60));
    // The card takes ownership of the effect. A widget holds one graphics effect at a time, so
    // setting another here would delete the shadow.
    card->setGraphicsEffect(shadow);
    return card;
}

QLabel* makeText(const QString& text, int pixelSize, bool bold, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Product texts are shown literally: without this, QLabel would guess the format and could
    // render a text containing tags as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    // An invalid colour, which is what QColor() gives, means the label keeps the palette's own
    // text colour.
    if (color.isValid())
        label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    return label;
}

// The icon argument is a ligature name for glyphIcon(). It is drawn once in the button text
// colour, at the same 18 pixels as the icon size, so it is not rescaled.
QPushButton* makeRaisedButton(const QString& text, const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(glyphIcon(icon, parent->palette().buttonText().color(), 18), text, parent);
    button->setIconSize(QSize(18, 18));
    return button;
}

} // namespace

// The info and the toggle are moved into members before the body runs, so the body has to read
// m_info and m_toggleSidebar, not the parameters. The menu button is created here too, because
// setSidebarVisible() is already called halfway through the body.
AboutContent::AboutContent(AboutInfo info, bool sidebarVisible, std::function<void()> toggleSidebar,
                           QWidget* parent)
    : QWidget(parent), m_info(std::move(info)), m_toggleSidebar(std::move(toggleSidebar)),
      m_menuButton(new QToolButton(this)) {
    setObjectName(QStringLiteral("aboutContent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Header.
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("aboutHeader"));
    header->setMinimumHeight(48);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(16, 8, 16, 8);
    headerLayout->setSpacing(8);
    m_menuButton->setObjectName(QStringLiteral("showMenuButton"));
    m_menuButton->setToolTip(AppSharedLocalizations::showMenu());
    m_menuButton->setAccessibleName(m_menuButton->toolTip());
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(glyphIcon(QStringLiteral("menu"), palette().windowText().color(), 24));
    m_menuButton->setIconSize(QSize(24, 24));
    // The test matters because calling an empty std::function throws std::bad_function_call.
    connect(m_menuButton, &QToolButton::clicked, this, [this] {
        if (m_toggleSidebar)
            m_toggleSidebar();
    });
    // The layout belongs to the header, so adding the button makes the header its parent in place
    // of this view.
    headerLayout->addWidget(m_menuButton);
    auto* title = makeText(AppSharedLocalizations::about(), 22, true, QColor(), header);
    title->setObjectName(QStringLiteral("aboutTitle"));
    // makeText() turns wrapping on; the header title is to stay on one line.
    title->setWordWrap(false);
    headerLayout->addWidget(title, 1);
    layout->addWidget(header);
    // This settles the button's state before the view is first shown. A hidden button takes no
    // room in the layout, so the title then starts at the left margin.
    setSidebarVisible(sidebarVisible);

    // Scrollable, centred column at most 600 wide.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aboutScroll"));
    // The page follows the width of the viewport, which is what lets the texts wrap and the column
    // centre itself. Otherwise the page would keep its own preferred size.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Tab goes to the buttons (the area scrolls to the focused one); the
    // area itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("aboutPage"));
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(24, 24, 24, 24);
    auto* column = new QWidget(page);
    column->setMaximumWidth(600);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(16);
    pageLayout->addStretch(1);
    // With stretches of 1, 100 and 1 the column takes nearly all the width until it reaches its
    // maximum, and the rest is shared by the two sides. A page 1048 wide leaves 1000 inside the
    // margins: 600 for the column and 200 on each side.
    pageLayout->addWidget(column, 100);
    pageLayout->addStretch(1);

    // Product card.
    auto* product = makeCard(column, QStringLiteral("aboutProductCard"));
    auto* productLayout = new QVBoxLayout(product);
    productLayout->setContentsMargins(24, 24, 24, 24);
    productLayout->setSpacing(8);
    auto* icon = new QLabel(product);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    // QIcon may return a pixmap smaller than requested, hence the centring of the label.
    icon->setPixmap(m_info.icon.pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    productLayout->addWidget(icon);
    auto* name = makeText(m_info.applicationName, 24, true, QColor(), product);
    name->setObjectName(QStringLiteral("aboutApplicationName"));
    name->setAlignment(Qt::AlignCenter);
    productLayout->addWidget(name);
    auto* subtitle = makeText(m_info.subtitle, 16, false, secondaryGrey(this, false), product);
    subtitle->setObjectName(QStringLiteral("aboutSubtitle"));
    subtitle->setAlignment(Qt::AlignCenter);
    productLayout->addWidget(subtitle);
    productLayout->addSpacing(8);
    auto* description = makeText(m_info.description, 14, false, secondaryGrey(this, true), product);
    description->setObjectName(QStringLiteral("aboutDescription"));
    description->setAlignment(Qt::AlignCenter);
    productLayout->addWidget(description);
    columnLayout->addWidget(product);

    // Contact card.
    auto* contact = makeCard(column, QStringLiteral("aboutContactCard"));
    auto* contactLayout = new QHBoxLayout(contact);
    contactLayout->setContentsMargins(24, 24, 24, 24);
    contactLayout->setSpacing(24);
    // Made without a parent, like the two rows below: addLayout() hands each one to the layout
    // around it, and the widgets in them belong to the contact card.
    auto* contactColumn = new QVBoxLayout;
    contactColumn->setSpacing(12);
    auto* contactTitle = makeText(tr("Contact"), 18, true, QColor(), contact);
    contactTitle->setObjectName(QStringLiteral("aboutContactTitle"));
    contactColumn->addWidget(contactTitle);
    auto* mailRow = new QHBoxLayout;
    mailRow->setSpacing(8);
    auto* mailIcon = new QLabel(contact);
    mailIcon->setPixmap(glyphIcon(QStringLiteral("email"), secondaryGrey(this, false), 20).pixmap(20, 20));
    mailRow->addWidget(mailIcon);
    auto* address = makeText(contactEmail(), 14, false, QColor(), contact);
    address->setObjectName(QStringLiteral("aboutEmail"));
    address->setWordWrap(false);
    // Selection by mouse lets the label take focus on a click but not through Tab, so the keyboard
    // still goes from button to button.
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    mailRow->addWidget(address, 1);
    contactColumn->addLayout(mailRow);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* copy = makeRaisedButton(AppSharedLocalizations::copy(), QStringLiteral("content_copy"), contact);
    copy->setObjectName(QStringLiteral("aboutCopyButton"));
    connect(copy, &QPushButton::clicked, this, &AboutContent::copyEmail);
    buttons->addWidget(copy);
    auto* send = makeRaisedButton(AppSharedLocalizations::send(), QStringLiteral("open_in_new"), contact);
    send->setObjectName(QStringLiteral("aboutSendButton"));
    connect(send, &QPushButton::clicked, this, &AboutContent::sendEmail);
    buttons->addWidget(send);
    buttons->addStretch(1);
    contactColumn->addLayout(buttons);
    // Takes up the spare height when the QR code is taller than this column, so the title, address
    // and buttons stay together at the top.
    contactColumn->addStretch(1);
    contactLayout->addLayout(contactColumn, 1);

    // The QR code of the address is drawn from the address itself when the
    // view is built, so it can never disagree with the text beside it.
    auto* qr = new QLabel(contact);
    qr->setObjectName(QStringLiteral("aboutQrCode"));
    const QImage code = qrCodeEmail();
    qr->setPixmap(QPixmap::fromImage(code));
    // The label is pinned to the size of the image so that the layout cannot crop the code. Should
    // encoding fail, the null image has size 0 by 0 and the label takes up no space.
    qr->setFixedSize(code.size());
    // Read out as what it encodes.
    qr->setAccessibleName(contactEmail());
    contactLayout->addWidget(qr, 0, Qt::AlignVCenter);
    columnLayout->addWidget(contact);
    columnLayout->addStretch(1);

    // The page goes in after its layout has been set, as QScrollArea requires for the content to
    // be visible. The scroll area then owns the page.
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);
}

// The address is 20 bytes long, which fits a code of 25 modules. With the quiet zone and 3 pixels
// per module, the image is (25 + 8) * 3 = 99 pixels a side.
QImage AboutContent::qrCodeEmail() {
    return qrCodeImage(contactEmail(), 3);
}

QString AboutContent::contactEmail() {
    return QStringLiteral("contact@tavo.example");
}

QUrl AboutContent::mailtoUrl(const QString& address, const QString& subject) {
    return QUrl(QStringLiteral("mailto:") + address + QStringLiteral("?subject=") + subject);
}

// The button needs both a hidden sidebar and a toggle to call. Without a toggle it stays hidden
// whatever the argument.
void AboutContent::setSidebarVisible(bool visible) {
    m_menuButton->setVisible(!visible && m_toggleSidebar);
}

// Replaces the clipboard's content, then asks the host to show the notice for 2000 ms. With
// nothing connected to the signal, the copy still happens, but silently.
void AboutContent::copyEmail() {
    QGuiApplication::clipboard()->setText(contactEmail());
    Q_EMIT noticeRequested(AppSharedLocalizations::emailCopied(), 2000);
}

void AboutContent::sendEmail() {
    // Whether a mail program took the link is not reported to the user.
    QDesktopServices::openUrl(mailtoUrl(contactEmail(), m_info.mailSubject));
}
