// The reference server applies an update over the stored record, as the
// product's server does: a member the body leaves out stays, a member sent
// as null is cleared, a member sent with a value replaces the stored one.
// One row per record kind the server updates.
#include "sandbox_process.h"
#include "test_env.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <memory>

namespace {

QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

// The rows share one server. Each creates a record with POST, changes it with PUT and reads it
// back from the list, so the comparison is made with what the server stored and not with what its
// reply to the PUT claims.
class TestSandboxUpdates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void updateMergesOverTheStoredRecord_data();
    void updateMergesOverTheStoredRecord();

private:
    // The record `id` as the list at `listPath` shows it; empty when absent.
    QJsonObject listed(const QString& listPath, const QString& idKey, const QString& id) const;

    // Records stay on this server from row to row, so a new row needs an id of its own: its POST
    // must answer 201.
    std::unique_ptr<Sandbox> m_server;
};

void TestSandboxUpdates::initTestCase() {
    isolateTestEnvironment("test_sandbox_updates");
    // Starting without demo records means that the ids in the rows can clash only with one another
    // and with the references below.
    m_server = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("none")});
    QVERIFY(m_server->started());
    // What the rows refer to.
    const QList<QPair<QString, QJsonObject>> references{
        {"/admin/zones", {{"zone_id", "zone-a"}, {"name", "A"}}},
        {"/admin/visits", {{"visit_id", "visit-a"}, {"type", "timesPerWeek"}, {"times_per_week", 1},
                           {"selected_days", QJsonArray{0}}}},
        {"/admin/categories", {{"category_id", "cat-a"}, {"category_name", "Drinks"}, {"category_icon", "🥤"}}},
        {"/admin/machine-types", {{"machine_type_id", "mt-a"}, {"name", "Tall"}}},
        {"/admin/clients", {{"client_id", "client-owner"}, {"name", "Owner"}, {"address", "1 Quai"}}},
    };
    // The rows name these ids, as in `zone-a` or `mt-a`, so a failure here stops the run before a
    // row can fail for the wrong reason.
    for (const auto& [path, body] : references)
        QCOMPARE(m_server->api("POST", path, json(body)).status, 201);
}

void TestSandboxUpdates::cleanupTestCase() {
    m_server.reset();
}

// Looks the record up in the list by comparing `idKey` with `id`. The caller must treat an empty
// result as a failure, or a missing record would pass for one whose members were all cleared.
QJsonObject TestSandboxUpdates::listed(const QString& listPath, const QString& idKey, const QString& id) const {
    QJsonArray records = QJsonDocument::fromJson(m_server->api("GET", listPath).body).array();
    // This path is where locations are created and updated. For reading, whatever it returned is
    // dropped and the `locations` array of `client-owner` is searched instead.
    if (listPath == QLatin1String("/admin/clients/client-owner/locations")) {
        // Locations are listed inside their client.
        records = {};
        const QJsonArray clients =
            QJsonDocument::fromJson(m_server->api("GET", QStringLiteral("/admin/clients")).body).array();
        for (const QJsonValue& client : clients)
            if (client.toObject().value("client_id") == "client-owner")
                records = client.toObject().value("locations").toArray();
    }
    for (const QJsonValue& record : records)
        if (record.toObject().value(idKey).toString() == id)
            return record.toObject();
    return {};
}

// A row gives the members to create, the members to send in the update and the members to find
// afterwards. `expected` lists members that the update left out as well, since those are the ones
// a full replacement would lose.
void TestSandboxUpdates::updateMergesOverTheStoredRecord_data() {
    QTest::addColumn<QString>("listPath"); // where the record is created and listed
    QTest::addColumn<QString>("idKey");
    QTest::addColumn<QJsonObject>("create");
    QTest::addColumn<QJsonObject>("update");
    QTest::addColumn<QJsonObject>("expected"); // members after the update; null: absent

    // Covers the three cases in one record: `name` is replaced, `zone_id` and `latitude` are
    // cleared by null, and `address`, `visit_id`, `phone` and `longitude` stay although the update
    // does not mention them.
    QTest::newRow("client: null clears, left out stays")
        << "/admin/clients" << "client_id"
        << QJsonObject{{"client_id", "client-m"}, {"name", "M"}, {"address", "2 Quai"}, {"zone_id", "zone-a"},
                       {"visit_id", "visit-a"}, {"phone", "+230 5"}, {"latitude", -20.0}, {"longitude", 57.0}}
        << QJsonObject{{"name", "M2"}, {"zone_id", QJsonValue::Null}, {"latitude", QJsonValue::Null}}
        << QJsonObject{{"name", "M2"}, {"address", "2 Quai"}, {"zone_id", QJsonValue::Null},
                       {"visit_id", "visit-a"}, {"phone", "+230 5"}, {"latitude", QJsonValue::Null},
                       {"longitude", 57.0}};
    // The owner is part of the path, and `client_id` is not sent again in the update but must
    // still be there afterwards.
    QTest::newRow("location: description alone")
        << "/admin/clients/client-owner/locations" << "location_id"
        << QJsonObject{{"location_id", "site:client-owner:hall"}, {"client_id", "client-owner"},
                       {"description", "Hall"}}
        << QJsonObject{{"description", "HALL"}}
        << QJsonObject{{"client_id", "client-owner"}, {"description", "HALL"}};
    // Clearing the type must not detach the machine from its client: one reference becomes null
    // and the other stays.
    QTest::newRow("machine: null type, client kept")
        << "/admin/machines" << "serial_number"
        << QJsonObject{{"serial_number", "SN-M"}, {"machine_type_id", "mt-a"}, {"client_id", "client-owner"}}
        << QJsonObject{{"machine_type_id", QJsonValue::Null}}
        << QJsonObject{{"machine_type_id", QJsonValue::Null}, {"client_id", "client-owner"}};
    QTest::newRow("item: null category, unit kept")
        << "/admin/items" << "item_id"
        << QJsonObject{{"item_id", "item-m"}, {"name", "Cola"}, {"unit", "can"}, {"conversion_factor", 24.0},
                       {"category_id", "cat-a"}}
        << QJsonObject{{"name", "Cola Zero"}, {"category_id", QJsonValue::Null}}
        << QJsonObject{{"name", "Cola Zero"}, {"unit", "can"}, {"conversion_factor", 24.0},
                       {"category_id", QJsonValue::Null}};
    QTest::newRow("category: icon kept")
        << "/admin/categories" << "category_id"
        << QJsonObject{{"category_id", "cat-m"}, {"category_name", "Snacks"}, {"category_icon", "🍫"}}
        << QJsonObject{{"category_name", "Sweets"}}
        << QJsonObject{{"category_name", "Sweets"}, {"category_icon", "🍫"}};
    // An empty object is a valid update: the PUT must answer 200 and the name must still be there.
    QTest::newRow("zone: empty update changes nothing")
        << "/admin/zones" << "zone_id" << QJsonObject{{"zone_id", "zone-m"}, {"name", "Nord"}} << QJsonObject{}
        << QJsonObject{{"name", "Nord"}};
    // The exception to the merge: `times_per_week` is left out of the update and still ends up
    // cleared. It was 2 for `timesPerWeek`, and the change to `twiceDaily` drops it, while the
    // days 0 and 3 stay as stored.
    QTest::newRow("visit: a new type counts its visits from the days again")
        << "/admin/visits" << "visit_id"
        << QJsonObject{{"visit_id", "visit-m"}, {"type", "timesPerWeek"}, {"times_per_week", 2},
                       {"selected_days", QJsonArray{0, 3}}}
        << QJsonObject{{"type", "twiceDaily"}}
        << QJsonObject{{"type", "twiceDaily"}, {"times_per_week", QJsonValue::Null},
                       {"selected_days", QJsonArray{0, 3}}};
}

void TestSandboxUpdates::updateMergesOverTheStoredRecord() {
    QFETCH(QString, listPath);
    QFETCH(QString, idKey);
    QFETCH(QJsonObject, create);
    QFETCH(QJsonObject, update);
    QFETCH(QJsonObject, expected);
    const QString id = create.value(idKey).toString();
    const RawReply created = m_server->api("POST", listPath, json(create));
    QVERIFY2(created.status == 201, created.body.constData());
    // The id comes from the path; the update bodies do not repeat it.
    const RawReply updated = m_server->api("PUT", listPath + QLatin1Char('/') + id, json(update));
    QVERIFY2(updated.status == 200, updated.body.constData());
    const QJsonObject record = listed(listPath, idKey, id);
    QVERIFY2(!record.isEmpty(), qPrintable(id));
    // Only the members named in `expected` are compared, so the server may list others, such as
    // the id, without failing the row.
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
        // value() gives an undefined value for a member that is not there. A cleared member passes
        // either way, left out of the list or present as null.
        const QJsonValue value = record.value(it.key());
        if (it.value().isNull())
            QVERIFY2(value.isUndefined() || value.isNull(), qPrintable(it.key()));
        else
            QVERIFY2(value == it.value(), qPrintable(it.key() + QStringLiteral(": ") +
                                                     QString::fromUtf8(QJsonDocument(record).toJson())));
    }
}

QTEST_MAIN(TestSandboxUpdates)
#include "test_sandbox_updates.moc"
