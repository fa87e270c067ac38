// Client, location, machine and operator operations.
#include "domain/api/api_service.h"

#include "domain/json/list_decoding.h"

namespace {
const QList<int> kCreated{201};
const QList<int> kOk{200};

// Ends in the encoded identifier without a trailing slash, so callers can append a sub-path.
QString clientPath(const QString& clientId) {
    return QLatin1String("/admin/clients/") + ApiService::encodeSegment(clientId);
}

// Builds on clientPath: "c1" and "l2" give "/admin/clients/c1/locations/l2". The argument order
// matters, since both are plain strings and a swap would still compile.
QString locationPath(const QString& clientId, const QString& locationId) {
    return clientPath(clientId) + QLatin1String("/locations/") + ApiService::encodeSegment(locationId);
}

// Machines are addressed by serial number; one such as "A/7" becomes "A%2F7" and stays a single
// segment.
QString machinePath(const QString& serialNumber) {
    return QLatin1String("/admin/machines/") + ApiService::encodeSegment(serialNumber);
}
} // namespace

// Takes the raw reply through getReply, not getJson, because the fast decoder works on the body's
// bytes. If that decoder throws DecodingError, the same body is decoded again by the Qt path, so
// Client::fromJson and json::decodeClientList must agree on what a valid record yields.
QCoro::Task<QList<Client>> ApiService::getClients() {
    co_return decodeListReply<Client>(co_await getReply(QStringLiteral("/admin/clients")), json::decodeClientList,
                                      "clients");
}

QCoro::Task<Client> ApiService::createClient(ClientCreate create) {
    co_return Client::fromJson(
        co_await sendForObject("POST", QStringLiteral("/admin/clients"), create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::updateClient(QString clientId, ClientUpdate update) {
    co_await send("PUT", clientPath(clientId), update.toJsonBytes(), kOk);
}

QCoro::Task<> ApiService::deleteClient(QString clientId) {
    co_await send("DELETE", clientPath(clientId), std::nullopt, kOk);
}

// The owning client is named in the path, and the new location's data comes from the 201 reply.
QCoro::Task<ClientLocation> ApiService::createClientLocation(QString clientId, ClientLocationCreate create) {
    const QString path = clientPath(clientId) + QLatin1String("/locations");
    co_return ClientLocation::fromJson(co_await sendForObject("POST", path, create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::updateClientLocation(QString clientId, QString locationId,
                                               ClientLocationUpdate update) {
    co_await send("PUT", locationPath(clientId, locationId), update.toJsonBytes(), kOk);
}

QCoro::Task<> ApiService::deleteClientLocation(QString clientId, QString locationId) {
    co_await send("DELETE", locationPath(clientId, locationId), std::nullopt, kOk);
}

// Follows the same two-decoder route as getClients, so a change to a machine's fields has to reach
// both decoders.
QCoro::Task<QList<Machine>> ApiService::getMachines() {
    co_return decodeListReply<Machine>(co_await getReply(QStringLiteral("/admin/machines")),
                                       json::decodeMachineList, "machines");
}

QCoro::Task<Machine> ApiService::createMachine(MachineCreate create) {
    co_return Machine::fromJson(
        co_await sendForObject("POST", QStringLiteral("/admin/machines"), create.toJsonBytes(), kCreated));
}

QCoro::Task<> ApiService::updateMachine(QString serialNumber, MachineUpdate update) {
    co_await send("PUT", machinePath(serialNumber), update.toJsonBytes(), kOk);
}

QCoro::Task<> ApiService::deleteMachine(QString serialNumber) {
    co_await send("DELETE", machinePath(serialNumber), std::nullopt, kOk);
}

// Goes straight through the Qt decoder, with no fast decoder to keep in step.
QCoro::Task<QList<Operator>> ApiService::getOperators() {
    co_return decodeList<Operator>(co_await getJson(QStringLiteral("/admin/operators")), "operators");
}
