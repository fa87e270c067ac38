// Every multi-step write, failed at each of its steps in each way a network
// or a server fails: the write must report the failure, and once the server
// answers again a reload must show exactly what the server holds. A planning
// week must still be sound (a machine in one route at most, one route per
// operator); a client saved from its page must hold exactly the writes
// before the failed one. The server does the work of the failed step in the
// last three faults, so the application cannot assume a failure means
// nothing changed.
//
// Which steps: every step of the route page's save; for the other writes,
// the first and the last request of each kind, and a random sample of the
// rest drawn from a seed printed at the start (TAVO_FAULT_SEED=N repeats a
// run). The clean run of each write checks first that its changes reached
// the server.
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/bin/bin_controller.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/week_rules.h"
#include "domain/status/load_state.h"
#include "fault_proxy.h"
#include "memory_secure_store.h"
#include "run_task.h"
#include "sandbox_process.h"
#include "week_faults.h"
#include "shared/utils/identifiers.h"
#include "test_env.h"
#include "ui/app/pane_page.h"
#include "ui/clients/client_form_screen.h"
#include "ui/clients/client_info_fields.h"
#include "ui/navigation/service_registry.h"
#include "ui/widgets/notices.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <functional>

namespace {

using namespace std::chrono_literals;

// An item of the seeded catalogue, for van stock.
QString g_itemId;

constexpr Fault kFaults[] = {Fault::refused, Fault::serverError, Fault::garbage, Fault::cutShort,
                             Fault::silent};

// What one run of a write left: did it say it failed?
struct Outcome {
    bool reported = false;
    QString detail;
};

// The week as the server holds it, asked without the application.
QList<RouteModel> serverWeek(const Sandbox& sandbox, int year, int week) {
    const RawReply reply =
        sandbox.api("GET", QStringLiteral("/admin/routes/by-week/%1/%2").arg(year).arg(week));
    return ApiService::decodeList<RouteModel>(QJsonDocument::fromJson(reply.body).array());
}

QList<RouteModel> serverWeek(const Sandbox& sandbox, const PlanningState& state) {
    return serverWeek(sandbox, state.year(), state.weekNumber());
}

// Operator -> its route's machines, sorted: a week as its planner sees it.
QMap<QString, QStringList> machinesByOperator(const QList<RouteModel>& routes) {
    QMap<QString, QStringList> out;
    for (const RouteModel& route : routes) {
        QStringList& machines = out[route.employeeId.value_or(QString())];
        machines += route.machineIds;
        machines.sort();
    }
    return out;
}

struct Write {
    const char* name;
    // Runs the write against a freshly seeded server, through the proxy.
    std::function<Outcome(ApiService*, RoutePlanningController&)> run;
    // After a clean run: what of the write the server does not hold ("" when
    // it holds all of it), given the week loaded before the write.
    std::function<QString(const Sandbox&, const PlanningState& before)> reached;
};

PendingChanges movesAcrossOperators(const PlanningState& state) {
    // Three machines: one to another operator, one to nobody, one unassigned
    // machine to the first operator, so the save removes, adds and creates.
    PendingChanges pending;
    const QList<Operator>& operators = state.operators();
    const QSet<QString> assigned = state.assignedMachineIds();
    int moved = 0;
    for (const RouteModel& route : state.routes()) {
        if (route.machineIds.isEmpty() || moved >= 2)
            continue;
        const QString other = operators.last().employeeId == route.employeeId.value_or(QString())
                                  ? operators.first().employeeId
                                  : operators.last().employeeId;
        pending.set(route.machineIds.first(), moved == 0 ? other : QString());
        ++moved;
    }
    for (const Machine& machine : state.machines()) {
        if (!assigned.contains(machine.serialNumber) && !machine.deletedAt) {
            pending.set(machine.serialNumber, operators.first().employeeId);
            break;
        }
    }
    return pending;
}

// The routes the van stock batch fills.
QList<RouteModel> vanStockRoutes(const PlanningState& state) {
    return state.routes().mid(0, 3);
}

Outcome controllerOutcome(const RoutePlanningController& controller, bool threw) {
    return {threw || !controller.errorMessage().isEmpty(), controller.errorMessage()};
}

const QList<Write>& planningWrites() {
    static const QList<Write> writes{
        {"save attributions",
         [](ApiService*, RoutePlanningController& controller) {
             bool threw = false;
             try {
                 runTask(controller.saveAttributions(movesAcrossOperators(*controller.state())));
             } catch (const std::exception&) {
                 threw = true;
             }
             return controllerOutcome(controller, threw);
         },
         [](const Sandbox& sandbox, const PlanningState& before) {
             QStringList missing;
             const QList<RouteModel> held = serverWeek(sandbox, before);
             for (const PendingChanges::Entry& entry : movesAcrossOperators(before).entries()) {
                 QString holder;
                 for (const RouteModel& route : held)
                     if (route.machineIds.contains(entry.serialNumber))
                         holder = route.employeeId.value_or(QString());
                 if (holder != entry.operatorId)
                     missing << entry.serialNumber + QStringLiteral(" with \"") + holder + u'"';
             }
             return missing.join(u',');
         }},
        {"copy previous week",
         [](ApiService*, RoutePlanningController& controller) {
             runTask(controller.copyFromPreviousWeek());
             return controllerOutcome(controller, false);
         },
         [](const Sandbox& sandbox, const PlanningState& before) {
             const PlanningWeek source = previousWeek({before.year(), before.weekNumber()});
             const auto copied = machinesByOperator(serverWeek(sandbox, before));
             const auto original = machinesByOperator(serverWeek(sandbox, source.year, source.weekNumber));
             return copied == original && !original.isEmpty() ? QString()
                                                              : QStringLiteral("the week is not the previous one");
         }},
        {"reset week",
         [](ApiService*, RoutePlanningController& controller) {
             runTask(controller.resetWeek());
             return controllerOutcome(controller, false);
         },
         [](const Sandbox& sandbox, const PlanningState& before) {
             const int left = int(serverWeek(sandbox, before).size());
             return left == 0 ? QString() : QStringLiteral("%1 routes left").arg(left);
         }},
        {"van stock batch",
         [](ApiService*, RoutePlanningController& controller) {
             VanStockBatch batch;
             int quantity = 3;
             for (const RouteModel& route : vanStockRoutes(*controller.state()))
                 batch.append({route.routeId, {VanStockItem{g_itemId, double(quantity++)}}});
             bool threw = false;
             try {
                 runTask(controller.saveVanStockBatch(batch));
             } catch (const std::exception&) {
                 threw = true;
             }
             return controllerOutcome(controller, threw);
         },
         [](const Sandbox& sandbox, const PlanningState& before) {
             QStringList missing;
             const QList<RouteModel> held = serverWeek(sandbox, before);
             int quantity = 3;
             for (const RouteModel& route : vanStockRoutes(before)) {
                 const QString expected = g_itemId + u'=' + QString::number(quantity++);
                 const auto found = std::find_if(held.cbegin(), held.cend(),
                                                 [&](const RouteModel& r) { return r.routeId == route.routeId; });
                 QStringList stock;
                 if (found != held.cend())
                     for (const VanStockItem& item : found->vanStock)
                         stock << item.itemId + u'=' + QString::number(item.loadedQuantity);
                 if (stock != QStringList{expected})
                     missing << route.routeId + u':' + stock.join(u'+');
             }
             return missing.join(u',');
         }},
    };
    return writes;
}

// A request's kind: its verb and path with the identifiers left out.
QByteArray requestKind(const QByteArray& line) {
    QList<QByteArray> segments = line.split('/');
    for (QByteArray& segment : segments) {
        const bool word =
            std::all_of(segment.begin(), segment.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (!word && segment != "by-week" && segment != "van-stock" && !segment.startsWith("GET") &&
            !segment.startsWith("POST") && !segment.startsWith("PUT") && !segment.startsWith("DELETE"))
            segment = "*";
    }
    return segments.join('/');
}

// The run's seed for the sampled steps.
quint32 g_seed = 0;

// The steps at which to fail a write: the first and the last request of each
// kind (a copy makes hundreds of requests, most of them of a few kinds), so
// every kind of step fails once where it starts and once where it ends, and
// `sampled` of the others drawn from the run's seed and `salt` (a write's own
// draw, whatever ran before it).
QList<int> stepsToFail(const QList<QByteArray>& lines, quint32 salt, int sampled = 4) {
    QMap<QByteArray, QPair<int, int>> span;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray kind = requestKind(lines.at(i));
        span[kind] = {span.contains(kind) ? span[kind].first : i + 1, i + 1};
    }
    QSet<int> steps;
    for (const auto& [first, last] : std::as_const(span))
        steps << first << last;
    QList<int> others;
    for (int step = 1; step <= lines.size(); ++step)
        if (!steps.contains(step))
            others.append(step);
    QRandomGenerator draw(g_seed ^ (salt * 2654435761u));
    for (int i = 0; i < sampled && !others.isEmpty(); ++i)
        steps << others.takeAt(int(draw.bounded(int(others.size()))));
    QList<int> sorted(steps.cbegin(), steps.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Whether the failure must reach the user: a garbled answer to a write whose
// answer the application does not read (the status says it was done) is no
// failure at all.
bool mustReport(Fault fault, const QByteArray& line) {
    return fault != Fault::garbage || line.startsWith("GET ") || line == "POST /api/admin/routes";
}

// Routes compared by what a user sees of them, in any order.
QStringList describe(QList<RouteModel> routes) {
    QStringList out;
    for (RouteModel& route : routes) {
        std::sort(route.machineIds.begin(), route.machineIds.end());
        std::sort(route.clientIds.begin(), route.clientIds.end());
        QStringList stock;
        for (const VanStockItem& item : route.vanStock)
            stock << item.itemId + QLatin1Char('=') + QString::number(item.loadedQuantity);
        out << QStringList{route.routeId, route.employeeId.value_or(QString()), route.machineIds.join(u','),
                           route.clientIds.join(u','), stock.join(u',')}
                   .join(u'|');
    }
    out.sort();
    return out;
}

// Creates a client named after its id straight on the server; its status.
int createClient(const Sandbox& sandbox, const QString& id) {
    const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("client_id"), id},
                                                      {QStringLiteral("name"), id},
                                                      {QStringLiteral("address"), QStringLiteral("1 rue")}})
                                .toJson();
    return sandbox.api("POST", QStringLiteral("/admin/clients"), body).status;
}

// A client as the route page's save leaves it: absent, or its address and
// its locations (identifier = description) in identifier order.
QString describeClient(const QList<Client>& clients, const QString& clientId) {
    const auto client = std::find_if(clients.cbegin(), clients.cend(),
                                     [&](const Client& c) { return c.clientId == clientId; });
    if (client == clients.cend())
        return QStringLiteral("absent");
    QStringList locations;
    for (const ClientLocation& location : client->locations)
        if (!location.isDeleted())
            locations << location.locationId + u'=' + location.description;
    locations.sort();
    return client->address + u'|' + locations.join(u',');
}

QString serverClient(const Sandbox& sandbox, const QString& clientId) {
    const RawReply reply = sandbox.api("GET", QStringLiteral("/admin/clients"));
    return describeClient(ApiService::decodeList<Client>(QJsonDocument::fromJson(reply.body).array()),
                          clientId);
}

// Clicks Save in the route page's location dialog opened with `description`.
bool enterLocation(ClientFormScreen& screen, const QString& description, int editingIndex = -1) {
    screen.showLocationDialog(description, editingIndex);
    QTest::mouseClick(screen.locationDialog()->findChild<QPushButton*>(QStringLiteral("locationDialogSave")),
                      Qt::LeftButton);
    return QTest::qWaitFor([&] { return !screen.locationDialog(); }, 5000);
}

int rowIndex(const ClientFormScreen& screen, const QString& description) {
    const QList<LocationItem>& rows = screen.rows();
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).description == description)
            return i;
    return -1;
}

} // namespace

class TestFaultInjection : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void planningWriteFailsAtEveryStep_data();
    void planningWriteFailsAtEveryStep();
    void binActionsFailAtEveryStep();
    void routePageSaveFailsAtEveryStep_data();
    void routePageSaveFailsAtEveryStep();
    void cleanupTestCase();

private:
    // A fresh demo server behind the proxy, and the API client pointed at it.
    std::unique_ptr<Sandbox> freshServer();
    // Arms the proxy. While a fault is armed, a request that never gets its
    // answer gives up soon, so the table is not held up; otherwise requests
    // get all the time a loaded machine needs, so a reload never fails on
    // its own.
    void arm(int step, Fault fault);

    FaultProxy m_proxy;
    std::shared_ptr<MemorySecureStore> m_keys = std::make_shared<MemorySecureStore>();
    ApiService* m_api = nullptr; // registered, for the pages that find it there
};

void TestFaultInjection::initTestCase() {
    isolateTestEnvironment("test_fault_injection");
    bool given = false;
    g_seed = qEnvironmentVariable("TAVO_FAULT_SEED").toUInt(&given);
    if (!given)
        g_seed = QRandomGenerator::global()->generate();
    qInfo().noquote() << "sampled steps drawn from seed" << g_seed << "(TAVO_FAULT_SEED=" + QString::number(g_seed)
                      << "repeats them)";
    m_api = ServiceRegistry::instance().put(new ApiService(memoryStore(m_keys)), true);
    runTask(m_api->init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), m_proxy.apiUrl()}})));
}

void TestFaultInjection::cleanupTestCase() {
    ServiceRegistry::instance().clear();
}

void TestFaultInjection::arm(int step, Fault fault) {
    m_proxy.arm(step, fault);
    m_api->setRequestTimeout(fault == Fault::none ? 15000ms : 2500ms);
}

std::unique_ptr<Sandbox> TestFaultInjection::freshServer() {
    auto sandbox = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    m_proxy.setUpstream(sandbox->apiUrl);
    arm(0, Fault::none);
    runTask(m_api->setApiKey(QString::fromUtf8(sandbox->key)));
    const QJsonArray items =
        QJsonDocument::fromJson(sandbox->api("GET", QStringLiteral("/admin/items")).body).array();
    g_itemId = items.first().toObject().value(QStringLiteral("item_id")).toString();
    return sandbox;
}

void TestFaultInjection::planningWriteFailsAtEveryStep_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < planningWrites().size(); ++i)
        QTest::newRow(planningWrites().at(i).name) << i;
}

void TestFaultInjection::planningWriteFailsAtEveryStep() {
    QFETCH(int, index);
    QStringList failures;
    int cases = 0;
    {
        const Write& write = planningWrites().at(index);
        // A clean run tells which requests the write makes.
        QList<int> steps;
        int requests = 0;
        {
            const auto sandbox = freshServer();
            QVERIFY(sandbox->started());
            RoutePlanningController controller(m_api);
            runTask(controller.loadWeekData());
            QVERIFY2(controller.state() && controller.errorMessage().isEmpty(),
                     qPrintable(controller.errorMessage()));
            arm(0, Fault::none);
            const PlanningState before = *controller.state();
            const Outcome clean = write.run(m_api, controller);
            QVERIFY2(!clean.reported,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(write.name), clean.detail)));
            const QString missing = write.reached(*sandbox, before);
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1, clean run, the server lacks: %2")
                                                       .arg(QLatin1String(write.name), missing)));
            requests = m_proxy.requests();
            QVERIFY2(requests > 1, write.name);
            steps = stepsToFail(m_proxy.requestLines(), quint32(index));
        }
        for (const int step : std::as_const(steps)) {
            for (const Fault fault : kFaults) {
                ++cases;
                const QString where = QStringLiteral("%1, step %2/%3, %4")
                                          .arg(QLatin1String(write.name))
                                          .arg(step)
                                          .arg(requests)
                                          .arg(QLatin1String(faultName(fault)));
                const auto sandbox = freshServer();
                RoutePlanningController controller(m_api);
                runTask(controller.loadWeekData());
                arm(step, fault);
                const Outcome outcome = write.run(m_api, controller);
                const QStringList lines{m_proxy.requestLines().begin(), m_proxy.requestLines().end()};
                if (!outcome.reported && mustReport(fault, m_proxy.requestLines().value(step - 1)))
                    failures << where + QStringLiteral(": failure not reported (") + lines.join(u' ') + u')';
                if (controller.isLoading())
                    failures << where + QStringLiteral(": still loading");

                arm(0, Fault::none);
                runTask(controller.loadWeekData());
                if (!controller.errorMessage().isEmpty() || !controller.state()) {
                    failures << where + QStringLiteral(": reload failed: ") + controller.errorMessage();
                    continue;
                }
                const PlanningState& state = *controller.state();
                const QList<RouteModel> held = serverWeek(*sandbox, state);
                if (describe(state.routes()) != describe(held))
                    failures << where + QStringLiteral(": reloaded week differs from the server's");
                if (const QString unsound = weekFaults(held); !unsound.isEmpty())
                    failures << where + QStringLiteral(": server week unsound: ") + unsound;
            }
        }
    }
    qInfo().noquote() << planningWrites().at(index).name << ":" << cases << "failure cases";
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void TestFaultInjection::binActionsFailAtEveryStep() {
    // One server for every case: each case works on a client of its own, all
    // binned up front and synchronised by every device, so that any of them
    // may be restored or purged.
    const auto sandbox = freshServer();
    QVERIFY(sandbox->started());
    constexpr int kClients = 80;
    for (int i = 0; i < kClients; ++i) {
        const QString id = QStringLiteral("fault-client-%1").arg(i);
        QCOMPARE(createClient(*sandbox, id), 201);
        QCOMPARE(sandbox->api("DELETE", QStringLiteral("/admin/clients/") + id).status, 200);
    }
    QTest::qWait(1100); // synchronised strictly after the deletions
    for (const SyncStatusEntry& device : runTask(m_api->getSyncStatus())) {
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("employeeId"), device.employeeId},
                                      {QStringLiteral("deviceName"), device.deviceName.value_or(QString())}})
                .toJson();
        QCOMPARE(sandbox->api("POST", QStringLiteral("/admin/sync-status"), body).status, 200);
    }

    const auto binnedIds = [&] {
        QStringList ids;
        const RawReply reply = sandbox->api("GET", QStringLiteral("/admin/bin?type=clients"));
        for (const BinItem& item :
             ApiService::decodeList<BinItem>(QJsonDocument::fromJson(reply.body).array()))
            ids << item.id;
        ids.sort();
        return ids;
    };

    QStringList failures;
    int next = 0;
    int cases = 0;
    for (const bool purge : {false, true}) {
        const char* name = purge ? "purge" : "restore";
        BinController controller(m_api);
        QString lastNotice;
        bool lastFailed = false;
        connect(&controller, &BinController::noticeRequested, this, [&](const QString& text, bool failure) {
            lastNotice = text;
            lastFailed = failure;
        });
        const auto act = [&](int step, Fault fault) {
            runTask(controller.loadAll());
            const QList<BinItem> items = controller.records(QStringLiteral("clients"));
            const QString id = QStringLiteral("fault-client-%1").arg(next++);
            const auto item =
                std::find_if(items.begin(), items.end(), [&](const BinItem& i) { return i.id == id; });
            if (item == items.end())
                return QStringLiteral("%1 not in the bin").arg(id);
            lastNotice.clear();
            arm(step, fault);
            runTask(purge ? controller.purgeItem(QStringLiteral("clients"), *item)
                          : controller.restoreItem(QStringLiteral("clients"), *item));
            if (!QTest::qWaitFor([&] { return !controller.loadState()->isLoading(); }, 10000))
                return QStringLiteral("still loading");
            return QString();
        };
        // Clean run: the action and the reload that follows it.
        QCOMPARE(act(0, Fault::none), QString());
        QVERIFY2(!lastFailed, qPrintable(lastNotice));
        const int requests = m_proxy.requests();
        for (const int step : stepsToFail(m_proxy.requestLines(), purge ? 101u : 100u)) {
            for (const Fault fault : kFaults) {
                ++cases;
                const QString where = QStringLiteral("%1, step %2/%3, %4")
                                          .arg(QLatin1String(name))
                                          .arg(step)
                                          .arg(requests)
                                          .arg(QLatin1String(faultName(fault)));
                if (const QString error = act(step, fault); !error.isEmpty()) {
                    failures << where + QStringLiteral(": ") + error;
                    continue;
                }
                // The action itself or the reload after it failed, and says so.
                const bool reported = lastFailed || controller.loadState()->hasFailure();
                if (!reported && mustReport(fault, m_proxy.requestLines().value(step - 1)))
                    failures << where + QStringLiteral(": failure not reported");
                arm(0, Fault::none);
                runTask(controller.loadAll());
                QStringList shown;
                for (const BinItem& item : controller.records(QStringLiteral("clients")))
                    shown << item.id;
                shown.sort();
                if (controller.loadState()->hasFailure())
                    failures << where + QStringLiteral(": reload failed: ") +
                                    controller.loadState()->failureText();
                else if (shown != binnedIds())
                    failures << where + QStringLiteral(": reloaded bin differs from the server's");
            }
        }
        if (next >= kClients)
            QFAIL("not enough binned clients for every case");
    }
    qInfo().noquote() << "bin actions:" << cases << "failure cases";
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void TestFaultInjection::routePageSaveFailsAtEveryStep_data() {
    QTest::addColumn<bool>("editing");
    QTest::newRow("new client") << false;
    QTest::newRow("edit client") << true;
}

// The route page's save: the client, then its locations one by one. A failed
// step must leave the page open with what was typed, say so, and have done
// exactly the writes before it (and the failed one when the server did it);
// saving again then finishes the job.
void TestFaultInjection::routePageSaveFailsAtEveryStep() {
    QFETCH(bool, editing);
    const auto sandbox = freshServer();
    QVERIFY(sandbox->started());
    const QString address = QStringLiteral("9 rue Neuve");
    // Edited clients are seeded with a Hall and an Office; the page changes
    // the address, removes the Hall, renames the Office and adds a Kitchen.
    // New clients get a Hall and an Office.
    const auto seedClient = [&](const QString& id) {
        QCOMPARE(createClient(*sandbox, id), 201);
        for (const QString& description : {QStringLiteral("Hall"), QStringLiteral("Office")}) {
            const QByteArray location =
                QJsonDocument(
                    QJsonObject{{QStringLiteral("location_id"), generateLocationId(description, id)},
                                {QStringLiteral("client_id"), id},
                                {QStringLiteral("description"), description}})
                    .toJson();
            QCOMPARE(
                sandbox->api("POST", QStringLiteral("/admin/clients/%1/locations").arg(id), location).status,
                201);
        }
    };
    // What the server holds after the first k writes, for k = 0 … all.
    const auto statesOf = [&](const QString& id) {
        const auto site = [&](const QString& description) -> QString {
            return generateLocationId(description, id) + u'=' + description;
        };
        const auto state = [&](const QString& where, QStringList sites) -> QString {
            sites.sort();
            return where + u'|' + sites.join(u',');
        };
        if (!editing)
            return QStringList{QStringLiteral("absent"), state(address, {}), state(address, {site("Hall")}),
                               state(address, {site("Hall"), site("Office")})};
        return QStringList{state(QStringLiteral("1 rue"), {site("Hall"), site("Office")}),
                           state(address, {site("Hall"), site("Office")}), state(address, {site("Office")}),
                           state(address, {site("Office 2")}),
                           state(address, {site("Office 2"), site("Kitchen")})};
    };

    QStringList failures;
    int next = 0;
    int cases = 0;
    // One save on a client of its own; returns the failures it shows.
    const auto saveOnce = [&](int step, Fault fault, const QString& where) {
        QStringList found;
        const QString name = QStringLiteral("Fault %1").arg(next++);
        const QString id = generateClientId(name);
        QVariant argument;
        if (editing) {
            seedClient(id);
            const QList<Client> clients = runTask(m_api->getClients());
            const auto client = std::find_if(clients.cbegin(), clients.cend(),
                                             [&](const Client& c) { return c.clientId == id; });
            if (client == clients.cend())
                return QStringList{where + QStringLiteral(": seeded client missing")};
            argument = QVariant::fromValue(*client);
        }
        PanePage page(editing ? QStringLiteral("/clients/edit") : QStringLiteral("/clients/new"), argument);
        page.show();
        auto* screen = qobject_cast<ClientFormScreen*>(page.pane());
        if (!screen || !QTest::qWaitFor([screen] { return !screen->isLoading(); }, 10000))
            return QStringList{where + QStringLiteral(": page did not load")};
        bool entered = true;
        if (editing) {
            screen->removeRow(rowIndex(*screen, QStringLiteral("Hall")));
            entered = enterLocation(*screen, QStringLiteral("Office 2"),
                                    rowIndex(*screen, QStringLiteral("Office"))) &&
                      enterLocation(*screen, QStringLiteral("Kitchen"));
        } else {
            screen->fields()->nameEdit()->setText(name);
            entered = enterLocation(*screen, QStringLiteral("Hall")) &&
                      enterLocation(*screen, QStringLiteral("Office"));
        }
        if (!entered)
            return QStringList{where + QStringLiteral(": location dialog stayed open")};
        screen->fields()->addressEdit()->setPlainText(address);
        const QList<LocationItem> typed = screen->rows();

        Notices::resetRecord();
        arm(step, fault);
        screen->save();
        if (!QTest::qWaitFor([screen] { return !screen->isSaving(); }, 10000))
            return QStringList{where + QStringLiteral(": still saving")};
        const bool reported = Notices::shownCount() > 0 && Notices::lastStyle() == NoticeStyle::error;
        const QStringList states = statesOf(id);
        const int writes = int(states.size()) - 1;
        if (step == 0 && (reported || m_proxy.requests() != writes))
            found << where + QStringLiteral(": clean save made %1 requests, said \"%2\"")
                                 .arg(m_proxy.requests())
                                 .arg(Notices::lastText());
        if (!reported && step > 0 && mustReport(fault, m_proxy.requestLines().value(step - 1)))
            found << where + QStringLiteral(": failure not reported");
        if (reported &&
            (screen->rows() != typed || screen->fields()->addressEdit()->toPlainText() != address ||
             !screen->fields()->primaryButton()->isEnabled()))
            found << where + QStringLiteral(": the page lost what was typed");

        // The server did the failed step itself in the last three faults.
        const bool serverSawIt = fault != Fault::refused && fault != Fault::serverError;
        const int done = !reported ? writes : serverSawIt ? step : step - 1;
        arm(0, Fault::none);
        // A request of the failed save may still be on its way to the server.
        QString held;
        if (!QTest::qWaitFor([&] { return (held = serverClient(*sandbox, id)) == states.at(done); }, 3000))
            found << where + QStringLiteral(": server holds %1, expected %2").arg(held, states.at(done));
        QString reloaded;
        try {
            reloaded = describeClient(runTask(m_api->getClients()), id);
        } catch (const std::exception& error) {
            found << where + QStringLiteral(": reload failed: ") + QString::fromUtf8(error.what());
        }
        if (!reloaded.isEmpty() && reloaded != held)
            found << where + QStringLiteral(": reloaded client differs from the server's");

        // Saving again, the server back, goes on from what the failed save did.
        if (reported) {
            Notices::resetRecord();
            screen->save();
            if (!QTest::qWaitFor([screen] { return !screen->isSaving(); }, 10000))
                return found << where + QStringLiteral(": second save still saving");
            if (Notices::shownCount() == 0 || Notices::lastStyle() == NoticeStyle::error)
                found << where + QStringLiteral(": second save said \"%1\"").arg(Notices::lastText());
            if (const QString after = serverClient(*sandbox, id); after != states.last())
                found << where +
                             QStringLiteral(": second save left %1, expected %2").arg(after, states.last());
        }
        return found;
    };

    failures << saveOnce(0, Fault::none, QStringLiteral("clean"));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    // The clean save made one request per write.
    const int requests = int(statesOf(QString()).size()) - 1;
    for (int step = 1; step <= requests; ++step) {
        for (const Fault fault : kFaults) {
            ++cases;
            failures << saveOnce(step, fault,
                                 QStringLiteral("%1, step %2/%3, %4")
                                     .arg(QLatin1String(QTest::currentDataTag()))
                                     .arg(step)
                                     .arg(requests)
                                     .arg(QLatin1String(faultName(fault))));
        }
    }
    qInfo().noquote() << "route page," << QTest::currentDataTag() << ":" << cases << "failure cases";
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

QTEST_MAIN(TestFaultInjection)
#include "test_fault_injection.moc"
