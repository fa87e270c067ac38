// tavo-plin-sandbox: the product API and the activation server on loopback,
// with demo or benchmark data, so the application runs without outside servers.
#include "activation_server.h"
#include "api_keys.h"
#include "http_server.h"
#include "product_api.h"
#include "seed.h"
#include "store.h"
#include "tiles.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHostAddress>
#include <QSocketNotifier>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The handler writes to end 1 and the notifier watches end 0. They are global because a signal
// handler receives nothing but the signal number.
int signalPipe[2] = {-1, -1};

// A signal can interrupt the program in the middle of an allocation or a store update, so the
// handler calls only write(), which is allowed there. The byte's value carries no meaning; its
// arrival is the message.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop once what is queued for the file is
// written and its replies are sent: a client whose write was under way gets
// its answer, and the process ends as soon as the last batch is committed.
void stopOnSignals(Store& store) {
    // The pair must exist before the handlers are installed. If it cannot be made, the default
    // signal actions stay, and a signal ends the process at once without the flush.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    // The notifier turns the signal into an ordinary event on the main thread, so the flush runs
    // between requests and never inside one. The lambda holds the store by reference, which is why
    // the store has to outlive the event loop.
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [&store] {
        store.flush();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets interrupted system calls resume where the system supports it, so code
    // elsewhere sees fewer calls failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// The fallback is returned unchecked, so a caller may pass one below the minimum to mark an option
// that was not given. Text, an empty value and numbers beyond an int all fail toInt(): with a
// minimum of 1, "0", "abc" and "3000000000" each print the message and end the process with code
// 2.
int intOption(const QCommandLineParser& parser, const QString& name, int fallback, int minimum) {
    if (!parser.isSet(name))
        return fallback;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < minimum) {
        std::fprintf(stderr, "--%s needs an integer of at least %d\n", qPrintable(name), minimum);
        std::exit(2);
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    QElapsedTimer started;
    // Started ahead of the application object, so the time printed at the end includes Qt's own
    // start.
    started.start();
    // Tiles are drawn with fonts, which need a GUI application; no window is shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable has to be set before it.
    // A value the user has already set is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavo-plin-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reference product API and activation server for Tavo Plin."));
    parser.addHelpOption();
    // The defaults given here do not make isSet() true. Without --port, intOption() returns its
    // own 7003 and not the one listed here, so the two must be changed together. Most numeric
    // options carry no default here at all, and the figures in their help texts have to be kept in
    // step with the fallbacks used below.
    parser.addOptions({
        {QStringLiteral("host"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
         QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), QStringLiteral("Product API port, 0 for any free one (default 7003)."),
         QStringLiteral("port"), QStringLiteral("7003")},
        {QStringLiteral("activation-port"),
         QStringLiteral("Activation server port, 0 for any free one (default 7001)."), QStringLiteral("port"),
         QStringLiteral("7001")},
        {QStringLiteral("db"),
         QStringLiteral("SQLite file (default tavo-plin-sandbox.db; :memory: keeps nothing)."),
         QStringLiteral("file"), QStringLiteral("tavo-plin-sandbox.db")},
        {QStringLiteral("seed"), QStringLiteral("Data for an empty database: demo or large."),
         QStringLiteral("set")},
        {QStringLiteral("seed-number"), QStringLiteral("Generator seed of the large set (default 1)."),
         QStringLiteral("n")},
        {QStringLiteral("clients"), QStringLiteral("Large set: clients (default 10000)."),
         QStringLiteral("n")},
        {QStringLiteral("machines"), QStringLiteral("Large set: machines (default 30000)."),
         QStringLiteral("n")},
        {QStringLiteral("operators"), QStringLiteral("Large set: operators (default 40)."),
         QStringLiteral("n")},
        {QStringLiteral("history-weeks"), QStringLiteral("Large set: weeks of refill history (default 104)."),
         QStringLiteral("n")},
        {QStringLiteral("visits-per-day"),
         QStringLiteral("Large set: clients an operator visits a day (default 5)."), QStringLiteral("n")},
        {QStringLiteral("auto-approve"),
         QStringLiteral("Approve pairing codes by themselves after this many seconds."),
         QStringLiteral("seconds")},
        {QStringLiteral("session-seconds"), QStringLiteral("Lifetime of a pairing session (default 600)."),
         QStringLiteral("seconds")},
        {QStringLiteral("pairing-starts-per-minute"),
         QStringLiteral("Pairing sessions one address may start in a minute (default 10)."),
         QStringLiteral("n")},
        {QStringLiteral("max-open-sessions"),
         QStringLiteral("Pairing sessions waiting for approval or claim at once (default 100)."),
         QStringLiteral("n")},
        {QStringLiteral("idle-timeout-seconds"),
         QStringLiteral("Close a connection unused for this long (default 15)."), QStringLiteral("seconds")},
        {QStringLiteral("request-timeout-seconds"),
         QStringLiteral(
             "Close a connection whose request is not whole this long after it began (default 10)."),
         QStringLiteral("seconds")},
        {QStringLiteral("employee-name"), QStringLiteral("Employee given to devices approved automatically."),
         QStringLiteral("name")},
        {QStringLiteral("busy-timeout-ms"),
         QStringLiteral("How long a write waits for another process's lock on the file (default 5000)."),
         QStringLiteral("ms")},
        {QStringLiteral("max-waiting-writes"),
         QStringLiteral("Writes that may wait for the file before more are refused with 503 (default 512)."),
         QStringLiteral("n")},
        {QStringLiteral("api-key"),
         QStringLiteral("Also accept this API key (tests, benchmarks); TAVO_SANDBOX_API_KEY works too."),
         QStringLiteral("key")},
    });
    // Handles --help and unknown options by itself and ends the process for them, so the code
    // below sees only options that parsed.
    parser.process(app);

    // QHostAddress reads literal addresses and resolves no names, so "localhost" gives a null
    // address and is refused.
    const QHostAddress host(parser.value(QStringLiteral("host")));
    if (host.isNull()) {
        std::fprintf(stderr, "--host needs an IP address\n");
        return 2;
    }

    SeedOptions seed;
    seed.kind = parser.value(QStringLiteral("seed"));
    // "none" is accepted as another way of leaving the option out: both reach seedIfEmpty() as an
    // empty kind.
    if (seed.kind == QLatin1String("none"))
        seed.kind.clear();
    if (!seed.kind.isEmpty() && seed.kind != QLatin1String("demo") && seed.kind != QLatin1String("large")) {
        std::fprintf(stderr, "--seed takes demo or large\n");
        return 2;
    }
    seed.number = quint64(intOption(parser, QStringLiteral("seed-number"), 1, 0));
    // The values already in the struct serve as fallbacks, so an option left out changes nothing.
    // Machines may be 0, while clients, operators, weeks and visits need at least 1.
    seed.clients = intOption(parser, QStringLiteral("clients"), seed.clients, 1);
    seed.machines = intOption(parser, QStringLiteral("machines"), seed.machines, 0);
    seed.operators = intOption(parser, QStringLiteral("operators"), seed.operators, 1);
    seed.historyWeeks = intOption(parser, QStringLiteral("history-weeks"), seed.historyWeeks, 1);
    seed.visitsPerDay = intOption(parser, QStringLiteral("visits-per-day"), seed.visitsPerDay, 1);

    ActivationServer::Options activation;
    // The fallback of -1 lies below the minimum of 0, so it cannot be typed in. That keeps "not
    // given" apart from 0 seconds.
    activation.autoApproveSeconds = intOption(parser, QStringLiteral("auto-approve"), -1, 0);
    activation.sessionSeconds =
        intOption(parser, QStringLiteral("session-seconds"), activation.sessionSeconds, 1);
    activation.startsPerPeerPerMinute =
        intOption(parser, QStringLiteral("pairing-starts-per-minute"), activation.startsPerPeerPerMinute, 1);
    activation.maxOpenSessions =
        intOption(parser, QStringLiteral("max-open-sessions"), activation.maxOpenSessions, 1);
    if (parser.isSet(QStringLiteral("employee-name")))
        activation.employeeName = parser.value(QStringLiteral("employee-name"));

    // The options are in seconds and the fields in milliseconds, so the default is divided by 1000
    // to serve as fallback and multiplied back afterwards. The cap applies before that
    // multiplication: 86400 gives 86,400,000, while an uncapped 3,000,000 seconds would give
    // 3,000,000,000, more than an int's 2,147,483,647.
    ConnectionLimits limits;
    // A day at most, which keeps the milliseconds within an int.
    limits.idleTimeoutMs =
        std::min(intOption(parser, QStringLiteral("idle-timeout-seconds"), limits.idleTimeoutMs / 1000, 1),
                 86400) *
        1000;
    limits.requestTimeoutMs = std::min(intOption(parser, QStringLiteral("request-timeout-seconds"),
                                                 limits.requestTimeoutMs / 1000, 1),
                                       86400) *
                              1000;

    try {
        // The order of declarations from here on matters. The API objects and the servers' lambdas
        // hold references to what is declared above them, and destruction runs in reverse, so the
        // servers go first and the store last. The event loop runs inside this block for the same
        // reason.
        Store store(
            parser.value(QStringLiteral("db")), intOption(parser, QStringLiteral("busy-timeout-ms"), 5000, 0),
            intOption(parser, QStringLiteral("max-waiting-writes"), int(Store::kDefaultMaxUnstored), 1));
        seedIfEmpty(store, seed);
        // Read after seeding, so an identifier stored by the seed already counts on this run.
        // Without one, the default in the options stays.
        const QString company = store.meta(QStringLiteral("company_id"));
        if (!company.isEmpty())
            activation.companyId = company;

        ApiKeys keys(store);
        // values() returns each occurrence, so --api-key may be repeated, and a key from the
        // environment is added to those instead of replacing them.
        QStringList fixedKeys = parser.values(QStringLiteral("api-key"));
        if (!qEnvironmentVariableIsEmpty("TAVO_SANDBOX_API_KEY"))
            fixedKeys.append(qEnvironmentVariable("TAVO_SANDBOX_API_KEY"));
        {
            // The keys are entered in one transaction, and the braces end it before the servers
            // start. An exception from allow() skips the commit and goes to the catch below.
            Transaction transaction(store);
            for (const QString& key : fixedKeys)
                keys.allow(key.toUtf8(), QStringLiteral("Sandbox operator"));
            transaction.commit();
        }

        TileRenderer tiles;
        ProductApi api(store, keys, tiles);
        ActivationServer pairing(store, keys, activation);
        // Both servers share this gate, so a reply of either waits on the same store, whichever
        // server took the write.
        const HttpServer::Gate whenStored = [&store](std::function<void(bool)> done) {
            store.whenStored(std::move(done));
        };
        HttpServer apiServer([&api](const Request& request) { return api.handle(request); }, whenStored,
                             limits);
        HttpServer pairingServer([&pairing](const Request& request) { return pairing.handle(request); },
                                 whenStored, limits);

        const quint16 apiPort =
            apiServer.start(host, quint16(intOption(parser, QStringLiteral("port"), 7003, 0)));
        const quint16 pairingPort =
            pairingServer.start(host, quint16(intOption(parser, QStringLiteral("activation-port"), 7001, 0)));
        // start() returns 0 only on failure, even when port 0 was asked for, since it reports the
        // port really bound. One failure stops the whole program, also when the other server is
        // already listening.
        if (!apiPort || !pairingPort) {
            std::fprintf(stderr, "cannot listen on %s (port in use?)\n", qPrintable(host.toString()));
            return 1;
        }
        // Possible only now, because a requested port of 0 gets its real number in start(). It is
        // still early enough: connections are served by the event loop, which has not begun.
        pairing.setPort(pairingPort);
        // An IPv6 address needs brackets in a URL, or its colons would run into the one before the
        // port: "::1" is shown as "[::1]".
        const QString shownHost = host.protocol() == QAbstractSocket::IPv6Protocol
                                      ? QLatin1Char('[') + host.toString() + QLatin1Char(']')
                                      : host.toString();
        std::printf("product API: http://%s:%u/api\n", qPrintable(shownHost), apiPort);
        std::printf("activation server: http://%s:%u\n", qPrintable(shownHost), pairingPort);
        std::printf("admin page: http://%s:%u/admin\n", qPrintable(shownHost), pairingPort);
        // Processor time covers all threads of the process, so it can exceed the elapsed time. A
        // reading of 1 s and 250,000,000 ns is printed as 1250 ms.
        timespec cpu{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        std::printf("ready in %lld ms (%lld ms of processor time)\n",
                    static_cast<long long>(started.elapsed()),
                    static_cast<long long>(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000);
        // Output to a pipe or file is buffered, so without the flush a script waiting for these
        // lines would not see them while the server runs.
        std::fflush(stdout);
        // Installed once start-up is over; until then a signal has its default effect and ends the
        // process, even in the middle of seeding.
        stopOnSignals(store);
        const int code = app.exec();
        std::printf("stopped\n");
        std::fflush(stdout);
        return code;
    } catch (const std::exception& error) {
        // Reached after the objects of the try block have been destroyed. Exit code 1 stands for a
        // failure while starting or running, 2 for a bad option.
        std::fprintf(stderr, "tavo-plin-sandbox: %s\n", error.what());
        return 1;
    }
}
