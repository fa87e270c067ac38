#pragma once

#include "domain/clients/client_form_rules.h"
#include "domain/configuration/visit_definition.h"
#include "domain/configuration/zone.h"

#include <QWidget>
#include <optional>

class CircularSpinner;
class DependencyComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The information fields both client forms share, in a scrolling column at
// most 600 pixels wide: name, address, zone, visit frequency, phone, e-mail,
// latitude and longitude, then room for more (the route page's locations)
// and Cancel with the primary button (Create or Update) at the right.
// Enter in a one-line field presses the primary button.
class ClientInfoFields : public QWidget {
    Q_OBJECT
public:
    explicit ClientInfoFields(QWidget* parent = nullptr);

    void setFields(const ClientFormFields& fields);
    ClientFormFields fields() const;
    // The drop-downs for the loaded zones and frequencies. The selected ids
    // are kept; with `clearUnknown`, an id that no loaded record has is cleared.
    void setChoices(const QList<Zone>& zones, const QList<VisitDefinition>& visits, bool clearUnknown);
    // Shows the messages of invalid fields and focuses the first; true when all are valid.
    bool validate();
    void setEditing(bool editing);
    void setSaving(bool saving);
    // Under the coordinates, above the buttons.
    QVBoxLayout* extraArea() const { return m_extra; }

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* addressEdit() const { return m_address; }
    DependencyComboBox* zoneChoice() const { return m_zone; }
    DependencyComboBox* visitChoice() const { return m_visit; }
    QLineEdit* phoneEdit() const { return m_phone; }
    QLineEdit* emailEdit() const { return m_email; }
    QLineEdit* latitudeEdit() const { return m_latitude; }
    QLineEdit* longitudeEdit() const { return m_longitude; }
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* nameError() const { return m_nameError; }
    QLabel* addressError() const { return m_addressError; }

Q_SIGNALS:
    void primaryClicked();
    void cancelClicked();

private:
    void fillZones();
    void fillVisits();

    QList<Zone> m_zones;
    QList<VisitDefinition> m_visits;
    std::optional<QString> m_zoneId;
    std::optional<QString> m_visitId;

    QLineEdit* m_name;
    QLabel* m_nameError;
    QPlainTextEdit* m_address;
    QLabel* m_addressError;
    DependencyComboBox* m_zone;
    DependencyComboBox* m_visit;
    QLineEdit* m_phone;
    QLineEdit* m_email;
    QLineEdit* m_latitude;
    QLineEdit* m_longitude;
    QVBoxLayout* m_extra;
    QPushButton* m_cancel;
    QPushButton* m_primary;
    CircularSpinner* m_spinner;
};
