// What the reference server refuses to let one client cost it or the data:
// pairing starts, keys taken back, connections that never finish a request,
// texts that are too long or not text, bodies above the limit, tile floods.
#include "run_task.h"
#include "sandbox_process.h"
#include "test_env.h"
#include "wire_exchange.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>
#include <memory>

namespace {

// Joined to the activation address, not to the API address, and sent without a key. It ends in a
// slash, so callers append `start` or a session id followed by `/status` or `/claim`.
const QString kPairing = QStringLiteral("/api/v1/pairing/sessions/");

// Compact form puts no spaces or line breaks in the bytes, which textsAreBoundedAndValid relies on
// when it compares a list it has parsed and written again.
QByteArray json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Gives the whole reply and not just the status, since callers read `session_id`, `claim_token`
// and `pairing_code` from its body. The status is left for the caller to check.
RawReply startPairing(const Sandbox& sandbox) {
    return runTask(rawRequest(sandbox.activationUrl + kPairing + QStringLiteral("start"), "POST",
                              R"({"app_slug":"tavo-plin"})", {}));
}

// Asks about a session without a key. The session id in the path is all that names it, and 404 is
// the answer the tests wait for once the session has been removed.
int sessionStatus(const Sandbox& sandbox, const QString& sessionId) {
    return runTask(rawRequest(sandbox.activationUrl + kPairing + sessionId + QStringLiteral("/status"), "GET",
                              {}, {}))
        .status;
}

// Start and claim on a server that approves at once; the device's key.
QByteArray pairDevice(const Sandbox& sandbox) {
    // The claim needs two values from the same start reply: `session_id` goes into the path and
    // `claim_token` into the body. Nothing approves the session in between, so this works only
    // against a server started with `--auto-approve 0`.
    const QJsonObject start = startPairing(sandbox).json();
    const RawReply claim = runTask(rawRequest(
        sandbox.activationUrl + kPairing + start.value(QStringLiteral("session_id")).toString() +
            QStringLiteral("/claim"),
        "POST", json({{QStringLiteral("claim_token"), start.value(QStringLiteral("claim_token"))}}), {}));
    // No status is checked on the way. A reply without `api_key` gives an empty array, because a
    // missing JSON member reads as an empty string, so the caller has to test for that before
    // using the key.
    return claim.json().value(QStringLiteral("api_key")).toString().toUtf8();
}

// A plain read serves as the probe for a key: 200 while the key is accepted, 401 once it is
// refused. It changes nothing, so it can be repeated between the steps of a test.
int apiStatus(const Sandbox& sandbox, const QByteArray& key) {
    return runTask(rawRequest(sandbox.apiUrl + QStringLiteral("/admin/zones"), "GET", {}, "Bearer " + key))
        .status;
}

// The page is served at the activation address and is fetched without a key. Tests search its HTML
// as text, so they depend on the exact wording and attributes in it.
QString adminPage(const Sandbox& sandbox) {
    return QString::fromUtf8(
        runTask(rawRequest(sandbox.activationUrl + QStringLiteral("/admin"), "GET", {}, {})).body);
}

// Posts the admin page's form at `action`, with the page's token; 200 is the
// admin page again, as the client follows the server's 303.
int postAdminForm(const Sandbox& sandbox, const QString& action) {
    // The page is fetched anew for each post, so the token is the one the server handed out last.
    // The pattern expects `name=token` without quotes and the value in double quotes; with other
    // markup the capture is empty and the form goes out with an empty token.
    const QString token = QRegularExpression(QStringLiteral("name=token value=\"([^\"]+)\""))
                              .match(adminPage(sandbox))
                              .captured(1);
    // The token is percent-encoded because a form body gives some characters a meaning: a `+`
    // would be read as a space, so `a+b` has to travel as `a%2Bb`.
    return runTask(rawRequest(sandbox.activationUrl + action, "POST",
                              "token=" + QUrl::toPercentEncoding(token), {},
                              "application/x-www-form-urlencoded"))
        .status;
}

// Collects the revoke paths in the order the page shows them, since the caller picks a device by
// its position. The group captures the path without the attribute around it, ready for
// postAdminForm to append to the activation address.
QStringList revokeActions(const QString& page) {
    QStringList out;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("action=\"(/admin/keys/[^\"]+/revoke)\"")).globalMatch(page);
    while (it.hasNext())
        out.append(it.next().captured(1));
    return out;
}

} // namespace

// The tests of texts, large bodies and tiles share the demo server in `m_demo`. The tests that
// need special limits, short time-outs or a restart start a Sandbox of their own, so their flags
// cannot disturb the others.
class TestSandboxLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_demo.reset(); }
    void endedPairingSessionsAreRemoved();
    void pairingStartsAreLimited_data();
    void pairingStartsAreLimited();
    void aRevokedKeyIsRefusedFromItsNextRequest();
    void unfinishedOrIdleConnectionsAreClosed_data();
    void unfinishedOrIdleConnectionsAreClosed();
    void textsAreBoundedAndValid_data();
    void textsAreBoundedAndValid();
    void aBodyAboveTheLimitSentWholeIsAnswered413_data();
    void aBodyAboveTheLimitSentWholeIsAnswered413();
    void tilesAreDrawnOffTheApiThread();

private:
    // Records that a test creates here stay for the tests after it. The rows that expect a refusal
    // use the id `zone-q` and the rows that expect success use other ids, because the 413 test
    // later asserts that no `zone-q` is listed.
    std::unique_ptr<Sandbox> m_demo;
};

void TestSandboxLimits::initTestCase() {
    isolateTestEnvironment("test_sandbox_limits");
    m_demo = std::make_unique<Sandbox>(QStringList{QStringLiteral("--seed"), QStringLiteral("demo")});
    // When initTestCase fails, QtTest skips the test functions, so those that use `m_demo` do not
    // check again that it runs.
    QVERIFY(m_demo->started());
}

void TestSandboxLimits::endedPairingSessionsAreRemoved() {
    // Declared before both servers, so it is destroyed after them and the database file outlives
    // the processes that use it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pairing.db"));
    QString sessionId;
    {
        // A lifetime of one second keeps the wait below short. The inner scope ends this server
        // before the second one opens the same file.
        Sandbox sandbox({QStringLiteral("--session-seconds"), QStringLiteral("1")}, file);
        QVERIFY(sandbox.started());
        const RawReply start = startPairing(sandbox);
        QCOMPARE(start.status, 201);
        sessionId = start.json().value(QStringLiteral("session_id")).toString();
        const QString code = start.json().value(QStringLiteral("pairing_code")).toString();
        // The code has to be on the page first, or its absence further down would prove nothing.
        QVERIFY(adminPage(sandbox).contains(code));

        // Kept a lifetime after it ends, then gone, from the page too.
        QTRY_COMPARE_WITH_TIMEOUT(sessionStatus(sandbox, sessionId), 404, 30000);
        QVERIFY(!adminPage(sandbox).contains(code));
    }
    // Removed from the file, not only from memory.
    Sandbox restarted({QStringLiteral("--session-seconds"), QStringLiteral("1")}, file);
    // A new process knows just what the file holds, so a 404 from it shows that the stored session
    // is gone as well.
    QVERIFY(restarted.started());
    QCOMPARE(sessionStatus(restarted, sessionId), 404);
}

// `allowed` is how many starts succeed before the first refusal, and `error` is a part of the
// refusal's text. `otherPeerAllowed` tells the two limits apart: one is counted for an address,
// the other over all clients.
void TestSandboxLimits::pairingStartsAreLimited_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("allowed");
    QTest::addColumn<bool>("otherPeerAllowed");
    QTest::addColumn<QString>("error");

    QTest::newRow("per address and minute")
        << QStringList{QStringLiteral("--pairing-starts-per-minute"), QStringLiteral("3")} << 3 << true
        << "this address";
    QTest::newRow("open sessions in all")
        << QStringList{QStringLiteral("--max-open-sessions"), QStringLiteral("2")} << 2 << false
        << "waiting for approval";
}

void TestSandboxLimits::pairingStartsAreLimited() {
    QFETCH(QStringList, args);
    QFETCH(int, allowed);
    QFETCH(bool, otherPeerAllowed);
    QFETCH(QString, error);
    Sandbox sandbox(args);
    QVERIFY(sandbox.started());

    // The request is built once and the same bytes are sent each time. `exchange` is used here
    // instead of startPairing because it gives access to the reply's headers and can connect from
    // a chosen address.
    const QByteArray start =
        wireRequest("POST", kPairing + QStringLiteral("start"), R"({"app_slug":"tavo-plin"})");
    for (int i = 0; i < allowed; ++i)
        QCOMPARE(exchange(sandbox.activationUrl, start).status, 201);
    // This is start number `allowed` + 1, the first one over the limit in either row.
    const WireReply refused = exchange(sandbox.activationUrl, start);
    QCOMPARE(refused.status, 429);
    QVERIFY2(QString::fromUtf8(refused.body).contains(error), refused.body.constData());
    // toInt() gives 0 for a missing header and for text that is not a number, so this also checks
    // that the header is there and holds whole seconds, not a date.
    QVERIFY(refused.header("Retry-After").toInt() >= 1);

    // Linux answers every 127/8 address on loopback: another peer.
    const WireReply other = exchange(sandbox.activationUrl, start, QHostAddress(QStringLiteral("127.0.0.2")));
    QCOMPARE(other.status, otherPeerAllowed ? 201 : 429);
}

// Revokes one of two keys through the admin page and checks both keys twice: on the next request
// to the running server, and on a second server that reads the same file. The key that is kept
// shows that the refusal is aimed at one device.
void TestSandboxLimits::aRevokedKeyIsRefusedFromItsNextRequest() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keys.db"));
    // Approval at once is what lets pairDevice claim right after it starts a session. Both servers
    // get the same arguments.
    const QStringList args{QStringLiteral("--auto-approve"), QStringLiteral("0")};
    QByteArray kept;
    QByteArray revoked;
    {
        Sandbox sandbox(args, file);
        QVERIFY(sandbox.started());
        // The order matters: `kept` is paired first and `revoked` second, and the revoke form is
        // picked below by its place in the list.
        kept = pairDevice(sandbox);
        revoked = pairDevice(sandbox);
        QVERIFY(!kept.isEmpty() && !revoked.isEmpty());
        // The key must work before it is taken back; otherwise the 401 below could come from a key
        // that was never valid.
        QCOMPARE(apiStatus(sandbox, revoked), 200);

        // The page lists each device with its use, never a key.
        const QString page = adminPage(sandbox);
        const QStringList actions = revokeActions(page);
        QCOMPARE(actions.size(), 3); // the two devices and the test's own key
        QVERIFY(!page.contains(QString::fromUtf8(kept)) && !page.contains(QString::fromUtf8(revoked)));
        QVERIFY(page.contains(QStringLiteral("Office Demo")));
        QVERIFY(page.contains(QStringLiteral("Last use")));

        // Devices are listed oldest first: the second is the one to revoke.
        QCOMPARE(postAdminForm(sandbox, actions.at(2)), 200);
        QCOMPARE(apiStatus(sandbox, revoked), 401);
        QCOMPARE(apiStatus(sandbox, kept), 200);
        // The revoked device no longer has a revoke form, which leaves two of the three.
        QCOMPARE(revokeActions(adminPage(sandbox)).size(), 2);
        // Posting the same action again must give 404, so a key that is already gone is not
        // reported as revoked a second time.
        QCOMPARE(postAdminForm(sandbox, actions.at(2)), 404);
    }
    // The first server has ended with its scope, so these answers come from the file: the
    // revocation was stored, and so was the key that is still good.
    Sandbox restarted(args, file);
    QVERIFY(restarted.started());
    QCOMPARE(apiStatus(restarted, revoked), 401);
    QCOMPARE(apiStatus(restarted, kept), 200);
}

// `opening` is written once after connecting and `trickle` is then repeated by a timer. An empty
// `trickle` means the client falls silent, which tests the idle time-out; the other rows test the
// time allowed for a whole request.
void TestSandboxLimits::unfinishedOrIdleConnectionsAreClosed_data() {
    QTest::addColumn<QByteArray>("opening");
    QTest::addColumn<QByteArray>("trickle"); // sent again and again, never finishing the request
    QTest::addColumn<QByteArray>("answer");  // how what the server sent begins

    // Ends after the Host line, without the blank line that closes a header. The idle row adds
    // that `\r\n` to make a complete request, and the header row sends it as it stands so that the
    // request stays open.
    const QByteArray zones = "GET /api/admin/zones HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // An empty `answer` matches whatever was received, so this row checks just that the server
    // closes the connection.
    QTest::newRow("never sends a byte") << QByteArray() << QByteArray() << QByteArray();
    // The request carries no key, hence the 401. It is answered in full, and what is tested is
    // that the connection left open afterwards gets closed.
    QTest::newRow("idle after a reply")
        << QByteArray(zones + "\r\n") << QByteArray() << QByteArray("HTTP/1.1 401");
    // Each trickle is a complete header line, so the header keeps growing in a valid way but the
    // blank line never comes.
    QTest::newRow("header never ends") << zones << QByteArray("X-Slow: 1\r\n") << QByteArray("HTTP/1.1 408");
    // The header promises 100000 bytes and the opening holds one of them. At one more byte every
    // 200 ms the rest would take over five hours, so the body cannot be complete before the test
    // gives up.
    QTest::newRow("body never ends") << QByteArray("POST /api/admin/zones HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                                   "Content-Length: 100000\r\n\r\n{")
                                     << QByteArray(" ") << QByteArray("HTTP/1.1 408");
}

void TestSandboxLimits::unfinishedOrIdleConnectionsAreClosed() {
    QFETCH(QByteArray, opening);
    QFETCH(QByteArray, trickle);
    QFETCH(QByteArray, answer);
    // Both time-outs are one second, while the trickle writes about five times a second. That
    // keeps the idle clock from running out, so in the trickle rows the request time-out has to
    // end the connection.
    Sandbox sandbox({QStringLiteral("--idle-timeout-seconds"), QStringLiteral("1"),
                     QStringLiteral("--request-timeout-seconds"), QStringLiteral("1")});
    QVERIFY(sandbox.started());

    const QUrl url(sandbox.apiUrl);
    QTcpSocket socket;
    QByteArray received;
    // Data is gathered as it arrives, so the complete answer is at hand after the server has
    // closed the connection.
    connect(&socket, &QTcpSocket::readyRead, &socket, [&] { received += socket.readAll(); });
    socket.connectToHost(url.host(), quint16(url.port()));
    QVERIFY(socket.waitForConnected(10000));
    socket.write(opening);
    // A byte now and then: each one, alone, would reset an idle time-out.
    QTimer trickling;
    // Must stay well below the idle time-out of one second; a longer interval would let the idle
    // time-out close the connection and the 408 rows would test the wrong limit.
    trickling.setInterval(200);
    connect(&trickling, &QTimer::timeout, &socket, [&] {
        // The server may close between two ticks while the timer still runs, and writing to a
        // closed socket would just produce an error.
        if (socket.state() == QAbstractSocket::ConnectedState)
            socket.write(trickle);
    });
    // The silent rows must send nothing after the opening, so their timer is never started.
    if (!trickle.isEmpty())
        trickling.start();

    // The client never closes the socket itself, so this state is reached only when the other side
    // ends the connection. The wait is far longer than the one-second limits to leave room for a
    // slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 30000);
    QVERIFY2(received.startsWith(answer), received.constData());
}

// `error` is searched for in the reply's `error` member. The rows with status 201 leave it empty,
// which matches whatever the reply holds.
void TestSandboxLimits::textsAreBoundedAndValid_data() {
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path"); // "{client}": a client of the demo
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // part of the error text

    // The two strings sit on either side of the limit: 1000 characters are accepted and 1001 are
    // refused.
    const QString a1000(1000, QLatin1Char('a'));
    const QString a1001(1001, QLatin1Char('a'));
    // Each of these characters takes two UTF-16 units, so the string has a size of 2000 in Qt but
    // holds 1000 characters. The 201 expected for it shows that the limit counts characters, not
    // units.
    QString faces;
    for (int i = 0; i < 1000; ++i)
        faces += QStringLiteral("\U0001F600");
    const auto zone = [](const QString& id, const QString& name) {
        return json({{QStringLiteral("zone_id"), id}, {QStringLiteral("name"), name}});
    };

    QTest::newRow("name of 1,000 characters") << QByteArray("POST") << "/admin/zones"
                                              << zone(QStringLiteral("zone-long"), a1000) << 201 << QString();
    QTest::newRow("1,000 characters in surrogate pairs")
        << QByteArray("POST") << "/admin/zones" << zone(QStringLiteral("zone-faces"), faces) << 201
        << QString();
    QTest::newRow("name of 1,001 characters")
        << QByteArray("POST") << "/admin/zones" << zone(QStringLiteral("zone-q"), a1001) << 400
        << "'name' is longer than 1000 characters";
    QTest::newRow("location description of 1,001 characters")
        << QByteArray("POST") << "/admin/clients/{client}/locations"
        << json({{QStringLiteral("description"), a1001}}) << 400 << "'description' is longer";
    // The zone itself is valid here. The refusal comes from `note`, so the limit also covers a
    // member the server has no use for.
    QTest::newRow("member the server ignores") << QByteArray("POST") << "/admin/zones"
                                               << json({{QStringLiteral("zone_id"), QStringLiteral("zone-q")},
                                                        {QStringLiteral("name"), QStringLiteral("Q")},
                                                        {QStringLiteral("note"), a1001}})
                                               << 400 << "'note' is longer";
    QTest::newRow("lone high surrogate in an id")
        << QByteArray("POST") << "/admin/zones" << QByteArray(R"({"zone_id":"zone-q\ud800","name":"Q"})")
        << 400 << "'zone_id' is not valid UTF-8 text";
    QTest::newRow("lone low surrogate in a name")
        << QByteArray("POST") << "/admin/zones" << QByteArray(R"({"zone_id":"zone-q","name":"\udc00"})")
        << 400 << "'name' is not valid";
    QTest::newRow("surrogate in a member name")
        << QByteArray("POST") << "/admin/zones" << QByteArray(R"({"zone_id":"zone-q","name":"Q","\ud800":1})")
        << 400 << "member name";
    QTest::newRow("surrogate in a list")
        << QByteArray("POST") << "/admin/machine-types"
        << QByteArray(R"({"machine_type_id":"type-q","name":"Q","item_ids":["\udbff"]})") << 400
        << "'item_ids' is not valid";
    // Here the three bytes of an encoded surrogate are in the body itself, which makes the
    // document invalid UTF-8. It is refused as malformed JSON before a member can be named, unlike
    // the escaped rows above.
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("POST") << "/admin/zones"
        << QByteArray("{\"zone_id\":\"zone-q\",\"name\":\"\xed\xa0\x80\"}") << 400 << "malformed JSON";
    QTest::newRow("encoded surrogate in a path id")
        << QByteArray("DELETE") << "/admin/zones/zone-%ED%A0%80" << QByteArray() << 400 << "UTF-8";
    // 0xFF cannot occur in UTF-8. The body is a valid zone, so the path alone must cause the
    // refusal.
    QTest::newRow("stray byte in a path id")
        << QByteArray("PUT") << "/admin/zones/zone-%FF" << zone(QStringLiteral("zone-q"), QStringLiteral("Q"))
        << 400 << "UTF-8";
    // 0xC3 opens a sequence of two bytes and nothing follows it, so the query value is cut short.
    QTest::newRow("stray byte in a query")
        << QByteArray("GET") << "/admin/bin?type=%C3" << QByteArray() << 400 << "UTF-8";
}

void TestSandboxLimits::textsAreBoundedAndValid() {
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, error);
    // The client list has two uses: it supplies the id for `{client}` and it is the state that a
    // refusal must leave unchanged.
    const QJsonArray clients =
        QJsonDocument::fromJson(m_demo->api("GET", QStringLiteral("/admin/clients")).body).array();
    // Rows without the placeholder pass through unchanged.
    path.replace(QStringLiteral("{client}"),
                 clients.first().toObject().value(QStringLiteral("client_id")).toString());
    // Taken before the request and compared byte by byte afterwards, so a record that was added,
    // dropped or altered shows up.
    const QByteArray zonesBefore = m_demo->api("GET", QStringLiteral("/admin/zones")).body;
    const QByteArray typesBefore = m_demo->api("GET", QStringLiteral("/admin/machine-types")).body;

    const RawReply reply = m_demo->api(verb, path, body);
    QCOMPARE(reply.status, status);
    QVERIFY2(reply.json().value(QStringLiteral("error")).toString().contains(error),
             reply.body.left(300).constData());
    // An accepted row has created its record, so the comparisons below would fail for it. Integer
    // division gives 2 for 201 and 4 for 400.
    if (status / 100 == 2)
        return;
    // A refusal changes nothing.
    QCOMPARE(m_demo->api("GET", QStringLiteral("/admin/zones")).body, zonesBefore);
    QCOMPARE(m_demo->api("GET", QStringLiteral("/admin/machine-types")).body, typesBefore);
    // The client list was kept as a parsed array, so it is written out again for this comparison.
    // That holds as long as the server sends compact JSON with its members in the order Qt writes
    // them.
    QCOMPARE(m_demo->api("GET", QStringLiteral("/admin/clients")).body,
             QJsonDocument(clients).toJson(QJsonDocument::Compact));
}

void TestSandboxLimits::aBodyAboveTheLimitSentWholeIsAnswered413_data() {
    QTest::addColumn<bool>("library"); // Qt's network access, or bytes written whole before reading
    QTest::newRow("Qt network access") << true;
    QTest::newRow("written whole, then read") << false;
}

void TestSandboxLimits::aBodyAboveTheLimitSentWholeIsAnswered413() {
    QFETCH(bool, library);
    // The text is 9 MiB, 9437184 bytes, against a limit of 8388608. The name is also far longer
    // than 1000 characters, so 413 instead of 400 shows that the size of the body is judged first.
    const QByteArray body = "{\"zone_id\":\"zone-q\",\"name\":\"" + QByteArray(9 * 1024 * 1024, 'z') + "\"}";
    int status = 0;
    QByteArray text;
    if (library) {
        const RawReply reply = m_demo->api("POST", QStringLiteral("/admin/zones"), body);
        status = reply.status;
        text = reply.body;
    } else {
        // A client that writes everything before it reads sees the 413 only if the server takes in
        // the rest of the body. Closing a socket with unread input makes TCP send a reset, and
        // that can discard a reply already on its way.
        const WireReply reply = exchange(
            m_demo->apiUrl, wireRequest("POST", QUrl(m_demo->apiUrl).path() + QStringLiteral("/admin/zones"),
                                        body, "Authorization: Bearer " + m_demo->key + "\r\n"));
        status = reply.status;
        text = reply.body;
    }
    QCOMPARE(status, 413);
    QVERIFY2(text.contains("larger than 8388608 bytes"), text.constData());
    // The body asked for `zone-q`, and no accepted row of the text test uses that id, so finding
    // it here would mean that the oversized request was carried out.
    QVERIFY(!m_demo->api("GET", QStringLiteral("/admin/zones")).body.contains("zone-q"));
}

// Counts how many tiles have been answered at the moment the API reply arrives. The tile requests
// are sent first, so a low count means that the API request did not have to wait for them to be
// drawn.
void TestSandboxLimits::tilesAreDrawnOffTheApiThread() {
    // Tiles no one asked for yet, each on a connection of its own, then one
    // API request: drawn on the API's thread, the tiles would all go first.
    constexpr int kTiles = 48;
    const QUrl url(m_demo->apiUrl);
    std::vector<std::unique_ptr<QTcpSocket>> tiles;
    int tilesAnswered = 0;
    // -1 means that the header of the API reply has not come yet. It would also pass the final
    // comparison, which is why the reply itself is checked before that.
    int tilesBeforeApi = -1;
    for (int i = 0; i < kTiles; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(url.host(), quint16(url.port()));
        QVERIFY(socket->waitForConnected(10000));
        // The x coordinate runs from 1000 to 1047, so no two sockets ask for the same tile and one
        // drawing cannot answer two requests.
        socket->write(wireRequest("GET", QStringLiteral("/tiles/18/%1/77.png").arg(1000 + i)));
        QTcpSocket* raw = socket.get();
        // readyRead can fire many times for one reply, so a property on the socket makes it count
        // once. peek() leaves the bytes in place: if the status line is still incomplete, the next
        // signal tests it again from the start.
        connect(raw, &QTcpSocket::readyRead, raw, [raw, &tilesAnswered] {
            if (raw->property("answered").toBool() || !raw->peek(64).startsWith("HTTP/1.1 200"))
                return;
            raw->setProperty("answered", true);
            ++tilesAnswered;
        });
        // Moving the pointer does not move the socket, so `raw` and the connection made with it
        // stay valid while the vector holds it.
        tiles.push_back(std::move(socket));
    }
    // The tile requests must be on their way before the API request is sent, or the test would
    // show nothing. waitForBytesWritten() returns false when nothing is left to write, hence the
    // second condition.
    for (const auto& socket : tiles)
        QVERIFY(socket->waitForBytesWritten(10000) || socket->bytesToWrite() == 0);
    QTcpSocket api;
    QByteArray apiReply;
    connect(&api, &QTcpSocket::readyRead, &api, [&] {
        apiReply += api.readAll();
        // The count is stored once, when the blank line after the header arrives. Later parts of
        // the same reply find a value of 0 or more and leave it alone.
        if (tilesBeforeApi < 0 && apiReply.contains("\r\n\r\n"))
            tilesBeforeApi = tilesAnswered;
    });
    api.connectToHost(url.host(), quint16(url.port()));
    QVERIFY(api.waitForConnected(10000));
    api.write(wireRequest("GET", url.path() + QStringLiteral("/admin/zones"), {},
                          "Authorization: Bearer " + m_demo->key + "\r\n"));
    // Hands the request to the system now instead of on the next pass of the event loop, when more
    // tiles might already be counted.
    api.flush();

    QTRY_COMPARE_WITH_TIMEOUT(tilesAnswered, kTiles, 60000);
    // Without this check a request that got no reply would leave the count at -1 and pass the
    // comparison below.
    QVERIFY(apiReply.startsWith("HTTP/1.1 200"));
    qInfo().noquote()
        << QStringLiteral("%1 of %2 tiles answered before the API").arg(tilesBeforeApi).arg(kTiles);
    // Half of 48 is 24, so up to 23 tiles may come first. Some are expected, because the tile
    // requests have a head start; with 24 or more the test fails.
    QVERIFY2(tilesBeforeApi < kTiles / 2,
             qPrintable(QStringLiteral("%1 tiles came first").arg(tilesBeforeApi)));
}

QTEST_GUILESS_MAIN(TestSandboxLimits)
#include "test_sandbox_limits.moc"
