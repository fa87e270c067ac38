/*
 * Holds the input fields shared by both client forms and converts between them and a
 * ClientFormFields value. The chosen zone and visit are kept as ids in m_zoneId and m_visitId,
 * apart from the boxes, because the choices may arrive after the ids. setFields() and setChoices()
 * both refill the boxes through fillZones() and fillVisits(), which select by those ids. Nothing
 * is saved here: the widget emits primaryClicked and cancelClicked, and its owner calls
 * validate(), fields() and setSaving().
 */
#include "ui/clients/client_info_fields.h"

#include "domain/clients/clients_texts.h"
#include "domain/l10n/app_localizations.h"
#include "shared/l10n/app_shared_localizations.h"
#include "ui/widgets/circular_spinner.h"
#include "ui/widgets/dependency_combo_box.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Created hidden, so it takes no room in the layout until validate() shows it.
QLabel* errorLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setProperty("textStyle", QStringLiteral("error"));
    label->hide();
    return label;
}

} // namespace

ClientInfoFields::ClientInfoFields(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clientInfoFields"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* inner = new QWidget(scroll);
    inner->setMaximumWidth(600);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);

    // Appends to the column, so the order of the calls below is the order on screen.
    const auto field = [&](const QString& label, QWidget* edit) {
        auto* caption = new QLabel(label, inner);
        caption->setBuddy(edit);
        column->addWidget(caption);
        column->addWidget(edit);
    };

    m_name = new QLineEdit(inner);
    m_name->setObjectName(QStringLiteral("clientName"));
    m_name->setPlaceholderText(ClientsTexts::nameHint());
    field(ClientsTexts::nameLabel(), m_name);
    m_nameError = errorLabel(inner);
    m_nameError->setObjectName(QStringLiteral("clientNameError"));
    column->addWidget(m_nameError);

    m_address = new QPlainTextEdit(inner);
    m_address->setObjectName(QStringLiteral("clientAddress"));
    m_address->setPlaceholderText(ClientsTexts::addressHint());
    // Tab moves on to the next field; by default it would insert a tab character.
    m_address->setTabChangesFocus(true);
    // Room for two lines plus 16 pixels: with a line spacing of 17 the height is 2 * 17 + 16 = 50.
    m_address->setFixedHeight(m_address->fontMetrics().lineSpacing() * 2 + 16);
    field(ClientsTexts::addressLabel(), m_address);
    m_addressError = errorLabel(inner);
    m_addressError->setObjectName(QStringLiteral("clientAddressError"));
    column->addWidget(m_addressError);

    m_zone = new DependencyComboBox(inner);
    m_zone->setObjectName(QStringLiteral("clientZone"));
    field(ClientsTexts::zoneLabel(), m_zone);
    m_zone->view()->setAccessibleName(ClientsTexts::zoneLabel());
    m_visit = new DependencyComboBox(inner);
    m_visit->setObjectName(QStringLiteral("clientVisit"));
    field(ClientsTexts::visitFrequencyLabel(), m_visit);
    m_visit->view()->setAccessibleName(ClientsTexts::visitFrequencyLabel());

    m_phone = new QLineEdit(inner);
    m_phone->setObjectName(QStringLiteral("clientPhone"));
    m_phone->setPlaceholderText(ClientsTexts::phoneHint());
    // Input hints steer on-screen keyboards and do not restrict typing, so fields() may return
    // other characters too.
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    field(ClientsTexts::phoneLabel(), m_phone);
    m_email = new QLineEdit(inner);
    m_email->setObjectName(QStringLiteral("clientEmail"));
    m_email->setPlaceholderText(ClientsTexts::emailHint());
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    field(ClientsTexts::emailLabel(), m_email);

    auto* coordinates = new QHBoxLayout;
    coordinates->setSpacing(12);
    m_latitude = new QLineEdit(inner);
    m_longitude = new QLineEdit(inner);
    const QList<std::tuple<QLineEdit*, QString, QString, QString>> coords{
        {m_latitude, QStringLiteral("clientLatitude"), ClientsTexts::latitudeLabel(),
         ClientsTexts::latitudeHint()},
        {m_longitude, QStringLiteral("clientLongitude"), ClientsTexts::longitudeLabel(),
         ClientsTexts::longitudeHint()}};
    for (const auto& [edit, name, label, hint] : coords) {
        edit->setObjectName(name);
        edit->setPlaceholderText(hint);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        auto* box = new QVBoxLayout;
        auto* caption = new QLabel(label, inner);
        caption->setBuddy(edit);
        box->addWidget(caption);
        box->addWidget(edit);
        coordinates->addLayout(box, 1);
    }
    column->addLayout(coordinates);

    // Left empty for the owner: the route page adds its location rows through extraArea().
    m_extra = new QVBoxLayout;
    m_extra->setContentsMargins(0, 8, 0, 0);
    column->addLayout(m_extra);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = new QPushButton(AppSharedLocalizations::cancel(), inner);
    m_cancel->setObjectName(QStringLiteral("clientCancel"));
    m_cancel->setProperty("variant", QStringLiteral("text"));
    m_spinner = new CircularSpinner(inner);
    m_spinner->setFixedSize(18, 18);
    m_spinner->hide();
    m_primary = new QPushButton(AppLocalizations::create(), inner);
    m_primary->setObjectName(QStringLiteral("clientPrimary"));
    m_primary->setProperty("variant", QStringLiteral("filled"));
    m_primary->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_spinner);
    buttons->addWidget(m_primary);
    column->addSpacing(8);
    column->addLayout(buttons);

    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // Return in a one-line field counts as a click on the primary button, unless a save has
    // disabled it. The address is left out, since Return starts a new line there.
    for (QLineEdit* edit : {m_name, m_phone, m_email, m_latitude, m_longitude})
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            if (m_primary->isEnabled())
                Q_EMIT primaryClicked();
        });
    connect(m_primary, &QPushButton::clicked, this, &ClientInfoFields::primaryClicked);
    connect(m_cancel, &QPushButton::clicked, this, &ClientInfoFields::cancelClicked);
    // activated comes only from a user's choice. currentIndexChanged would also fire while
    // fillZones() clears and refills the box, and would overwrite m_zoneId.
    connect(m_zone, &QComboBox::activated, this, [this](int index) {
        // The "none" entry is added without data, so its QVariant is invalid and becomes nullopt.
        const QVariant id = m_zone->itemData(index);
        m_zoneId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
    });
    connect(m_visit, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_visit->itemData(index);
        m_visitId = id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt;
    });
    fillZones();
    fillVisits();
}

void ClientInfoFields::setFields(const ClientFormFields& fields) {
    m_name->setText(fields.name);
    m_address->setPlainText(fields.address);
    // The ids must be set before the refill below, which selects by them. An id whose record is
    // not loaded yet gets an entry of its own.
    m_zoneId = fields.zoneId;
    m_visitId = fields.visitId;
    m_phone->setText(fields.phone);
    m_email->setText(fields.email);
    m_latitude->setText(fields.latitude);
    m_longitude->setText(fields.longitude);
    fillZones();
    fillVisits();
}

ClientFormFields ClientInfoFields::fields() const {
    // Positional: the values must follow the member order of ClientFormFields, and a swap of two
    // texts would still compile. Texts are returned as typed, untrimmed.
    return {m_name->text(),  m_address->toPlainText(), m_zoneId,           m_visitId,
            m_phone->text(), m_email->text(),          m_latitude->text(), m_longitude->text()};
}

void ClientInfoFields::setChoices(const QList<Zone>& zones, const QList<VisitDefinition>& visits,
                                  bool clearUnknown) {
    m_zones = zones;
    m_visits = visits;
    // Only ids without a record are dropped. A record in the bin counts as found, so a client
    // keeps its deleted zone; with false the ids stay as they are.
    if (clearUnknown) {
        if (m_zoneId &&
            std::none_of(zones.cbegin(), zones.cend(), [&](const Zone& z) { return z.zoneId == *m_zoneId; }))
            m_zoneId.reset();
        if (m_visitId && std::none_of(visits.cbegin(), visits.cend(),
                                      [&](const VisitDefinition& v) { return v.visitId == *m_visitId; }))
            m_visitId.reset();
    }
    fillZones();
    fillVisits();
}

// "No zone assigned"; the chosen zone when it is in the bin; the live zones.
void ClientInfoFields::fillZones() {
    m_zone->clear();
    m_zone->addItem(ClientsTexts::noZoneAssigned());
    // A deleted zone is listed only if it is chosen. With A deleted and B and C live, the box
    // reads none, A, B, C when A is the choice, and none, B, C otherwise.
    for (const Zone& zone : m_zones) {
        if (zone.isDeleted() && m_zoneId == zone.zoneId)
            m_zone->addDeletedItem(zone.name, zone.zoneId);
    }
    for (const Zone& zone : m_zones) {
        if (!zone.isDeleted())
            m_zone->addItem(zone.name, zone.zoneId);
    }
    // 0 is the "none" entry; findData() gives -1 for an id that no entry carries.
    const int index = m_zoneId ? m_zone->findData(*m_zoneId) : 0;
    if (index < 0 && m_zoneId) {
        // Not among the loaded zones (yet): keep it selectable as it is.
        m_zone->addItem(*m_zoneId, *m_zoneId);
        m_zone->setCurrentIndex(m_zone->count() - 1);
    } else {
        m_zone->setCurrentIndex(std::max(0, index));
    }
}

// Works like fillZones(), with m_visitId and separate text functions for live and deleted entries.
// It must run again after code changes m_visits or m_visitId, or the box shows the old state.
void ClientInfoFields::fillVisits() {
    m_visit->clear();
    m_visit->addItem(ClientsTexts::noFrequency());
    for (const VisitDefinition& visit : m_visits) {
        if (visit.isDeleted() && m_visitId == visit.visitId)
            m_visit->addDeletedItem(visitChoiceText(visit), visit.visitId);
    }
    for (const VisitDefinition& visit : m_visits) {
        if (!visit.isDeleted())
            m_visit->addItem(visitChoiceLabel(visit), visit.visitId);
    }
    const int index = m_visitId ? m_visit->findData(*m_visitId) : 0;
    if (index < 0 && m_visitId) {
        // The id is both text and data, so picking this entry again yields the same m_visitId.
        m_visit->addItem(*m_visitId, *m_visitId);
        m_visit->setCurrentIndex(m_visit->count() - 1);
    } else {
        m_visit->setCurrentIndex(std::max(0, index));
    }
}

// Checks both fields before returning, so both messages can show at once; an empty text means
// valid and hides an earlier message. Focus goes to the first refused field.
bool ClientInfoFields::validate() {
    const QString name = validateName(m_name->text());
    const QString address = validateAddress(m_address->toPlainText());
    m_nameError->setText(name);
    m_nameError->setVisible(!name.isEmpty());
    m_addressError->setText(address);
    m_addressError->setVisible(!address.isEmpty());
    if (!name.isEmpty())
        m_name->setFocus(Qt::OtherFocusReason);
    else if (!address.isEmpty())
        m_address->setFocus(Qt::OtherFocusReason);
    return name.isEmpty() && address.isEmpty();
}

// Only the label differs; primaryClicked is emitted either way.
void ClientInfoFields::setEditing(bool editing) {
    m_primary->setText(editing ? AppLocalizations::update() : AppLocalizations::create());
}

// Disabling the primary button also silences Return in the one-line fields, whose handler checks
// it.
void ClientInfoFields::setSaving(bool saving) {
    m_primary->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    m_spinner->setVisible(saving);
}
