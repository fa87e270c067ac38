#include "domain/json/list_decoding.h"

#include "domain/json/fast_reader.h"

namespace json {

namespace {
template <typename T> QList<T> decodeList(const QByteArray& body, const char* list) {
    using Type = simdjson::ondemand::json_type;
    // An empty reply reads as an empty object on the Qt path.
    if (body.isEmpty())
        throw DecodingError::notAnArray(list);
    // simdjson reads a few bytes past the end of the text.
    const simdjson::padded_string text(body.constData(), size_t(body.size()));
    simdjson::ondemand::parser parser;
    QList<T> out;
    try {
        simdjson::ondemand::document document = parser.iterate(text);
        const Type type = document.type().value();
        if (type == Type::null) {
            if (!document.is_null().value())
                throw simdjson::simdjson_error(simdjson::N_ATOM_ERROR);
            return out;
        }
        if (type != Type::array)
            throw DecodingError::notAnArray(list);
        // Named: a range-for over get_array().value() would iterate a
        // reference into the temporary result, gone before the first element.
        simdjson::ondemand::array array = document.get_array().value();
        for (auto element : array) {
            simdjson::ondemand::value item = element.value();
            if (item.type().value() != Type::object)
                throw DecodingError::notAnObject(list);
            out.append(T::read(FastReader(item.get_object().value(), T::jsonRecord)));
        }
        // Past the end of the array there must be nothing left.
        const char* rest = nullptr;
        if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
            throw simdjson::simdjson_error(simdjson::TRAILING_CONTENT);
    } catch (const simdjson::simdjson_error& error) {
        throw DecodingError(QStringLiteral("FormatException: %1").arg(QString::fromUtf8(error.what())));
    }
    return out;
}
} // namespace

QList<Client> decodeClientList(const QByteArray& body) {
    return decodeList<Client>(body, "clients");
}

QList<Machine> decodeMachineList(const QByteArray& body) {
    return decodeList<Machine>(body, "machines");
}

QList<RouteModel> decodeRouteList(const QByteArray& body) {
    return decodeList<RouteModel>(body, "routes");
}

} // namespace json
