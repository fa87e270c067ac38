// The whole application driven for a while against a running reference
// server, as an office user would: every pane in turn, searches, planning
// weeks back and forth, assignments saved and taken back. It samples the
// resident memory and the open files and sockets after the first minute and
// at the end, and counts every warning the application logs. Each round
// checks that its work happened: every pane loaded, the searches filtered
// the lists, the assignment reached the server.
//
// Usage (scripts/soak starts the server with the large data set):
//   TAVO_BENCH_API_URL=... TAVO_BENCH_API_KEY=... soak_app [SECONDS]
// Exit status 0 when memory stayed within 10 % of its first-minute level,
// no file or socket was left open, nothing was logged as a warning, every
// round did its work, and at least two rounds ran after the first minute
// (a shorter run measures nothing).
#include "app_start.h"
#include "bench_support.h"
#include "domain/dashboard/dashboard_shell.h"
#include "domain/l10n/translations.h"
#include "pane_loaded.h"
#include "shared/utils/secure_store.h"
#include "ui/app/start_sequence.h"
#include "ui/app/tavo_plin_app.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/service_registry.h"
#include "ui/route_planning/attribution_table.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMutex>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QToolButton>
#include <cstdio>
#include <malloc.h>
#include <optional>

namespace {

struct Sample {
    qint64 residentKb = 0;
    int files = 0;
    int sockets = 0;
};

// Freed heap pages go back to the system first, so the figure follows the
// memory in use rather than what the allocator happens to keep cached.
Sample sample() {
    malloc_trim(0);
    Sample s;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                s.residentKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        (target.contains(QLatin1String("socket:")) ? s.sockets : s.files) += 1;
    }
    return s;
}

QMutex g_logLock;
QStringList g_warnings;

void recordMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // The offscreen platform has no window manager to pass size hints to.
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg) {
        QMutexLocker lock(&g_logLock);
        g_warnings.append(message);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// What a round failed to do, with its round number.
QStringList g_missed;
int g_round = 0;

void missed(const QString& what) {
    g_missed.append(QStringLiteral("round %1: %2").arg(g_round).arg(what));
}

// Lets the event loop run for `ms`, so replies arrive and screens paint.
// qWait also runs the deferred deletions a bare processEvents() outside
// exec() would hold back forever, which would pass for a leak.
void settle(int ms) {
    QTest::qWait(ms);
}

template <typename T> T* find(QWidget& window, const QString& name) {
    for (T* candidate : window.findChildren<T*>(name))
        if (candidate->isVisible())
            return candidate;
    return nullptr;
}

void click(QWidget& window, const QString& name) {
    if (auto* button = find<QAbstractButton>(window, name))
        button->click();
}

void openPane(QWidget& window, Pane pane, int ms = 1200) {
    click(window, QStringLiteral("sidebarItem_%1").arg(paneIndex(pane)));
    settle(ms);
    if (!QTest::qWaitFor([&window] { return paneLoaded(window); }, 20000))
        missed(QStringLiteral("pane %1 did not load").arg(paneIndex(pane)));
}

// Rows of the visible list inside the named pane; -1 when there is none.
int listRows(QWidget& window, const QString& paneName) {
    for (QWidget* pane : window.findChildren<QWidget*>(paneName))
        if (pane->isVisible())
            for (QListView* list : pane->findChildren<QListView*>())
                if (list->isVisible() && list->model())
                    return list->model()->rowCount();
    return -1;
}

// Every route of every week as the server holds it: the save's witness.
QByteArray serverRoutes(const QString& apiUrl, const QString& apiKey) {
    return LargeDataServer{apiUrl, apiKey}.get(QStringLiteral("/admin/routes"));
}

// Each text typed in the search narrows the pane's list; clearing it gives
// every row back.
void search(QWidget& window, const QString& paneName, const QString& name, const QStringList& texts) {
    const int all = listRows(window, paneName);
    for (const QString& text : texts) {
        if (auto* field = find<QLineEdit>(window, name)) {
            field->clear();
            QTest::keyClicks(field, text);
        } else {
            missed(QStringLiteral("no search field %1").arg(name));
        }
        settle(300);
        if (!QTest::qWaitFor([&] { return listRows(window, paneName) < all; }, 5000))
            missed(QStringLiteral("searching \"%1\" left %2 of %3 rows")
                       .arg(text)
                       .arg(listRows(window, paneName))
                       .arg(all));
    }
    if (auto* field = find<QLineEdit>(window, name))
        field->clear();
    settle(300);
    if (!QTest::qWaitFor([&] { return listRows(window, paneName) == all; }, 5000))
        missed(QStringLiteral("clearing %1 did not give every row back").arg(name));
}

// Planning: a few weeks back and forth, then on the current week the first
// client's machines sent to the first operator and saved, then taken back
// and saved again, so the data ends as it started.
void plan(QWidget& window, const QString& apiUrl, const QString& apiKey) {
    openPane(window, Pane::planning, 2000);
    for (const char* name :
         {"previousWeekButton", "previousWeekButton", "nextWeekButton", "nextWeekButton"}) {
        click(window, QLatin1String(name));
        settle(1500);
    }
    // A planned week offers "View attribution", a week still to plan "Attribution".
    click(window, find<QAbstractButton>(window, QStringLiteral("viewAttributionButton"))
                      ? QStringLiteral("viewAttributionButton")
                      : QStringLiteral("attributionButton"));
    settle(2500);
    for (const char* mode : {"viewMap", "viewSplit", "viewTable"}) {
        click(window, QLatin1String(mode));
        settle(800);
    }
    auto* table = window.findChild<AttributionTable*>();
    if (table && table->isVisible() && table->view()->model() && table->view()->model()->rowCount() > 0) {
        QAbstractItemView* view = table->view();
        // The first client with machines to send (a binned one shows none).
        int row = 0;
        while (row + 1 < view->model()->rowCount() && view->model()->index(row, 1).data().toInt() <= 0)
            ++row;
        int saves = 0;
        for (const Qt::Key key : {Qt::Key_1, Qt::Key_0}) {
            const QByteArray before = serverRoutes(apiUrl, apiKey);
            view->setFocus();
            view->setCurrentIndex(view->model()->index(row, 2));
            QTest::keyClick(view, key);
            settle(200);
            // The machines may already be where the key sends them: nothing to save.
            if (!find<QAbstractButton>(window, QStringLiteral("saveButton")))
                continue;
            ++saves;
            click(window, QStringLiteral("saveButton"));
            settle(2500);
            if (!QTest::qWaitFor([&] { return !find<QAbstractButton>(window, QStringLiteral("saveButton")); },
                                 20000))
                missed(QStringLiteral("the save never ended"));
            const QByteArray after = serverRoutes(apiUrl, apiKey);
            if (after.isEmpty() || after == before)
                missed(
                    QStringLiteral("the save of key %1 changed nothing on the server").arg(key - Qt::Key_0));
        }
        if (saves == 0)
            missed(QStringLiteral("neither key made a change to save"));
    } else {
        missed(QStringLiteral("the attribution table has no rows (%1)")
                   .arg(!table                ? QStringLiteral("no table")
                        : !table->isVisible() ? QStringLiteral("not shown")
                                              : QStringLiteral("empty")));
    }
    click(window, QStringLiteral("backButton"));
    settle(800);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TavoPlinSoak"));
    QCoreApplication::setApplicationName(QStringLiteral("soak_app"));
    QStandardPaths::setTestModeEnabled(true);
    installTranslations(QLocale(QStringLiteral("en")));
    qInstallMessageHandler(recordMessage);

    const int seconds = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 600;
    const QString apiUrl = qEnvironmentVariable("TAVO_BENCH_API_URL");
    const QString apiKey = qEnvironmentVariable("TAVO_BENCH_API_KEY");
    if (apiUrl.isEmpty() || apiKey.isEmpty()) {
        std::fprintf(stderr, "TAVO_BENCH_API_URL and TAVO_BENCH_API_KEY name the server to drive\n");
        return 2;
    }

    std::unique_ptr<TavoPlinApp> window =
        startPairedApplication(apiUrl, apiKey, SecureStore(QStringLiteral("tavo_plin_soak")));
    if (!window)
        return 2;
    window->resize(1280, 800);
    window->show();
    settle(5000);

    QElapsedTimer clock;
    clock.start();
    std::optional<Sample> firstMinute;
    int rounds = 0;
    const QList<Pane> panes = {Pane::home,     Pane::machines,
                              Pane::refills,  Pane::categories,
                              Pane::items,    Pane::machineTypes,
                              Pane::zones,    Pane::visitFrequencies,
                              Pane::vanStock, Pane::bin};
    int roundsAfterFirstMinute = 0;
    while (clock.elapsed() < qint64(seconds) * 1000) {
        g_round = rounds + 1;
        openPane(*window, Pane::clients, 2500);
        search(*window, QStringLiteral("clientsPane"), QStringLiteral("clientSearch"),
               {QStringLiteral("Client 12"), QStringLiteral("zz")});
        openPane(*window, Pane::machines, 2500);
        search(*window, QStringLiteral("machinesListContent"), QStringLiteral("machineSearch"),
               {QStringLiteral("SN-1"), QStringLiteral("none")});
        for (Pane pane : panes)
            openPane(*window, pane);
        plan(*window, apiUrl, apiKey);
        ++rounds;
        if (firstMinute)
            ++roundsAfterFirstMinute;
        else if (clock.elapsed() >= 60000)
            firstMinute = sample();
        std::fprintf(stderr, "round %d at %llds: %lld kB\n", rounds, clock.elapsed() / 1000,
                     sample().residentKb);
    }
    const Sample end = sample();
    const Sample start = firstMinute.value_or(end);
    window.reset();
    ServiceRegistry::instance().clear();

    const double growth =
        start.residentKb > 0 ? double(end.residentKb - start.residentKb) / start.residentKb : 0.0;
    QTextStream out(stdout);
    out << "soak\tseconds\t" << clock.elapsed() / 1000 << "\trounds\t" << rounds << "\n"
        << "soak\tresident kB after the first minute\t" << start.residentKb << "\n"
        << "soak\tresident kB at the end\t" << end.residentKb << "\t"
        << QString::number(growth * 100.0, 'f', 1) << " %\n"
        << "soak\topen files\t" << start.files << " -> " << end.files << "\n"
        << "soak\topen sockets\t" << start.sockets << " -> " << end.sockets << "\n"
        << "soak\twarnings logged\t" << g_warnings.size() << "\n"
        << "soak\trounds after the first minute\t" << roundsAfterFirstMinute << "\n"
        << "soak\twork a round missed\t" << g_missed.size() << "\n";
    for (const QString& warning : std::as_const(g_warnings).mid(0, 20))
        out << "  warning: " << warning << "\n";
    for (const QString& miss : std::as_const(g_missed).mid(0, 20))
        out << "  missed: " << miss << "\n";
    if (roundsAfterFirstMinute < 2)
        out << "  too short: memory is compared from the first minute over at least two rounds\n";
    out.flush();
    const bool passed = growth <= 0.10 && end.files <= start.files && end.sockets <= start.sockets &&
                        g_warnings.isEmpty() && g_missed.isEmpty() && roundsAfterFirstMinute >= 2;
    return passed ? 0 : 1;
}
