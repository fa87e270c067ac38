#pragma once

#include "domain/clients/client.h"
#include "domain/machines/machine.h"
#include "domain/routes/route_model.h"

#include <QByteArray>
#include <QList>

// The three large list replies decoded from their UTF-8 body with simdjson,
// straight into the records: clients and machines over 3 times faster than
// QJsonDocument and fromJson, routes about 1.5 times (so the API client keeps
// the Qt decoder for routes; see bench_decode_lists).
// A JSON array of records, or null for an empty list. For JSON text, the
// results and DecodingError texts are those of ApiService::decodeList over
// ApiService::parseJson. Malformed text throws a DecodingError
// "FormatException: …" in simdjson's words, and some faults in members no
// record reads go unseen: ApiService::decodeListReply decodes every refused
// body again through Qt, so that replies fail alike on both paths.
namespace json {

QList<Client> decodeClientList(const QByteArray& body);
QList<Machine> decodeMachineList(const QByteArray& body);
QList<RouteModel> decodeRouteList(const QByteArray& body);

} // namespace json
