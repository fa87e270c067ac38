// The planning assistant. Quality: the heuristic's objective over the exact
// solver's optimum (CBC, proven; against its lower bound when the time ran
// out, which the label then says), on the demo week and on weeks cut from the
// reference server's large data set, each re-planned whole and planned from
// nothing. Speed: one suggestion at 2,000 clients × 40 operators (the large
// data set's first 2,000 clients, the whole week re-planned) against a bare
// pass over the same week (the effective workload count the screen makes on
// every change) and against one 16.7 ms frame (60 frames is the 1 s goal).
//
// The large data set comes from the server scripts/bench starts
// (TAVO_BENCH_API_URL, TAVO_BENCH_API_KEY); the demo from a server of its own.
#include "bench_ratio.h"
#include "bench_support.h"
#include "domain/api/api_service.h"
#include "domain/app/environment.h"
#include "domain/route_planning/assignment_exact.h"
#include "domain/route_planning/assignment_heuristic.h"
#include "domain/route_planning/attribution_suggestion.h"
#include "domain/route_planning/operator_workload.h"
#include "domain/route_planning/previous_planned_week.h"
#include "domain/route_planning/route_planning_controller.h"
#include "domain/route_planning/suggestion_problem.h"
#include "sandbox_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

// The service must stay alive until the task ends, as it is used again after each suspension. The
// controller lives only as long as this coroutine, so its state is copied into the result.
// Failures leave as exceptions, which weekFrom() catches.
QCoro::Task<SuggestionInput> loadWeek(ApiService* api) {
    RoutePlanningController controller(api);
    co_await controller.loadWeekData();
    if (!controller.state())
        throw std::runtime_error("the week did not load");
    SuggestionInput input{*controller.state(), {}, {}, {}};
    // The previous plan is looked up from the week that was actually loaded, not from the clock,
    // so the two always belong together.
    const PreviousPlan previous =
        co_await fetchPreviousPlannedWeek(api, PlanningWeek{input.state.year(), input.state.weekNumber()});
    input.previousWeek = previous.routes;
    co_return input;
}

// Returns nothing, with the reason on stderr, when the week cannot be read. The result is a full
// copy, so the server may be stopped as soon as this returns.
std::optional<SuggestionInput> weekFrom(const QString& url, const QByteArray& key) {
    ApiService api{benchKeyStore()};
    QCoro::waitFor(api.init(Environment({{QStringLiteral("TAVO_PLIN_API_URL"), url}})));
    QCoro::waitFor(api.setApiKey(QString::fromUtf8(key)));
    std::optional<SuggestionInput> out;
    // The lambda is kept in a named variable because a coroutine reads its captures from the
    // lambda object, which must still exist when the task resumes.
    auto task = [&]() -> QCoro::Task<> {
        try {
            out = co_await loadWeek(&api);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "cannot read the week from %s: %s\n", qPrintable(url), e.what());
        }
    };
    QCoro::waitFor(task());
    return out;
}

// Either set may be absent when its server did not start or its week could not be read; users test
// for that before they dereference.
struct DataSets {
    std::optional<SuggestionInput> demo;
    std::optional<SuggestionInput> large;
};

// Loaded on the first call, by whichever benchmark asks first, and kept for the rest of the run.
// Both sets are fetched at once, even if only one is wanted.
DataSets& data() {
    static DataSets sets = [] {
        DataSets d;
        // A value already set is respected. Otherwise it becomes the parent of the executable's
        // directory, and this happens before the first Sandbox is created.
        if (!qEnvironmentVariableIsSet("TAVO_BINARY_DIR"))
            qputenv("TAVO_BINARY_DIR",
                    QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("..").toUtf8());
        {
            // The inner scope ends the demo server before the large one may be started.
            Sandbox demo({QStringLiteral("--seed"), QStringLiteral("demo")});
            if (demo.started())
                d.demo = weekFrom(demo.apiUrl, demo.key);
        }
        // An address in the environment wins; a server of its own with the large seed is started
        // only when there is none.
        const QString url = qEnvironmentVariable("TAVO_BENCH_API_URL");
        if (!url.isEmpty()) {
            d.large = weekFrom(url, qgetenv("TAVO_BENCH_API_KEY"));
        } else {
            Sandbox large({QStringLiteral("--seed"), QStringLiteral("large")});
            if (large.started())
                d.large = weekFrom(large.apiUrl, large.key);
        }
        return d;
    }();
    return sets;
}

// The week restricted to its first `operators` operators and to `clients`
// of the clients those operators served last planned week (server order),
// with their machines and the two weeks' routes cut to match.
SuggestionInput cut(const SuggestionInput& full, int clients, int operators) {
    const PlanningState& s = full.state;
    // mid() returns the whole list when fewer operators exist than were asked for.
    const QList<Operator> ops = s.operators().mid(0, operators);
    QSet<QString> opIds;
    for (const Operator& op : ops)
        opIds.insert(op.employeeId);
    // Only last week's routes of the kept operators count; a route without an operator is ignored.
    QSet<QString> servedBefore;
    for (const RouteModel& r : full.previousWeek)
        if (r.employeeId && opIds.contains(*r.employeeId))
            for (const QString& c : r.clientIds)
                servedBefore.insert(c);
    QList<Client> kept;
    QSet<QString> keptIds;
    for (const Client& c : s.clients()) {
        if (kept.size() >= clients)
            break;
        // Deleted clients and clients without machines are skipped before they count, so a cut to
        // 150 holds 150 clients with something to plan, provided the week has that many.
        if (c.isDeleted() || s.machineSerialsOfClient(c.clientId).isEmpty())
            continue;
        // Applies only when operators are really dropped. With 8 of 40 kept, a client must have
        // been served by one of those 8; with all 40 kept, clients nobody served last week stay in
        // as well.
        if (operators < s.operators().size() && !servedBefore.contains(c.clientId))
            continue;
        kept.append(c);
        keptIds.insert(c.clientId);
    }
    QList<Machine> machines;
    QSet<QString> serials;
    for (const Machine& m : s.machines())
        if (m.clientId && keptIds.contains(*m.clientId)) {
            machines.append(m);
            serials.insert(m.serialNumber);
        }
    // Used for both weeks, so that neither mentions an operator, client or machine outside the
    // cut. A route of a kept operator stays even if its lists end up empty, and the order within
    // the lists is preserved.
    auto cutRoutes = [&](const QList<RouteModel>& routes) {
        QList<RouteModel> out;
        for (RouteModel r : routes) {
            if (!r.employeeId || !opIds.contains(*r.employeeId))
                continue;
            QStringList m;
            // `r` is a copy that shares its lists with the original; as_const keeps the loop from
            // detaching them.
            for (const QString& serial : std::as_const(r.machineIds))
                if (serials.contains(serial))
                    m.append(serial);
            QStringList c;
            for (const QString& id : std::as_const(r.clientIds))
                if (keptIds.contains(id))
                    c.append(id);
            r.machineIds = m;
            r.clientIds = c;
            out.append(r);
        }
        return out;
    };
    // The snapshot is built anew from the cut lists, not edited, because its workloads are counted
    // on construction and have to match the smaller week. Pending changes are left empty.
    SuggestionInput in{PlanningState(s.year(), s.weekNumber(), ops, kept, machines, cutRoutes(s.routes())),
                       {},
                       cutRoutes(full.previousWeek),
                       full.options};
    return in;
}

// The same week with nothing planned yet.
SuggestionInput unplanned(const SuggestionInput& in) {
    SuggestionInput out = in;
    // Only this week's plan is emptied; last week's routes stay in the input. With nothing
    // planned, the scope of unassigned clients covers the whole cut.
    out.state = in.state.copyWith({});
    out.options.scope = SuggestionScope::unassignedClients;
    return out;
}

// Takes its input by value, so changing the scope leaves the caller's week as it was.
SuggestionInput wholeWeek(SuggestionInput in) {
    in.options.scope = SuggestionScope::wholeWeek;
    return in;
}

// Solves one week both ways and reports the two objectives as counters; the time of the loop is of
// no interest. The input is made here, not at registration, so the data is loaded only if a case
// runs.
void quality(benchmark::State& bench, std::function<std::optional<SuggestionInput>()> make) {
    const std::optional<SuggestionInput> input = make();
    if (!input) {
        bench.SkipWithError("no data");
        return;
    }
    const SuggestionProblem problem = buildSuggestionProblem(*input);
    double heuristic = 0;
    std::optional<ExactAssignment> exact;
    for (auto _ : bench) {
        const Assignment fast = solveHeuristically(problem.problem);
        heuristic = objectiveValue(problem.problem, fast);
        // The exact solver is also handed the heuristic's assignment, so the two answers concern
        // the same problem.
        exact = solveExactly(problem.problem, 120, &fast);
    }
    if (!exact) {
        bench.SkipWithError("no exact answer");
        return;
    }
    bench.counters["heuristic"] = heuristic;
    // Without a proof, the lower bound takes the optimum's place. It cannot exceed the true
    // optimum, so the ratio may overstate the heuristic's gap but not hide it: a heuristic value
    // of 110 with a bound of 95 reads 1.16, even if the true optimum is 100 and the real ratio
    // 1.10.
    bench.counters["optimum"] = exact->provenOptimal ? exact->objective : exact->lowerBound;
    bench.counters["proven"] = exact->provenOptimal ? 1 : 0;
    // The sizes of the problem as built, which may differ from the sizes the cut was asked for.
    bench.counters["clients"] = double(problem.problem.items.size());
    bench.counters["operators"] = double(problem.problem.operators.size());
}

// Callers must first check that the large data set is present, as it is dereferenced here without
// a test. The cut is made once and shared, so the suggestion and its floor are measured on the
// same week.
const SuggestionInput& large2000() {
    static const SuggestionInput input = wholeWeek(cut(*data().large, 2000, 40));
    return input;
}

void BM_Suggestion_2000x40(benchmark::State& bench) {
    if (!data().large) {
        bench.SkipWithError("no large data set");
        return;
    }
    // Fetched before the loop, so the one-time cut is not timed.
    const SuggestionInput& input = large2000();
    for (auto _ : bench)
        benchmark::DoNotOptimize(suggestAttribution(input));
}

// The workloads are counted once per snapshot, when it is built: building it
// again is the one pass over the week's machines the assistant is held to.
void BM_Floor_WeekPass_2000x40(benchmark::State& bench) {
    if (!data().large) {
        bench.SkipWithError("no large data set");
        return;
    }
    // Only the week's parts are taken from the shared snapshot; each pass below constructs its own
    // from them, so the counting is done afresh every time.
    const PlanningState& week = large2000().state;
    for (auto _ : bench) {
        const PlanningState again(week.year(), week.weekNumber(), week.operators(), week.clients(),
                                  week.machines(), week.routes());
        benchmark::DoNotOptimize(computeEffectiveWorkloads(again, large2000().pending));
    }
}

void BM_Suggestion_DemoWeek(benchmark::State& bench) {
    if (!data().demo) {
        bench.SkipWithError("no demo data set");
        return;
    }
    // The copy and the change of scope are made once, outside the timed loop.
    const SuggestionInput input = wholeWeek(*data().demo);
    for (auto _ : bench)
        benchmark::DoNotOptimize(suggestAttribution(input));
}

// `name` is both the registered benchmark's name and the prefix by which the report finds its
// counters, so it must be unique. `make` puts off building the week until the case runs.
struct QualityCase {
    const char* name;
    const char* label;
    std::function<std::optional<SuggestionInput>()> make;
};

// Building the list loads no data: the returned functions call data() only when they are invoked.
std::vector<QualityCase> qualityCases() {
    auto demo = [](auto f) {
        return [f]() -> std::optional<SuggestionInput> {
            // The optional is spelled out because a SuggestionInput and nullopt have no common
            // type for the conditional.
            return data().demo ? std::optional<SuggestionInput>(f(*data().demo)) : std::nullopt;
        };
    };
    auto large = [](int clients, int operators, bool whole) {
        // Captures by value, since the returned function is called long after these parameters are
        // gone.
        return [=]() -> std::optional<SuggestionInput> {
            if (!data().large)
                return std::nullopt;
            const SuggestionInput c = cut(*data().large, clients, operators);
            return whole ? wholeWeek(c) : unplanned(c);
        };
    };
    return {
        {"BM_Quality_Demo_WholeWeek", "demo week re-planned whole (60 clients, 6 operators)",
         demo([](const SuggestionInput& in) { return wholeWeek(in); })},
        {"BM_Quality_Demo_FromNothing", "demo week planned from nothing (60 clients, 6 operators)",
         demo([](const SuggestionInput& in) { return unplanned(in); })},
        {"BM_Quality_Large_150x8_WholeWeek", "large cut 150 clients x 8 operators, re-planned whole",
         large(150, 8, true)},
        {"BM_Quality_Large_150x8_FromNothing", "large cut 150 clients x 8 operators, from nothing",
         large(150, 8, false)},
        {"BM_Quality_Large_400x12_WholeWeek", "large cut 400 clients x 12 operators, re-planned whole",
         large(400, 12, true)},
        {"BM_Quality_Large_300x40_FromNothing", "large cut 300 clients x 40 operators, from nothing",
         large(300, 40, false)},
    };
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed before data() is first used, which asks for the application's directory and waits on
    // network replies through the event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::vector<BenchRatio> ratios;
    for (const QualityCase& c : qualityCases()) {
        // One iteration is enough, as the result is an objective and not a time, and the exact
        // solver may run long.
        benchmark::RegisterBenchmark(c.name, quality, c.make)->Iterations(1)->Unit(benchmark::kMillisecond);
        // Reads two counters of the same benchmark, for example
        // BM_Quality_Demo_WholeWeek:heuristic over BM_Quality_Demo_WholeWeek:optimum; quality()
        // must go on setting them under these names.
        ratios.push_back({std::string("Assistant quality: heuristic / optimum, ") + c.label,
                          std::string(c.name) + ":heuristic", std::string(c.name) + ":optimum"});
    }
    // Repeats for at least two seconds, so that a slow suggestion is still averaged over several
    // runs where time allows.
    benchmark::RegisterBenchmark("BM_Suggestion_2000x40", BM_Suggestion_2000x40)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2);
    benchmark::RegisterBenchmark("BM_Floor_WeekPass_2000x40", BM_Floor_WeekPass_2000x40)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_Suggestion_DemoWeek", BM_Suggestion_DemoWeek)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    ratios.push_back({"Assistant: suggestion at 2,000 clients x 40 operators / one pass over the week (snapshot "
                      "and workloads)",
                      "BM_Suggestion_2000x40", "BM_Floor_WeekPass_2000x40"});
    // The same measurement as the row above, held against a fixed time: 60 frames of 16.7 ms are
    // about one second.
    ratios.push_back({"Assistant: suggestion at 2,000 clients x 40 operators / one frame (goal <= 60)",
                      "BM_Suggestion_2000x40", kFrame});
    ratios.push_back({"Assistant: exact suggestion, demo week re-planned whole / one frame",
                      "BM_Suggestion_DemoWeek", kFrame});
    // Built after the last row has been added, as it is given the finished list.
    RatioReporter reporter(ratios);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
