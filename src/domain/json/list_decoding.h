#pragma once

#include "domain/clients/client.h"
#include "domain/machines/machine.h"
#include "domain/routes/route_model.h"

#include <QByteArray>
#include <QList>

// The three large list replies decoded from their UTF-8 body with simdjson,
// straight into the records, several times faster than QJsonDocument and
// fromJson. A JSON array of records, or null for an empty list; for JSON
// text, the results and DecodingError texts are those of
// ApiService::decodeList over ApiService::parseJson. Malformed text throws a
// DecodingError "FormatException: …" in simdjson's words, and some faults in
// members no record reads go unseen: ApiService::decodeListReply decodes
// every refused body again through Qt, so that replies fail alike on both paths.
namespace json {

QList<Client> decodeClientList(const QByteArray& body);
QList<Machine> decodeMachineList(const QByteArray& body);
QList<RouteModel> decodeRouteList(const QByteArray& body);

} // namespace json
