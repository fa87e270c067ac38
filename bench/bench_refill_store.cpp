// The refill store against the same work done bare: ten years of weeks of a
// 40-operator company written in one batch, and one week read back. "Bare" is
// the sqlite3 C API with unchecked reads into the records, the JSON text coming
// either from QJsonDocument or from the store's own writer (SQL layer alone).
// The store adds Qt Sql, ordered JSON and checked decoding.

#include "bench_ratio.h"
#include "domain/json/json_text_writer.h"
#include "domain/refills/refill_summary.h"
#include "domain/refills/refills_database.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {
// One week holds 40 × 5 × 3 = 600 client entries, and ten years make 520 weeks.
constexpr int kOperators = 40;
constexpr int kDays = 5;
constexpr int kClientsPerDay = 3;
constexpr int kItemsPerVisit = 3;
constexpr int kYears = 10;
constexpr int kWeeksPerYear = 52;

// sqlite3_exec runs all these statements from the one string. The primary key is what INSERT OR
// REPLACE matches on and what the single-week SELECT looks up.
const char* const kSchema =
    "CREATE TABLE weekly_summaries (year INTEGER NOT NULL, week_number INTEGER NOT NULL, "
    "data_json TEXT NOT NULL, synced_at TEXT NOT NULL, PRIMARY KEY (year, week_number));"
    "CREATE TABLE sync_metadata (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "PRAGMA user_version = 1;";

// One busy week; every stored week is a copy of it under another number.
DailySummaryResponse templateWeek() {
    DailySummaryResponse week;
    week.weekStartDate = QStringLiteral("2026-03-02");
    // The item loop indexes this list directly, so kItemsPerVisit must not exceed its three names.
    const QStringList items{QStringLiteral("Caf\u00e9 en grains"), QStringLiteral("Sucre"),
                            QStringLiteral("Gobelets 20 cl")};
    for (int o = 0; o < kOperators; ++o) {
        OperatorSummary op{QStringLiteral("op-%1").arg(o), QStringLiteral("Op\u00e9rateur %1").arg(o), {}};
        for (int d = 0; d < kDays; ++d) {
            // Days run from 2026-03-02 to 2026-03-06. The pattern writes a literal 0 before the
            // digit, so it yields valid dates only while d + 2 stays below 10. The client list is
            // optional, and it is given an empty list here so that the append below has something
            // to append to.
            DaySummary day{QStringLiteral("2026-03-0%1").arg(d + 2), d, 5, 4, QList<ClientVisits>{}};
            for (int c = 0; c < kClientsPerDay; ++c) {
                // The quotes in the name must be escaped in JSON and the accented letters take two
                // bytes in UTF-8, so the text is not plain ASCII copying for either writer.
                ClientVisits client{QStringLiteral("client-%1-%2").arg(o).arg(c),
                                    QStringLiteral("Client %1 \"%2\"").arg(o).arg(c),
                                    QStringLiteral("%1 avenue de la R\u00e9publique, Lyon").arg(c + 1),
                                    2,
                                    {}};
                // One visit when c + d is even, two when it is odd. That gives 22 visits per
                // operator, so 880 visits and 2,640 items in a week.
                for (int v = 0; v < 1 + (c + d) % 2; ++v) {
                    // The minute is 10 + c * 10 + v: the second visit to the third client is at
                    // 08:31. It stays below 60 only for up to five clients a day.
                    MachineVisit visit{
                        QStringLiteral("visit-%1-%2-%3-%4").arg(o).arg(d).arg(c).arg(v),
                        QStringLiteral("SN%1%2%3").arg(o).arg(c).arg(v),
                        QStringLiteral("Espresso 2000"),
                        QStringLiteral("Hall d'entr\u00e9e"),
                        QStringLiteral("2026-03-0%1T08:%2:00Z").arg(d + 2).arg(10 + c * 10 + v),
                        {}};
                    // The first item is always 1500; the others are 12.5 on a first visit and 25
                    // on a second.
                    for (int i = 0; i < kItemsPerVisit; ++i)
                        visit.items.append({items[i], i == 0 ? 1500.0 : 12.5 * (v + 1), QStringLiteral("g")});
                    client.visits.append(visit);
                }
                day.clients->append(client);
            }
            op.days.append(day);
        }
        week.operators.append(op);
    }
    return week;
}

QList<DailySummaryResponse> tenYears() {
    const DailySummaryResponse base = templateWeek();
    QList<DailySummaryResponse> weeks;
    for (int y = 0; y < kYears; ++y)
        for (int w = 1; w <= kWeeksPerYear; ++w) {
            // Only the year and week number change, from 2016 week 1 to 2025 week 52. The start
            // date and operators stay those of the template, so every row carries the same amount
            // of work.
            DailySummaryResponse week = base;
            week.year = 2016 + y;
            week.weekNumber = w;
            weeks.append(week);
        }
    return weeks;
}

template <typename T> T wait(QCoro::Task<T> task) {
    // Runs an event loop until the coroutine finishes, which lets the synchronous benchmark loops
    // time the store's asynchronous calls.
    return QCoro::waitFor(std::move(task));
}

// ---- bare: sqlite3 C API ----

void check(int rc, sqlite3* db) {
    // OK comes from opening, preparing and executing, DONE and ROW from stepping. Any other code
    // throws with the connection's latest message, so call this straight after the SQLite call it
    // checks.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3* openBare(const QString& path) {
    // The caller owns the connection and must close it.
    sqlite3* db = nullptr;
    check(
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        db);
    return db;
}

// `streamed`: the JSON text comes from the store's own writer, so only the
// SQL layer differs from the store.
void writeBare(sqlite3* db, const QList<DailySummaryResponse>& weeks, bool streamed) {
    // One timestamp serves the whole batch, so formatting it is not paid for each week.
    const QByteArray syncedAt =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toUtf8();
    // A single transaction means one commit for all 520 rows instead of one per row. IMMEDIATE
    // takes the write lock at the start rather than at the first insert.
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    sqlite3_stmt* insert = nullptr;
    // Prepared once and reused for every week, so the SQL is parsed only once per batch.
    check(sqlite3_prepare_v2(
              db,
              "INSERT OR REPLACE INTO weekly_summaries (year, week_number, data_json, synced_at) "
              "VALUES (?, ?, ?, ?)",
              -1, &insert, nullptr),
          db);
    for (const DailySummaryResponse& week : weeks) {
        QByteArray json;
        if (streamed) {
            JsonTextWriter out;
            week.writeJson(out);
            json = out.take();
        } else {
            json = QJsonDocument(week.toJson()).toJson(QJsonDocument::Compact);
        }
        sqlite3_bind_int(insert, 1, week.year);
        sqlite3_bind_int(insert, 2, week.weekNumber);
        // SQLITE_STATIC makes SQLite keep the pointer without copying. The json buffer must
        // therefore live until the step below is done; it is local to this iteration, and the next
        // one binds a new buffer before stepping again.
        sqlite3_bind_text(insert, 3, json.constData(), static_cast<int>(json.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 4, syncedAt.constData(), static_cast<int>(syncedAt.size()), SQLITE_STATIC);
        check(sqlite3_step(insert), db);
        // A stepped statement must be reset before it can be bound again. Resetting keeps the old
        // bindings, but all four are replaced on the next pass.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
}

// Unchecked reads: what decoding costs without the type checks of fromJson.
DailySummaryResponse decodeBare(const QJsonObject& json) {
    DailySummaryResponse week;
    // A missing key or a value of another type raises no error: numbers become 0, strings and
    // lists become empty.
    week.year = json[QLatin1String("year")].toInt();
    week.weekNumber = json[QLatin1String("week_number")].toInt();
    week.weekStartDate = json[QLatin1String("week_start_date")].toString();
    for (const QJsonValue& o : json[QLatin1String("operators")].toArray()) {
        const QJsonObject oj = o.toObject();
        // The records are filled by position, here and below. Neighbouring fields of the same type
        // would swap silently if the order in a record changed, so keep both in step.
        OperatorSummary op{
            oj[QLatin1String("operator_id")].toString(), oj[QLatin1String("operator_name")].toString(), {}};
        for (const QJsonValue& d : oj[QLatin1String("days")].toArray()) {
            const QJsonObject dj = d.toObject();
            DaySummary day{dj[QLatin1String("date")].toString(), dj[QLatin1String("day_of_week")].toInt(),
                           dj[QLatin1String("planned_machines")].toInt(),
                           dj[QLatin1String("visited_machines")].toInt(), std::nullopt};
            const QJsonValue clients = dj[QLatin1String("clients")];
            // A JSON null leaves the day's client list unset, while an empty array gives a list
            // that is set but empty. A missing key reads as undefined, not null, so it also gives
            // an empty list.
            if (!clients.isNull()) {
                // The optional must hold a list before the loop appends through it.
                day.clients.emplace();
                for (const QJsonValue& c : clients.toArray()) {
                    const QJsonObject cj = c.toObject();
                    ClientVisits client{cj[QLatin1String("client_id")].toString(),
                                        cj[QLatin1String("client_name")].toString(),
                                        cj[QLatin1String("client_address")].toString(),
                                        cj[QLatin1String("total_machines")].toInt(),
                                        {}};
                    for (const QJsonValue& v : cj[QLatin1String("visits")].toArray()) {
                        const QJsonObject vj = v.toObject();
                        MachineVisit visit{vj[QLatin1String("visit_id")].toString(),
                                           vj[QLatin1String("machine_serial")].toString(),
                                           vj[QLatin1String("machine_type_name")].toString(),
                                           vj[QLatin1String("location_description")].toString(),
                                           vj[QLatin1String("visit_time")].toString(),
                                           {}};
                        for (const QJsonValue& i : vj[QLatin1String("items")].toArray()) {
                            const QJsonObject ij = i.toObject();
                            visit.items.append({ij[QLatin1String("item_name")].toString(),
                                                ij[QLatin1String("quantity")].toDouble(),
                                                ij[QLatin1String("unit")].toString()});
                        }
                        client.visits.append(visit);
                    }
                    day.clients->append(client);
                }
            }
            op.days.append(day);
        }
        week.operators.append(op);
    }
    return week;
}

std::optional<DailySummaryResponse> readBare(sqlite3* db, int year, int weekNumber) {
    sqlite3_stmt* select = nullptr;
    // Prepared and finalized on each call, so every read in the benchmark pays for preparing its
    // statement.
    check(sqlite3_prepare_v2(
              db, "SELECT data_json FROM weekly_summaries WHERE year = ? AND week_number = ? LIMIT 1", -1,
              &select, nullptr),
          db);
    sqlite3_bind_int(select, 1, year);
    sqlite3_bind_int(select, 2, weekNumber);
    std::optional<DailySummaryResponse> out;
    // Anything but a row, be it no match or a failed step, returns an empty optional, which the
    // benchmark reports as week not found.
    if (sqlite3_step(select) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        // Asked after the text, so the size is that of the UTF-8 form just returned.
        const int size = sqlite3_column_bytes(select, 0);
        // fromRawData wraps SQLite's own buffer without a copy. That buffer is valid only until
        // the statement is stepped, reset or finalized, so parsing must be done before the
        // finalize below.
        out = decodeBare(QJsonDocument::fromJson(QByteArray::fromRawData(text, size)).object());
    }
    sqlite3_finalize(select);
    return out;
}

const QList<DailySummaryResponse>& weeks() {
    // Built on the first call and kept. The write benchmarks fetch it before their loops, so
    // building the weeks is not timed.
    static const QList<DailySummaryResponse> all = tenYears();
    return all;
}

// ---- benchmarks ----

void BM_WriteTenYears_Store(benchmark::State& state) {
    const QList<DailySummaryResponse>& all = weeks();
    for (auto _ : state) {
        state.PauseTiming();
        // A new directory for each iteration means that every run inserts into an empty database
        // rather than replacing rows of the previous one.
        QTemporaryDir dir;
        RefillsDatabase::setDirectoryForTesting(dir.path());
        wait(RefillsDatabase::instance().getLatestStoredWeek()); // open and create outside the timing
        state.ResumeTiming();
        wait(RefillsDatabase::instance().upsertWeeklySummaries(all));
        state.PauseTiming();
        RefillsDatabase::setDirectoryForTesting({}); // closes the file before the directory goes
        // Pauses and resumes must alternate, and the timer must be running again when the loop
        // goes round.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * all.size());
}

// False goes through QJsonDocument, true through the store's own writer. The two are registered
// below under separate names, and main uses the second as the floor.
void BM_WriteTenYears_Bare(benchmark::State& state, bool streamed) {
    const QList<DailySummaryResponse>& all = weeks();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        sqlite3* db = openBare(dir.filePath(QStringLiteral("bare.db")));
        // The tables are created while the timer is paused, matching the store benchmark, which
        // creates its file outside the timing too.
        check(sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr), db);
        state.ResumeTiming();
        writeBare(db, all, streamed);
        state.PauseTiming();
        // Closed before dir goes out of scope and deletes the file.
        sqlite3_close(db);
        state.ResumeTiming();
    }
    // An item is one week, so the report shows weeks per second.
    state.SetItemsProcessed(state.iterations() * all.size());
}

// Both read from one file holding the ten years, written by the store.
struct ReadFixture {
    QTemporaryDir dir;
    ReadFixture() {
        // The store must point at this directory before the write, and it still does when the
        // constructor ends.
        RefillsDatabase::setDirectoryForTesting(dir.path());
        wait(RefillsDatabase::instance().upsertWeeklySummaries(weeks()));
    }
    // The file that the store itself created, so that the bare read opens the very same rows.
    QString path() const { return dir.filePath(QLatin1String(RefillsDatabase::fileName)); }
};

ReadFixture& readFixture() {
    static ReadFixture fixture;
    return fixture;
}

void BM_ReadOneWeek_Store(benchmark::State& state) {
    // Selected again on each run, because the fixture's constructor does so only once and the
    // write benchmarks leave the store with no test directory. On the first call the fixture is
    // also filled here, before the loop.
    RefillsDatabase::setDirectoryForTesting(readFixture().dir.path());
    for (auto _ : state) {
        // Week 27 of 2021 lies near the middle of the stored range. The bare benchmark reads the
        // same one, so both decode the same row.
        auto week = wait(RefillsDatabase::instance().getWeeklySummary(2021, 27));
        if (!week)
            state.SkipWithError("week not found");
        benchmark::DoNotOptimize(week);
    }
}

void BM_ReadOneWeek_Bare(benchmark::State& state) {
    // Opened once, outside the loop, so only the query and decoding are timed. Asking the fixture
    // for its path fills the file if no other benchmark has done so.
    sqlite3* db = openBare(readFixture().path());
    for (auto _ : state) {
        auto week = readBare(db, 2021, 27);
        if (!week)
            state.SkipWithError("week not found");
        benchmark::DoNotOptimize(week);
    }
    sqlite3_close(db);
}
} // namespace

// Three iterations are fixed because each one writes all 520 weeks.
BENCHMARK(BM_WriteTenYears_Store)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WriteTenYears_Bare, qjsondocument, false)->Unit(benchmark::kMillisecond)->Iterations(3);
// The second argument becomes part of the name, "BM_WriteTenYears_Bare/store_json_text", which
// main uses as a floor; rename both together. The reporter also files each time under the name
// without the iteration suffix, so the lookup matches.
BENCHMARK_CAPTURE(BM_WriteTenYears_Bare, store_json_text, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadOneWeek_Store)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneWeek_Bare)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Waiting on the store's coroutines runs an event loop, which needs an application object.
    QCoreApplication app(argc, argv);
    // Never near the user's own store, whatever a benchmark leaves selected.
    QStandardPaths::setTestModeEnabled(true);
    // Each fresh file logs its creation; keep the report readable.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    benchmark::Initialize(&argc, argv);
    // The qjsondocument variant belongs to no ratio; its time appears only in the ordinary
    // benchmark output.
    RatioReporter reporter({
        {"Refill store, one week read / bare SQLite read", "BM_ReadOneWeek_Store", "BM_ReadOneWeek_Bare"},
        // Like for like: the bare write turns each week to text with the store's own JSON writer.
        {"Refill store, ten years written / bare SQLite write of the same text", "BM_WriteTenYears_Store",
         "BM_WriteTenYears_Bare/store_json_text"},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Deselects the read fixture's directory while the application still exists. The fixture is
    // static, so its directory is deleted only after main returns.
    RefillsDatabase::setDirectoryForTesting({});
    return 0;
}
