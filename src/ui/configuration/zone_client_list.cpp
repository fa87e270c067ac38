/*
 * Shows clients as a list to read, with nothing to select or activate. The list puts the clients
 * into a record model, and a delegate paints each row from the whole record: an avatar with the
 * initial, the name above the address, and a pill with the machine count at the right. The model's
 * single text column is the plain-text form of the same row.
 */
#include "ui/configuration/zone_client_list.h"

#include "ui/theme/theme.h"
#include "ui/widgets/record_table_model.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Looks records up by the view's row number, so it must be given the very model the view shows,
// with no sorting or filtering proxy between them.
class ClientRowDelegate : public QStyledItemDelegate {
public:
    ClientRowDelegate(RecordTableModel<Client>* model, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // Room for the name from 8 to 30 and the address from 30 to 50, with the separator along
        // the bottom edge.
        return QSize(option.rect.width(), 60);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const Client& client = m_model->record(index.row());
        const QRect rect = option.rect.adjusted(12, 0, -12, 0);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect avatar(rect.left(), rect.center().y() - 18, 36, 36);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::avatarBackground());
        painter->drawEllipse(avatar);
        painter->setPen(Theme::avatarInk());
        QFont font = painter->font();
        font.setPixelSize(15);
        font.setBold(true);
        painter->setFont(font);
        // A client without a name still gets a letter in the circle.
        const QString initial = client.name.isEmpty() ? QStringLiteral("?") : client.name.left(1).toUpper();
        painter->drawText(avatar, Qt::AlignCenter, initial);

        QString pill;
        // A count of zero leaves the pill text empty, and the name and address then use its space.
        if (client.machineCount >= 1)
            pill = QCoreApplication::translate("ZoneClientList", "%1 machines").arg(client.machineCount);
        font.setPixelSize(11);
        painter->setFont(font);
        // Measured after the font is set to the size the pill is drawn in; it is still bold from
        // the initial.
        const int pillWidth = pill.isEmpty() ? 0 : painter->fontMetrics().horizontalAdvance(pill) + 16;
        const int left = avatar.right() + 12;
        // In a row 300 wide from x 0 the text starts at 59 and the content ends at 287. A pill 76
        // wide leaves 287 - 59 - 76 - 8 = 144, so the text stops 8 pixels before it; without a
        // pill it gets 220.
        const int width = rect.right() - left - pillWidth - 8;
        if (!pill.isEmpty()) {
            const QRect pillRect(rect.right() - pillWidth, rect.center().y() - 10, pillWidth, 20);
            painter->setPen(Qt::NoPen);
            painter->setBrush(Theme::countChipBackground());
            painter->drawRoundedRect(pillRect, 10, 10);
            painter->setPen(Theme::countChipInk());
            painter->drawText(pillRect, Qt::AlignCenter, pill);
        }
        font.setPixelSize(14);
        font.setBold(false);
        font.setWeight(QFont::Medium);
        painter->setFont(font);
        painter->setPen(Theme::onSurface());
        painter->drawText(QRect(left, rect.top() + 8, width, 22), Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(client.name, Qt::ElideRight, width));
        font.setPixelSize(12);
        font.setWeight(QFont::Normal);
        painter->setFont(font);
        painter->setPen(Theme::onSurfaceVariant());
        painter->drawText(QRect(left, rect.top() + 30, width, 20), Qt::AlignVCenter,
                          painter->fontMetrics().elidedText(client.address, Qt::ElideRight, width));
        painter->setPen(QPen(Theme::outline().lighter(150), 1));
        // Uses the full row, not the inset one, so the line runs from edge to edge.
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

private:
    RecordTableModel<Client>* m_model;
};

} // namespace

ZoneClientList::ZoneClientList(QWidget* parent)
    : QListView(parent),
      m_model(new RecordTableModel<Client>(
          {RecordColumn<Client>(QString(), [](const Client& client) -> QVariant {
              // Both values go in with one arg() call, so a "%2" inside a name is not taken for
              // the address's place.
              return QStringLiteral("%1, %2").arg(client.name, client.address);
          })},
          this)) {
    setObjectName(QStringLiteral("zoneClients"));
    // Rows do nothing when activated: a reader reaches them, Tab passes by.
    setFocusPolicy(Qt::NoFocus);
    setModel(m_model);
    // The view does not take ownership of a delegate, so the parent passed here is what deletes
    // it.
    setItemDelegate(new ClientRowDelegate(m_model, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFrameShape(QFrame::NoFrame);
    setProperty("viewSurface", QStringLiteral("transparent"));
}

void ZoneClientList::setClients(const QList<Client>& clients) {
    // An equal list leaves the model alone, so setting the same clients again does not reset the
    // view.
    if (clients != m_model->records())
        m_model->setRecords(clients);
}

int ZoneClientList::count() const {
    return m_model->rowCount();
}
