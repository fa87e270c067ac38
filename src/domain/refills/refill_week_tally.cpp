#include "domain/refills/refill_week_tally.h"

#include "domain/json/decoding_error.h"

#include <cmath>
#include <simdjson.h>
#include <string_view>

namespace {
using simdjson::ondemand::array;
using simdjson::ondemand::object;
using simdjson::ondemand::value;
using Type = simdjson::ondemand::json_type;

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

[[noreturn]] void wrongType(const char* record, std::string_view key, const char* expected) {
    throw DecodingError::wrongType(record, toQString(key), expected);
}

// Null stands for absent, as in the record decoders.
bool isNull(value& v) {
    return v.type().value() == Type::null && v.is_null().value();
}

QString text(value& v, const char* record, std::string_view key) {
    if (isNull(v))
        return {};
    if (v.type().value() != Type::string)
        wrongType(record, key, "a string");
    return toQString(v.get_string().value());
}

int integer(value& v, const char* record, std::string_view key) {
    if (isNull(v))
        return 0;
    if (v.type().value() != Type::number)
        wrongType(record, key, "an integer");
    const double number = v.get_double().value();
    if (std::trunc(number) != number || std::abs(number) > 2147483647.0)
        wrongType(record, key, "an integer");
    return static_cast<int>(number);
}

// Calls `each` with every object of an array member; null or absent is none.
template <typename Each> void forEachObject(value& v, const char* record, std::string_view key, Each&& each) {
    if (isNull(v))
        return;
    if (v.type().value() != Type::array)
        wrongType(record, key, "an array");
    array list = v.get_array().value();
    for (auto element : list) {
        value item = element.value();
        if (item.type().value() != Type::object)
            wrongType(record, key, "an array of objects");
        object fields = item.get_object().value();
        each(fields);
    }
}

template <typename Each> void forEachField(object& fields, Each&& each) {
    for (auto field : fields) {
        const std::string_view key = field.unescaped_key().value();
        value v = field.value();
        each(key, v);
    }
}

void tallyItems(object& visit, WeekTally& tally) {
    forEachField(visit, [&](std::string_view key, value& v) {
        if (key != "items")
            return;
        forEachObject(v, "MachineVisit", key, [&](object& item) {
            forEachField(item, [&](std::string_view itemKey, value& name) {
                if (itemKey == "item_name")
                    ++tally.itemRefills[text(name, "RefillItem", itemKey)];
            });
        });
    });
}

void tallyDay(object& day, OperatorWeekTally& op, WeekTally& tally) {
    forEachField(day, [&](std::string_view key, value& v) {
        if (key == "planned_machines")
            op.plannedMachines += integer(v, "DaySummary", key);
        else if (key == "visited_machines")
            op.visitedMachines += integer(v, "DaySummary", key);
        else if (key == "clients")
            forEachObject(v, "DaySummary", key, [&](object& client) {
                forEachField(client, [&](std::string_view clientKey, value& visits) {
                    if (clientKey == "visits")
                        forEachObject(visits, "ClientVisits", clientKey,
                                      [&](object& visit) { tallyItems(visit, tally); });
                });
            });
    });
}

void tallyOperator(object& fields, WeekTally& tally) {
    OperatorWeekTally op;
    forEachField(fields, [&](std::string_view key, value& v) {
        if (key == "operator_id")
            op.operatorId = text(v, "OperatorSummary", key);
        else if (key == "operator_name")
            op.operatorName = text(v, "OperatorSummary", key);
        else if (key == "days")
            forEachObject(v, "OperatorSummary", key, [&](object& day) { tallyDay(day, op, tally); });
    });
    // An operator listed twice in a week counts once, with both lists of days.
    for (OperatorWeekTally& known : tally.operators) {
        if (known.operatorId == op.operatorId) {
            known.visitedMachines += op.visitedMachines;
            known.plannedMachines += op.plannedMachines;
            return;
        }
    }
    tally.operators.append(op);
}
} // namespace

WeekTally tallyStoredWeek(const QByteArray& stored) {
    // simdjson reads a few bytes past the end of the text.
    const simdjson::padded_string padded(stored.constData(), size_t(stored.size()));
    simdjson::ondemand::parser parser;
    WeekTally tally;
    try {
        simdjson::ondemand::document document = parser.iterate(padded);
        if (document.type().value() != Type::object)
            throw DecodingError(QStringLiteral("DailySummaryResponse: stored week is not a JSON object"));
        object week = document.get_object().value();
        forEachField(week, [&](std::string_view key, value& v) {
            if (key == "operators")
                forEachObject(v, "DailySummaryResponse", key,
                              [&](object& op) { tallyOperator(op, tally); });
        });
    } catch (const simdjson::simdjson_error& error) {
        throw DecodingError(QStringLiteral("DailySummaryResponse: stored week is not valid JSON: %1")
                                .arg(QString::fromUtf8(error.what())));
    }
    return tally;
}
