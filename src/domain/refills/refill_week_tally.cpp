/*
 * Counts one stored week's JSON into a WeekTally without building the full records.
 * tallyStoredWeek parses the text and walks down from operators to days, clients, visits and
 * items, while machine figures gather per operator and item names in one count for the whole week.
 * Members it does not know are passed over, and null lists count as absent. A wrong type in a
 * member it reads throws DecodingError, so the caller gets a whole tally or none.
 */
#include "domain/refills/refill_week_tally.h"

#include "domain/json/decoding_error.h"

#include <cmath>
#include <functional>
#include <simdjson.h>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {
using simdjson::dom::element;
using simdjson::dom::element_type;

// Thousands of item lines a week name a few dozen items: counted by their
// bytes, each name made a QString once at the end.
struct NameHash {
    using is_transparent = void;
    // Hashing as a view, together with the transparent equality below, lets a lookup take the
    // parser's bytes without first building a std::string.
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using ItemCounts = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Never returns, which is why callers need no return or break after it.
[[noreturn]] void wrongType(const char* record, std::string_view key, const char* expected) {
    throw DecodingError::wrongType(record, toQString(key), expected);
}

// Null stands for absent, as in the record decoders.
bool isNull(const element& v) {
    return v.type() == element_type::NULL_VALUE;
}

// The view points into the parser's memory, so callers copy it before the parser goes. Null gives
// an empty text.
std::string_view text(const element& v, const char* record, std::string_view key) {
    if (isNull(v))
        return {};
    if (v.type() != element_type::STRING)
        wrongType(record, key, "a string");
    return v.get_string().value();
}

int integer(const element& v, const char* record, std::string_view key) {
    double number = 0;
    switch (v.type()) {
    case element_type::NULL_VALUE:
        return 0;
    case element_type::INT64:
        number = double(v.get_int64().value());
        break;
    case element_type::UINT64:
        number = double(v.get_uint64().value());
        break;
    case element_type::DOUBLE:
        number = v.get_double().value();
        break;
    default:
        wrongType(record, key, "an integer");
    }
    // Accepts whole numbers however they are written: 3.0 gives 3, while 3.5 and 2147483648 are
    // refused. The range check must come before the cast, which is undefined for a double outside
    // int. 64-bit values that lose digits as a double lie far beyond the limit anyway.
    if (std::trunc(number) != number || std::abs(number) > 2147483647.0)
        wrongType(record, key, "an integer");
    return static_cast<int>(number);
}

// The members of an object, named: a range-for straight over get_object().value()
// would walk a reference into a result gone before the first member.
simdjson::dom::object membersOf(const element& v) {
    simdjson::dom::object members = v.get_object().value();
    return members;
}

// The objects of an array member; null is none.
simdjson::dom::array objects(const element& v, const char* record, std::string_view key) {
    // A null is refused here like any other wrong type, so callers test isNull first.
    if (v.type() != element_type::ARRAY)
        wrongType(record, key, "an array");
    simdjson::dom::array list = v.get_array().value();
    // Checks every entry before handing the list out, so callers can take the members of each
    // without a test of their own.
    for (element item : list) {
        if (item.type() != element_type::OBJECT)
            wrongType(record, key, "an array of objects");
    }
    return list;
}

// Each item line adds one to its name: Cola, Cola, Water gives Cola 2 and Water 1. A line without
// item_name adds nothing, while a null name is counted under the empty name.
void countItems(const element& items, ItemCounts& counts) {
    for (element item : objects(items, "MachineVisit", "items")) {
        for (simdjson::dom::key_value_pair field : membersOf(item)) {
            if (field.key != "item_name")
                continue;
            const std::string_view name = text(field.value, "RefillItem", field.key);
            // The name is copied into a string only when first seen; repeats just raise the
            // number.
            if (const auto known = counts.find(name); known != counts.end())
                ++known->second;
            else
                counts.emplace(std::string(name), 1);
        }
    }
}

// Adds one day to the operator's running week: days with 5 and 7 planned machines make 12. Machine
// counts come from the day's own figures and not from its visits, which are walked only for their
// items.
void tallyDay(const element& day, OperatorWeekTally& op, ItemCounts& counts) {
    for (simdjson::dom::key_value_pair field : membersOf(day)) {
        if (field.key == "planned_machines") {
            op.plannedMachines += integer(field.value, "DaySummary", field.key);
        } else if (field.key == "visited_machines") {
            op.visitedMachines += integer(field.value, "DaySummary", field.key);
        } else if (field.key == "clients" && !isNull(field.value)) {
            for (element client : objects(field.value, "DaySummary", field.key)) {
                for (simdjson::dom::key_value_pair member : membersOf(client)) {
                    if (member.key == "visits" && !isNull(member.value)) {
                        for (element visit : objects(member.value, "ClientVisits", member.key)) {
                            for (simdjson::dom::key_value_pair part : membersOf(visit)) {
                                if (part.key == "items" && !isNull(part.value))
                                    countItems(part.value, counts);
                            }
                        }
                    }
                }
            }
        }
    }
}

void tallyOperator(const element& fields, WeekTally& tally, ItemCounts& counts) {
    // Gathered apart from the tally because JSON members come in any order: the id may follow the
    // days, and merging needs it.
    OperatorWeekTally op;
    for (simdjson::dom::key_value_pair field : membersOf(fields)) {
        if (field.key == "operator_id") {
            op.operatorId = toQString(text(field.value, "OperatorSummary", field.key));
        } else if (field.key == "operator_name") {
            op.operatorName = toQString(text(field.value, "OperatorSummary", field.key));
        } else if (field.key == "days" && !isNull(field.value)) {
            for (element day : objects(field.value, "OperatorSummary", field.key))
                tallyDay(day, op, counts);
        }
    }
    // An operator listed twice in a week counts once, with both lists of days.
    for (OperatorWeekTally& known : tally.operators) {
        if (known.operatorId == op.operatorId) {
            // The first entry's name stays. Item counts need no merging, as tallyDay has already
            // put them into the week's shared count.
            known.visitedMachines += op.visitedMachines;
            known.plannedMachines += op.plannedMachines;
            return;
        }
    }
    tally.operators.append(op);
}
} // namespace

WeekTally tallyStoredWeek(const QByteArray& stored) {
    WeekTally tally;
    // Outlives the parser below, so it owns its names as strings.
    ItemCounts counts;
    try {
        // simdjson reads a few bytes past the end of the text.
        const simdjson::padded_string padded(stored.constData(), size_t(stored.size()));
        // Every element and view taken from the week lives in this parser, so the whole walk has
        // to finish inside this block.
        simdjson::dom::parser parser;
        const element week = parser.parse(padded);
        // Tested here so that valid JSON of another kind, such as a list, is not reported as
        // invalid JSON by the handler below.
        if (week.type() != element_type::OBJECT)
            throw DecodingError(QStringLiteral("DailySummaryResponse: stored week is not a JSON object"));
        for (simdjson::dom::key_value_pair field : membersOf(week)) {
            // A week with no operators, or null for them, gives an empty tally: a stored week with
            // nothing refilled, not a missing one.
            if (field.key == "operators" && !isNull(field.value)) {
                for (element op : objects(field.value, "DailySummaryResponse", field.key))
                    tallyOperator(op, tally, counts);
            }
        }
    } catch (const simdjson::simdjson_error& error) {
        throw DecodingError(QStringLiteral("DailySummaryResponse: stored week is not valid JSON: %1")
                                .arg(QString::fromUtf8(error.what())));
    }
    tally.itemRefills.reserve(qsizetype(counts.size()));
    for (const auto& entry : counts)
        tally.itemRefills.insert(toQString(entry.first), entry.second);
    return tally;
}
