/*
 * Shows a grid of emojis by category and hands the chosen one to a callback. The tab and the skin
 * tone together decide the grid's content: a change of either runs showTab(), which refills the
 * model from the recent emojis or from one group of the catalogue. Choosing a cell goes through
 * chooseRow(), which remembers the emoji, emits it and closes the dialog. choose() is the entry
 * point that opens the dialog without blocking.
 */
#include "ui/widgets/emoji_picker_dialog.h"

#include "domain/configuration/emoji_catalogue.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 7;
constexpr int kEmojiPixels = 26; // "up to 28"

// Sized in pixels because the grid's cells are computed in pixels too.
QFont emojiFont(int pixels) {
    QFont font(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// The tabs, the tone box and the grid start without a parent; they get one when their layouts are
// installed in this dialog.
EmojiPickerDialog::EmojiPickerDialog(QWidget* parent)
    : QDialog(parent), m_tabs(new QTabBar), m_tone(new QComboBox), m_grid(new QListView),
      m_model(new QStandardItemModel(this)) {
    setObjectName(QStringLiteral("emojiPicker"));
    setWindowTitle(tr("Choose emoji"));
    auto* layout = new QVBoxLayout(this);

    auto* picker = new QWidget;
    picker->setFixedSize(350, 400);
    auto* pickerLayout = new QVBoxLayout(picker);
    pickerLayout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    m_tabs->setObjectName(QStringLiteral("emojiTabs"));
    m_tabs->setFont(emojiFont(15));
    // The application's roomy tabs would not let ten of them fit in the
    // picker's width next to the skin tones.
    m_tabs->setProperty("compactTabs", true);
    m_tabs->setExpanding(true);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setAccessibleName(tr("Emoji categories"));
    // The recent emojis must stay the first tab: showTab() treats index 0 as recent and subtracts
    // one to find a group.
    m_tabs->addTab(materialIcon(QStringLiteral("history"), Theme::onSurfaceVariant(), 20), QString());
    m_tabs->setTabToolTip(0, tr("Recent"));
    m_tabs->setAccessibleTabName(0, tr("Recent"));
    for (const EmojiCatalogue::Group& group : EmojiCatalogue::builtIn().groups()) {
        // A group without emojis still gets a tab, with a blank label, so that tab numbers and
        // group numbers stay in step.
        const int index = m_tabs->addTab(group.emojis.isEmpty() ? QString() : group.emojis.first().text);
        m_tabs->setTabToolTip(index, group.name);
        m_tabs->setAccessibleTabName(index, group.name);
    }
    top->addWidget(m_tabs, 1);
    m_tone->setObjectName(QStringLiteral("emojiSkinTone"));
    m_tone->setFont(emojiFont(16));
    m_tone->setAccessibleName(tr("Skin tone"));
    m_tone->setToolTip(tr("Skin tone"));
    // The order matters: the position in this list is passed to the catalogue as the tone. The
    // plain hand is 0, the five toned ones are 1 to 5.
    const QStringList hands = {QStringLiteral("✋"),       QStringLiteral("✋🏻"),
                               QStringLiteral("✋🏼"), QStringLiteral("✋🏽"),
                               QStringLiteral("✋🏾"), QStringLiteral("✋🏿")};
    m_tone->addItems(hands);
    top->addWidget(m_tone);
    pickerLayout->addLayout(top);

    m_grid->setObjectName(QStringLiteral("emojiGrid"));
    m_grid->setAccessibleName(tr("Emojis"));
    m_grid->setModel(m_model);
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    m_grid->setWordWrap(false);
    m_grid->setFont(emojiFont(kEmojiPixels));
    // The application pads list items sideways, which would leave an emoji
    // too little room and draw it as an ellipsis.
    m_grid->setProperty("tightItems", true);
    m_grid->setTextElideMode(Qt::ElideNone);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The width left by the scroll bar, which is always shown, and a margin of 4 is split into
    // columns. With a bar of 16 pixels, (350 - 16 - 4) / 7 gives cells of 47. The 350 must match
    // the picker's fixed width above, or the number of columns changes.
    const int cell = (350 - m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 4) / kColumns;
    m_grid->setGridSize(QSize(cell, cell));
    pickerLayout->addWidget(m_grid, 1);
    layout->addWidget(picker);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(AppSharedLocalizations::cancel(), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_tabs, &QTabBar::currentChanged, this, &EmojiPickerDialog::showTab);
    connect(m_tone, &QComboBox::currentIndexChanged, this, [this] { showTab(m_tabs->currentIndex()); });
    connect(m_grid, &QListView::activated, this,
            [this](const QModelIndex& index) { chooseRow(index.row()); });
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex& index) { chooseRow(index.row()); });
    // The first tab became current while the tabs were being added, before the signal was
    // connected, so the first fill is done by hand.
    showTab(0);
}

// Tab 0 is the recent list and tab n is group n - 1, so tab 3 shows group 2. A tab past the last
// group leaves the grid empty.
void EmojiPickerDialog::showTab(int tab) {
    m_model->clear();
    const EmojiCatalogue& catalogue = EmojiCatalogue::builtIn();
    QList<EmojiCatalogue::Emoji> emojis;
    if (tab <= 0) {
        // Only the text of a recent emoji is stored, so it also serves as its name in the tooltip
        // and for screen readers.
        for (const QString& recent : RecentEmojis::load())
            emojis.append({recent, recent});
    } else if (tab - 1 < catalogue.groups().size()) {
        emojis = catalogue.groups().at(tab - 1).emojis;
    }
    for (const EmojiCatalogue::Emoji& emoji : std::as_const(emojis)) {
        // Recent emojis are shown as they were chosen, with the tone they had then; the tone box
        // changes only the groups.
        const QString shown = tab <= 0 ? emoji.text : catalogue.skinToned(emoji.text, m_tone->currentIndex());
        auto* item = new QStandardItem(shown);
        item->setTextAlignment(Qt::AlignCenter);
        item->setToolTip(emoji.name);
        item->setData(emoji.name, Qt::AccessibleTextRole);
        m_model->appendRow(item);
    }
}

void EmojiPickerDialog::chooseRow(int row) {
    const QStandardItem* item = m_model->item(row);
    if (item == nullptr)
        return;
    // The item's text already carries the skin tone, so the toned form is what gets remembered and
    // emitted. A row the model does not have stops above.
    const QString emoji = item->text();
    RecentEmojis::remember(emoji);
    Q_EMIT emojiChosen(emoji);
    accept();
}

// Returns at once; `chosen` runs later, before the dialog closes, and not at all when the user
// cancels. The dialog deletes itself on closing, so the caller keeps no pointer to it.
void EmojiPickerDialog::choose(QWidget* parent, std::function<void(const QString&)> chosen) {
    auto* dialog = new EmojiPickerDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    connect(dialog, &EmojiPickerDialog::emojiChosen, dialog,
            [chosen](const QString& emoji) { chosen(emoji); });
    dialog->open();
}
