// A searchable drop-down holding the clients of the reference server's large
// data set (about 10,000; 10,000 synthetic names, a third with French
// accents, when the server cannot start, and the labels say so): opening
// its popup, from the call to the list's first paint, and one keystroke in
// its search field, from the key event to the list's next paint, each as
// p95 and mean against one 16.7 ms frame. Keystrokes alternate between
// narrowing ("r" after "ca") and widening (Backspace).
#include "bench_ratio.h"
#include "bench_support.h"
#include "sandbox_process.h"
#include "ui/widgets/searchable_combo_box.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int kEntries = 10000;

// The clients of the large data set, by name as the machine form offers them.
QList<SearchableComboBox::Choice> largeDataSetClients() {
    // The sandbox lives only as long as this function; the ids and names are copied into strings,
    // so the choices outlast it.
    Sandbox sandbox({QStringLiteral("--seed"), QStringLiteral("large")});
    if (!sandbox.started())
        return {};
    const RawReply reply = sandbox.api("GET", QStringLiteral("/admin/clients"));
    QList<SearchableComboBox::Choice> out;
    out.append({QVariant(), QStringLiteral("None")});
    for (const QJsonValue& client : QJsonDocument::fromJson(reply.body).array())
        out.append({client[QLatin1String("client_id")].toString(), client[QLatin1String("name")].toString()});
    // "None" is in the list from the start, so a size above 1 means at least one client arrived. A
    // reply that is not a JSON array reads as an empty one and ends here too, and the empty list
    // returned makes the fixture fall back to synthetic names.
    return out.size() > 1 ? out : QList<SearchableComboBox::Choice>{};
}

QList<SearchableComboBox::Choice> syntheticChoices() {
    static const QStringList trades = {QStringLiteral("Boulangerie"), QStringLiteral("Café"),
                                       QStringLiteral("Hôtel"),       QStringLiteral("Garage"),
                                       QStringLiteral("Crèmerie"),    QStringLiteral("Pharmacie"),
                                       QStringLiteral("Lycée"),       QStringLiteral("Mairie")};
    static const QStringList names = {QStringLiteral("Martin"), QStringLiteral("Lefèvre"),
                                      QStringLiteral("Dubois"), QStringLiteral("Noël"),
                                      QStringLiteral("Roux"),   QStringLiteral("Bérénice")};
    QList<SearchableComboBox::Choice> out;
    out.reserve(kEntries + 1);
    out.append({QVariant(), QStringLiteral("None")});
    // The trade changes with every entry and the name with every eighth, so the pairs repeat after
    // 48 entries; the index at the end keeps each label distinct. Entry 9 takes trade 1 and name
    // 1: "Café Lefèvre 9".
    for (int i = 0; i < kEntries; ++i)
        out.append({QStringLiteral("client-%1").arg(i),
                    QStringLiteral("%1 %2 %3")
                        .arg(trades[i % trades.size()], names[(i / 8) % names.size()])
                        .arg(i)});
    return out;
}

// The window with the filled drop-down, shared by both benchmarks so that the choices are fetched
// and loaded once, outside the timed parts. The box is a child of the window and is deleted with
// it.
struct Fixture {
    QWidget window;
    SearchableComboBox* box = nullptr;
    PaintCounter* paints = nullptr;
    bool synthetic = false;

    Fixture() {
        QList<SearchableComboBox::Choice> choices = largeDataSetClients();
        synthetic = choices.isEmpty();
        if (synthetic)
            choices = syntheticChoices();
        box = new SearchableComboBox(&window);
        box->setAccessibleName(QStringLiteral("Client"));
        // The middle client is the current one: the popup opens scrolled to it.
        box->setChoices(choices, choices.at(choices.size() / 2).value);
        window.resize(600, 400);
        window.show();
        // Lets the events of showing the window run their course first, so that they don't fall
        // into a measurement.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        paints = new PaintCounter(box->popupList()->viewport());
    }

    // Runs `act`, then the events until the list has painted; seconds taken,
    // or a negative value when it never painted.
    template <typename Act> double untilPainted(Act act) {
        // Read before `act` runs, so that a paint made inside the call itself counts as well.
        const int before = paints->paints;
        QElapsedTimer timer;
        timer.start();
        act();
        // Painting normally comes from a later turn of the event loop, so the loop is turned until
        // the count moves. Ten seconds without a paint ends the wait and gives -1.
        while (paints->paints == before && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        return paints->paints == before ? -1 : double(timer.nsecsElapsed()) / 1e9;
    }
};

// Made on first use, destroyed before the application object.
std::unique_ptr<Fixture>& fixtureSlot() {
    // A bare static Fixture would be destroyed after main returns, when the QApplication is gone,
    // and widgets must not outlive it. The pointer lets main reset it in time.
    static std::unique_ptr<Fixture> instance;
    return instance;
}

Fixture& fixture() {
    if (!fixtureSlot())
        fixtureSlot() = std::make_unique<Fixture>();
    return *fixtureSlot();
}

// Takes the samples by value because it sorts them. With 60 samples the index is 60 * 95 / 100 =
// 57, the 58th smallest, so two are slower. Without samples, as when the first iteration fails, no
// p95 counter is set.
void report(benchmark::State& state, std::vector<double> samples) {
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    state.counters["p95"] = samples[std::min(samples.size() - 1, samples.size() * 95 / 100)];
}

void BM_SearchableChoice_Open(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<double> samples;
    for (auto _ : state) {
        const double seconds = f.untilPainted([&] { f.box->showPopup(); });
        if (seconds < 0) {
            state.SkipWithError("the popup never painted");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        // Closing comes after the time is taken, so it is not counted, and each iteration opens a
        // closed popup again.
        f.box->hidePopup();
        QCoreApplication::processEvents();
    }
    report(state, samples);
}

void BM_SearchableChoice_Keystroke(benchmark::State& state) {
    Fixture& f = fixture();
    f.box->showPopup();
    QCoreApplication::processEvents();
    // The starting text is set and its events handled before the first timed key, so the loop
    // measures single keystrokes only.
    f.box->searchField()->setText(QStringLiteral("ca"));
    QCoreApplication::processEvents();
    std::vector<double> samples;
    bool narrow = true;
    for (auto _ : state) {
        const double seconds = f.untilPainted([&] {
            // sendEvent delivers the key before it returns and does not take ownership, so the
            // event can live on the stack. The time therefore includes the field's handling of the
            // key.
            QKeyEvent press(QEvent::KeyPress, narrow ? Qt::Key_R : Qt::Key_Backspace, Qt::NoModifier,
                            narrow ? QStringLiteral("r") : QString());
            QCoreApplication::sendEvent(f.box->searchField(), &press);
        });
        if (seconds < 0) {
            state.SkipWithError("the list never repainted");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds);
        // The text goes "ca", "car", "ca" and so on; without the switch it would grow by an "r"
        // each time.
        narrow = !narrow;
    }
    // The 60 iterations are an even number, so a full run ends on a Backspace and the rows are
    // counted with "ca" in the field.
    state.counters["shown"] = double(f.box->popupList()->model()->rowCount());
    f.box->hidePopup();
    report(state, samples);
}

// Manual time makes the reported mean that of the seconds handed to SetIterationTime, leaving out
// hiding the popup. The fixed count also fixes the number of samples behind the p95.
BENCHMARK(BM_SearchableChoice_Open)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);
BENCHMARK(BM_SearchableChoice_Keystroke)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application object is made, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    quietOffscreenWarnings();
    // A folder set by the caller is kept; otherwise it is the parent of this program's own folder.
    // applicationDirPath needs the application object, and the fixture that starts the sandbox is
    // made only afterwards.
    if (qEnvironmentVariableIsEmpty("TAVO_BINARY_DIR"))
        qputenv("TAVO_BINARY_DIR",
                QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/..")).absolutePath().toUtf8());
    benchmark::Initialize(&argc, argv);
    // Made before the reporter, because the labels must say which data was loaded. The count
    // leaves out the "None" entry.
    const Fixture& f = fixture();
    const std::string data =
        (f.synthetic ? std::string("10,000 synthetic names")
                     : std::to_string(f.box->count() - 1) + " clients of the large data set");
    RatioReporter reporter({
        {"Choice: open the popup, p95 (" + data + ") / one frame", "BM_SearchableChoice_Open:p95", kFrame},
        {"Choice: open the popup, mean (" + data + ") / one frame", "BM_SearchableChoice_Open", kFrame},
        {"Choice: search keystroke to paint, p95 (" + data + ") / one frame",
         "BM_SearchableChoice_Keystroke:p95", kFrame},
        {"Choice: search keystroke to paint, mean (" + data + ") / one frame",
         "BM_SearchableChoice_Keystroke", kFrame},
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Must stay ahead of the return, while `app` still exists.
    fixtureSlot().reset();
    return 0;
}
