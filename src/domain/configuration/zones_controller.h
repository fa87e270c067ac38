#pragma once

#include "domain/clients/client.h"
#include "domain/configuration/catalogue_pane_controller.h"
#include "domain/configuration/zone.h"

// The zones pane: zones in the API's order with their client counts; the
// right panel shows the selected zone, its rename form while the zone is "in
// edit", and its clients.
class ZonesController : public CataloguePaneController {
    Q_OBJECT
public:
    explicit ZonesController(ApiService* api, QObject* parent = nullptr);

    const QList<Zone>& zones() const { return m_zones; }
    const QList<Client>& clients() const { return m_clients; }
    // The selected zone when it is loaded.
    std::optional<Zone> selectedZone() const;
    const std::optional<Zone>& zoneInEdit() const { return m_zoneInEdit; }
    QList<Client> clientsForZone(const QString& zoneId) const;
    int clientCountForZone(const QString& zoneId) const;

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // "No clients", "1 client", "{n} clients".
    static QString clientCountText(int count);
    // "{n} client(s) will be reassigned".
    static QString clientWarningText(int count);

    DeleteQuestion deleteQuestion(const QString& id) const override;
    int count() const override { return int(m_zones.size()); }
    QList<CatalogueCard> cards() const override;
    bool isListEmpty() const override { return m_zones.isEmpty(); }

protected:
    QCoro::Task<> fetch(LoadState::Load& load) override;
    SaveMode saveMode() const override;
    std::optional<QString> validate(SaveMode mode) const override;
    QCoro::Task<> sendCreate() override;
    QCoro::Task<> sendUpdate(QString id) override;
    QCoro::Task<> sendDelete(QString id) override;
    QString savedNotice(SaveMode mode) const override;
    QString deletedNotice() const override;
    void fillForm(const QString& id) override;
    void resetForm() override;
    void afterSaved(SaveMode mode) override;
    void afterDeleted(const QString& id) override;

private:
    const Zone* find(const QString& id) const;

    QList<Zone> m_zones;
    QList<Client> m_clients;
    std::optional<Zone> m_zoneInEdit;
    QString m_name;
};
