/*
 * Decodes and encodes the weekly refill records and compares the results with the records' own
 * equality or with exact bytes. Decoding starts from small JSON literals turned into a
 * QJsonObject. Encoding has two routes, the text from writeJson and the object from toJson, and
 * both must decode back to an equal record. The tests share no state; a slot ending in _data
 * supplies the rows that the slot of the same name fetches by column name. The last test treats
 * RefillWeek as a plain value with text, hash, order and equality.
 */
#include "domain/json/json_text_writer.h"
#include "domain/refills/refill_summary.h"
#include "domain/api/errors.h"

#include <QJsonDocument>
#include <QSet>
#include <QtTest>

namespace {
// Malformed text gives a null document, whose object() is empty, so a typo in a literal reads like
// {} and yields a record of defaults rather than a parse error.
QJsonObject parse(const char* text) {
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Returns the exact bytes, so comparisons with it also pin key order, number format and escaping,
// which a comparison of QJsonObjects would not show.
template <typename T> QByteArray written(const T& record) {
    JsonTextWriter out;
    record.writeJson(out);
    return out.take();
}
} // namespace

class TestRefillRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void absentAndNullTakeDefaults();
    void dayClientsAbsentNullOrEmpty_data();
    void dayClientsAbsentNullOrEmpty();
    void wrongTypesFail_data();
    void wrongTypesFail();
    void numbersReadAsTheirKind();
    void itemEncoding_data();
    void itemEncoding();
    void jsonObjectRoundTrip();
    void refillWeekValue();
};

void TestRefillRecords::absentAndNullTakeDefaults() {
    // The null literal must decode like the empty one: a null member counts as missing, not as a
    // wrong type.
    for (const char* text :
         {"{}", R"({"year":null,"week_number":null,"week_start_date":null,"operators":null})"}) {
        const DailySummaryResponse week = DailySummaryResponse::fromJson(parse(text));
        QCOMPARE(week, DailySummaryResponse{});
    }
    // One element per level with only the next level inside, so every list down to the item is
    // entered while the other members stay absent and must take their defaults.
    const DailySummaryResponse week = DailySummaryResponse::fromJson(
        parse(R"({"operators":[{"days":[{"clients":[{"visits":[{"items":[{}]}]}]}]}]})"));
    // clients is an optional, unlike the lists around it, so it is reached through ->; that needs
    // the "clients" key in the text above to hold a list.
    const ClientVisits& client = week.operators[0].days[0].clients->at(0);
    QCOMPARE(client.clientName, QString());
    QCOMPARE(client.totalMachines, 0);
    const RefillItem& item = client.visits[0].items[0];
    QCOMPARE(item, RefillItem{});
    QCOMPARE(DailySummaryBatchResponse::fromJson(parse(R"({"weeks":null})")).weeks.size(), 0);
}

// Absent and null both become an empty optional and are written as null, so the difference between
// them is not kept. An empty list stays a present, empty list and is written as [].
void TestRefillRecords::dayClientsAbsentNullOrEmpty_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("absent") << QByteArray("{}") << false << QByteArray("null");
    QTest::newRow("null") << QByteArray(R"({"clients":null})") << false << QByteArray("null");
    QTest::newRow("empty") << QByteArray(R"({"clients":[]})") << true << QByteArray("[]");
}

void TestRefillRecords::dayClientsAbsentNullOrEmpty() {
    QFETCH(QByteArray, json);
    QFETCH(bool, present);
    QFETCH(QByteArray, stored);
    const DaySummary day = DaySummary::fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(day.clients.has_value(), present);
    // The optional may only be dereferenced when it holds a list, so the first two rows skip this
    // check.
    if (present)
        QVERIFY(day.clients->isEmpty());
    QCOMPARE(written(day),
             R"({"date":"","day_of_week":0,"planned_machines":0,"visited_machines":0,"clients":)" + stored +
                 "}");
    // Decoding what was just written must give the same day again; for the "absent" row this goes
    // from {} through "clients":null back to an empty optional.
    QCOMPARE(DaySummary::fromJson(QJsonDocument::fromJson(written(day)).object()), day);
}

// The record column names the type that holds the bad member, not the one where decoding starts.
// The text in "clients" is decoded from DailySummaryResponse, yet the message must name
// DaySummary.
void TestRefillRecords::wrongTypesFail_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("key");
    QTest::newRow("text year") << QByteArray(R"({"year":"2026"})") << "DailySummaryResponse"
                               << "year";
    // An integer member refuses 7.5, while a whole value written with a fraction part, such as
    // 2026.0, is accepted in numbersReadAsTheirKind.
    QTest::newRow("fractional week") << QByteArray(R"({"week_number":7.5})") << "DailySummaryResponse"
                                     << "week_number";
    QTest::newRow("operators object") << QByteArray(R"({"operators":{}})") << "DailySummaryResponse"
                                      << "operators";
    // A list element has no key of its own, so the error is expected under the key of the list and
    // the record that owns it.
    QTest::newRow("operator not object") << QByteArray(R"({"operators":[1]})") << "DailySummaryResponse"
                                         << "operators";
    QTest::newRow("numeric operator id")
        << QByteArray(R"({"operators":[{"operator_id":12}]})") << "OperatorSummary"
        << "operator_id";
    QTest::newRow("clients text") << QByteArray(R"({"operators":[{"days":[{"clients":"none"}]}]})")
                                  << "DaySummary"
                                  << "clients";
    QTest::newRow("text quantity")
        << QByteArray(R"({"operators":[{"days":[{"clients":[{"visits":[{"items":[{"quantity":"5"}]}]}]}]}]})")
        << "RefillItem"
        << "quantity";
    QTest::newRow("boolean total")
        << QByteArray(R"({"operators":[{"days":[{"clients":[{"total_machines":true}]}]}]})") << "ClientVisits"
        << "total_machines";
}

void TestRefillRecords::wrongTypesFail() {
    QFETCH(QByteArray, json);
    QFETCH(QString, record);
    QFETCH(QString, key);
    try {
        DailySummaryResponse::fromJson(QJsonDocument::fromJson(json).object());
        // QFAIL is reached only if decoding returned normally; it raises no DecodingError, so the
        // handler below cannot swallow it.
        QFAIL("decoding should fail");
    } catch (const DecodingError& error) {
        const QString message = QString::fromUtf8(error.what());
        // Only the two names are required, which leaves the rest of the wording free to change.
        QVERIFY2(message.contains(record) && message.contains(key), qPrintable(message));
    }
}

void TestRefillRecords::numbersReadAsTheirKind() {
    const DailySummaryResponse week = DailySummaryResponse::fromJson(parse(
        R"({"year":2026.0,"week_number":7,"operators":[{"days":[{"day_of_week":2,"planned_machines":5,)"
        R"("visited_machines":3,"clients":[{"total_machines":4,"visits":[{"items":[{"quantity":5},{"quantity":2.5}]}]}]}]}]})"));
    QCOMPARE(week.year, 2026);
    const DaySummary& day = week.operators[0].days[0];
    QCOMPARE(day.plannedMachines, 5);
    QCOMPARE(day.clients->at(0).totalMachines, 4);
    QCOMPARE(day.clients->at(0).visits[0].items[0].quantity, 5.0);
    QCOMPARE(day.clients->at(0).visits[0].items[1].quantity, 2.5);
}

void TestRefillRecords::itemEncoding_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<QByteArray>("text");
    // A whole quantity keeps its ".0" in the text, which sets it apart from the integer counts,
    // written as plain digits such as 0.
    QTest::newRow("whole quantity as real")
        << "Coffee" << 5.0 << QByteArray(R"({"item_name":"Coffee","quantity":5.0,"unit":"g"})");
    QTest::newRow("fraction") << "Sugar" << 0.1
                              << QByteArray(R"({"item_name":"Sugar","quantity":0.1,"unit":"g"})");
    QTest::newRow("escapes and accents")
        << QString::fromUtf8("Caf\u00e9 \"noir\"\\\n\x01") << 1500.0
        << QByteArray("{\"item_name\":\"Caf\xc3\xa9 "
                      "\\\"noir\\\"\\\\\\n\\u0001\",\"quantity\":1500.0,\"unit\":\"g\"}");
}

void TestRefillRecords::itemEncoding() {
    QFETCH(QString, name);
    QFETCH(double, quantity);
    QFETCH(QByteArray, text);
    const RefillItem item{name, quantity, QStringLiteral("g")};
    QCOMPARE(written(item), text);
    const QJsonObject json = item.toJson();
    // QJsonObject returns its keys sorted, so this checks which keys exist; their written order is
    // pinned by the byte comparison above.
    QCOMPARE(json.keys(), (QStringList{"item_name", "quantity", "unit"}));
    QCOMPARE(RefillItem::fromJson(json), item);
    // The written text and the object from toJson are separate encodings, so each is decoded on
    // its own.
    QCOMPARE(RefillItem::fromJson(QJsonDocument::fromJson(text).object()), item);
}

void TestRefillRecords::jsonObjectRoundTrip() {
    // The braces fill the members by position, so reordering the fields of a record changes what
    // these values mean. This day has no client list; the copy below differs from it only in
    // having one.
    DaySummary day{QStringLiteral("2026-03-02"), 0, 3, 2, std::nullopt};
    DaySummary visited = day;
    visited.clients = QList<ClientVisits>{{QStringLiteral("client-a"),
                                           QStringLiteral("A"),
                                           QStringLiteral("1 rue"),
                                           3,
                                           {{QStringLiteral("v1"),
                                             QStringLiteral("SN1"),
                                             QStringLiteral("Espresso"),
                                             QStringLiteral("Hall"),
                                             QStringLiteral("2026-03-02T08:15:00Z"),
                                             {{QStringLiteral("Coffee"), 250, QStringLiteral("g")}}}}}};
    const DailySummaryResponse week{2026,
                                    10,
                                    QStringLiteral("2026-03-02"),
                                    {{QStringLiteral("op-1"), QStringLiteral("Ana"), {day, visited}}}};
    const QJsonObject json = week.toJson();
    // A missing key would read as undefined, for which isNull() is false, so the key must be there
    // with an explicit null.
    QVERIFY(json[QLatin1String("operators")][0][QLatin1String("days")][0][QLatin1String("clients")].isNull());
    QCOMPARE(DailySummaryResponse::fromJson(json), week);
    // The same week twice must come back as two entries: a batch is a list and does not merge
    // equal weeks.
    const DailySummaryBatchResponse batch{{week, week}};
    QCOMPARE(DailySummaryBatchResponse::fromJson(batch.toJson()), batch);
}

void TestRefillRecords::refillWeekValue() {
    // The week number is not padded with a zero: 5 gives W5, not W05.
    QCOMPARE((RefillWeek{2026, 5}).toString(), QStringLiteral("2026-W5"));
    QCOMPARE((RefillWeek{2026, 53}).toString(), QStringLiteral("2026-W53"));
    QCOMPARE(qHash(RefillWeek{2026, 5}), qHash(RefillWeek{2026, 5}));
    // Swapping the two numbers must change the hash, so a symmetric mix such as a plain sum or xor
    // of year and week would fail here.
    QVERIFY(qHash(RefillWeek{2026, 5}) != qHash(RefillWeek{5, 2026}));
    // The year decides first: week 53 of 2025 comes before week 1 of 2026 although 53 is larger
    // than 1.
    QVERIFY((RefillWeek{2025, 53}) < (RefillWeek{2026, 1}));
    // Four entries go in and the repeated {2026, 5} collapses, which leaves three; this needs
    // equality and hash to agree.
    const QSet<RefillWeek> weeks{{2026, 5}, {2026, 5}, {2025, 5}, {2026, 6}};
    QCOMPARE(weeks.size(), 3);
    QVERIFY((RefillWeek{2026, 5}) != (RefillWeek{2025, 5}));
}

QTEST_GUILESS_MAIN(TestRefillRecords)
#include "test_refill_records.moc"
