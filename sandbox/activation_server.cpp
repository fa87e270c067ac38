/*
 * Pairs devices with employees over HTTP and serves the page where an administrator decides.
 * handle() routes a request either to the pairing operations, where start creates a pending
 * session, status reports it and claim trades an approved one for an API key, or to the
 * loopback-only admin forms. Sessions live in the store and change state lazily: current() applies
 * expiry and auto-approval when a session is read, so the methods that read one that way open a
 * Transaction first. Refusals are either returned as a Reply or thrown as HttpError. Only the
 * per-peer start times and the admin token are held in memory here.
 */
#include "activation_server.h"

#include "api_support.h"
#include "shared/utils/clock.h"
#include "shared/utils/identifiers.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QUrlQuery>
#include <QUuid>
#include <algorithm>

namespace {

// These texts are stored with the session and sent to the device as its status, so changing one
// affects both saved sessions and clients.
const QString kPending = QStringLiteral("PENDING");
const QString kApproved = QStringLiteral("APPROVED");
const QString kRejected = QStringLiteral("REJECTED");
const QString kExpired = QStringLiteral("EXPIRED");
const QString kClaimed = QStringLiteral("CLAIMED");

QString pairingCode() {
    // No 0/O or 1/I: the code is read aloud and typed by someone else.
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // The alphabet has 24 letters and 8 digits, which is the 32 given to bounded(); the two must
    // change together, or the index would miss characters or run past them.
    QString code;
    for (int i = 0; i < 6; ++i)
        code.append(QLatin1Char(alphabet[QRandomGenerator::system()->bounded(32)]));
    return code;
}

// Collects the differences of all bytes instead of stopping at the first, so the time taken does
// not tell how much of a guess was right. Only a difference in length ends it early.
bool sameDigest(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

Reply html(int status, const QString& body) {
    Reply reply;
    reply.status = status;
    reply.contentType = "text/html; charset=utf-8";
    // The page carries the admin token and pairing codes, so it must not be cached or framed. The
    // policy blocks everything but what the page uses: its inline style block and forms that post
    // back to this server.
    reply.headers = {
        {"Cache-Control", "no-store"},
        {"X-Frame-Options", "DENY"},
        {"Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'"}};
    reply.body = body.toUtf8();
    return reply;
}

// Browsers send a space in a form as '+', which QUrlQuery leaves as it is, so it is rewritten
// first. A typed plus arrives as %2B and is not touched: "A+B%2BC" reads as "A B+C".
QUrlQuery formBody(const QByteArray& body) {
    QByteArray text = body;
    text.replace('+', "%20");
    return QUrlQuery(QString::fromLatin1(text));
}

// The address a start is counted against: an IPv6 host commonly holds a
// whole /64, so its prefix is one peer.
QString peerKey(const QHostAddress& address) {
    // An IPv4 address mapped into IPv6 also converts here, so a peer counts the same whether the
    // socket reports it as IPv4 or in mapped form.
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4).toString();
    Q_IPV6ADDR v6 = address.toIPv6Address();
    // Clears the lower 8 of the 16 bytes, which leaves the /64 prefix as the key.
    std::fill(v6.c + 8, v6.c + 16, quint8(0));
    return QHostAddress(v6).toString();
}

// Rounds the wait up to whole seconds, so a client that obeys the header does not return too
// early: 1001 ms gives 2, 1000 ms gives 1. A wait of zero or less still gives 1.
Reply tooMany(const QString& message, qint64 waitMs) {
    Reply reply = Reply::error(429, message);
    const qint64 seconds = std::max<qint64>(1, (waitMs + 999) / 1000);
    reply.headers.append(qMakePair(QByteArray("Retry-After"), QByteArray::number(seconds)));
    return reply;
}

// Status 303 makes the browser fetch the admin page with GET after a form post, so reloading the
// result does not send the form again.
Reply seeAdminPage() {
    Reply reply = html(303, QStringLiteral("<a href=\"/admin\">Back</a>"));
    reply.headers.append(qMakePair(QByteArray("Location"), QByteArray("/admin")));
    return reply;
}

// Text that does not parse as a time, such as an empty one, is shown as "never".
QString shownTime(const QString& iso) {
    const QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"))
                          : QStringLiteral("never");
}

} // namespace

// The admin token is drawn anew for each server object, so a form loaded before a restart is
// refused afterwards and the page has to be reloaded.
ActivationServer::ActivationServer(Store& store, ApiKeys& keys, Options options)
    : m_store(store), m_keys(keys), m_options(std::move(options)), m_adminToken(ApiKeys::randomToken(24)) {
    // Start times per peer are measured on this timer rather than the wall clock, so setting the
    // system clock does not stretch or shorten their window.
    m_uptime.start();
    // Every half lifetime (a minute at most): an ended session goes at most that late.
    m_sweeper.setInterval(std::clamp(m_options.sessionSeconds * 500, 500, 60000));
    m_sweeper.callOnTimeout([this] { sweep(); });
    m_sweeper.start();
}

// The size is tested before a segment is indexed, so short paths never read past the list. Pairing
// paths are settled completely before the admin checks, which therefore do not apply to devices.
Reply ActivationServer::handle(const Request& request) {
    const QStringList& s = request.segments;
    const bool api = s.size() >= 4 && s[0] == QLatin1String("api") && s[1] == QLatin1String("v1") &&
                     s[2] == QLatin1String("pairing") && s[3] == QLatin1String("sessions");
    if (api && s.size() == 5 && s[4] == QLatin1String("start") && request.method == "POST")
        return start(request);
    if (api && s.size() == 6 && s[5] == QLatin1String("status") && request.method == "GET")
        return status(s[4]);
    if (api && s.size() == 6 && s[5] == QLatin1String("claim") && request.method == "POST")
        return claim(request, s[4]);
    // A path of five or six segments that got this far is answered 405, a shorter or longer one
    // 404: GET on sessions/start gives 405, POST on sessions alone gives 404.
    if (api)
        return Reply::error(s.size() >= 5 && s.size() <= 6 ? 405 : 404,
                            QStringLiteral("no such pairing operation: %1 %2")
                                .arg(QString::fromLatin1(request.method), request.rawPath));

    // The empty path counts as the admin page too. Past this test a non-empty path is known to
    // start with "admin", so the form routes below check only the later segments.
    const bool admin = s.isEmpty() || s[0] == QLatin1String("admin");
    if (!admin)
        return Reply::error(404, QStringLiteral("no such endpoint"));
    if (!trustedAdminRequest(request))
        return Reply::error(403, QStringLiteral("the admin page answers on loopback only"));
    if (request.method == "GET" && s.size() <= 1)
        return adminPage();
    if (request.method == "POST" && s.size() == 4 && s[1] == QLatin1String("sessions") &&
        (s[3] == QLatin1String("approve") || s[3] == QLatin1String("reject")))
        return decide(request, s[2], s[3] == QLatin1String("approve"));
    if (request.method == "POST" && s.size() == 4 && s[1] == QLatin1String("keys") &&
        s[3] == QLatin1String("revoke"))
        return revoke(request, s[2]);
    return Reply::error(404, QStringLiteral("no such endpoint"));
}

bool ActivationServer::trustedAdminRequest(const Request& request) const {
    if (!request.peer.isLoopback())
        return false;
    // A page elsewhere could reach us through a rebound host name: accept only
    // loopback host names.
    const QByteArray host = request.header("host");
    // The port must have been given through setPort(), since browsers name a non-default port in
    // the Host header and it is compared exactly. The bare names match as well.
    const QByteArray port = ":" + QByteArray::number(m_port);
    for (const QByteArray& name : {QByteArray("127.0.0.1"), QByteArray("localhost"), QByteArray("[::1]")})
        if (host == name || host == name + port)
            return true;
    return false;
}

QString ActivationServer::employeeIdFor(const QString& name) const {
    return generateSlugId(name, QStringLiteral("emp-"));
}

// Takes a copy, brings it up to date and saves it only if its status changed. Rejected, claimed
// and expired sessions come back as they are. Callers hold a Transaction, as any read may turn
// into a write.
PairingSession ActivationServer::current(PairingSession session) {
    const QDateTime now = Clock::now().toUTC();
    const bool open = session.status == kPending || session.status == kApproved;
    // Expiry is tested before auto-approval, so a session nobody read in time cannot be approved
    // late. With a lifetime of 600 s and a delay of 5 s, a first read after 5 s approves it, and a
    // first read after 601 s expires it. An approved session expires too if it is not claimed.
    if (open && now > session.expiresAt) {
        session.status = kExpired;
        m_store.savePairingSession(session);
    } else if (session.status == kPending && m_options.autoApproveSeconds >= 0 &&
               session.createdAt.msecsTo(now) >= qint64(m_options.autoApproveSeconds) * 1000) {
        session.status = kApproved;
        session.employeeName = m_options.employeeName;
        session.employeeId = employeeIdFor(session.employeeName);
        m_store.savePairingSession(session);
    }
    return session;
}

// notFound() throws, so the session is only dereferenced when it exists. Callers get the state as
// of now, not as last stored.
PairingSession ActivationServer::requireSession(const QString& sessionId) {
    const std::optional<PairingSession> session = m_store.pairingSession(sessionId);
    if (!session)
        notFound(QStringLiteral("unknown pairing session"));
    return current(*session);
}

// Tests both limits and returns the refusal, or nothing when the start may go on. It records
// nothing itself: start() adds the time once the session is saved.
std::optional<Reply> ActivationServer::limitStart(const Request& request) {
    const qint64 now = m_uptime.elapsed();
    auto peer = m_startsByPeer.find(peerKey(request.peer));
    if (peer != m_startsByPeer.end()) {
        // Times are appended in rising order, so after the old ones are dropped first() is the
        // oldest and the next to leave the window. If it is 45 s old, the peer is told to wait 15
        // s.
        peer->removeIf([now](qint64 at) { return now - at >= 60000; });
        if (peer->size() >= m_options.startsPerPeerPerMinute)
            return tooMany(QStringLiteral("too many pairing starts from this address; try again in a minute"),
                           60000 - (now - peer->first()));
    }
    const QDateTime clock = Clock::now().toUTC();
    int open = 0;
    QDateTime soonestEnd;
    for (const PairingSession& s : m_store.pairingSessions()) {
        // The stored status can lag behind the clock, because expiry is written only when a
        // session is read through current(). Sessions past their end are therefore left out here
        // by time, without a write.
        if ((s.status != kPending && s.status != kApproved) || clock > s.expiresAt)
            continue;
        ++open;
        // The earliest end among the open sessions is when a place frees up at the latest, which
        // gives the wait to report.
        if (!soonestEnd.isValid() || s.expiresAt < soonestEnd)
            soonestEnd = s.expiresAt;
    }
    if (open >= m_options.maxOpenSessions)
        return tooMany(QStringLiteral("too many pairing codes are waiting for approval; try again later"),
                       clock.msecsTo(soonestEnd));
    return std::nullopt;
}

void ActivationServer::sweep() {
    const qint64 now = m_uptime.elapsed();
    // Peers without a start in the last minute are erased, or the table would keep an entry for
    // every address that ever started a session. erase() returns the next entry, so the loop must
    // not advance again.
    for (auto peer = m_startsByPeer.begin(); peer != m_startsByPeer.end();) {
        peer->removeIf([now](qint64 at) { return now - at >= 60000; });
        peer = peer->isEmpty() ? m_startsByPeer.erase(peer) : std::next(peer);
    }
    const QDateTime clock = Clock::now().toUTC();
    QSet<QString> ended;
    // Age alone decides, whatever the status. With the default 600 s, a session ends 600 s after
    // its start and is removed by the first sweep later than 1200 s.
    for (const PairingSession& s : m_store.pairingSessions())
        if (clock > s.expiresAt.addSecs(m_options.sessionSeconds))
            ended.insert(s.sessionId);
    // This runs from the timer, with no request to answer a failure. The set is computed afresh
    // each time, so skipping a round loses nothing.
    try {
        Transaction transaction(m_store);
        m_store.removePairingSessions(ended);
        transaction.commit();
    } catch (const StoreBusy&) {
        // The file is behind; the next sweep tries again.
    }
}

Reply ActivationServer::start(const Request& request) {
    // The limits come first, so a refused start costs neither parsing nor a store transaction.
    if (std::optional<Reply> refused = limitStart(request))
        return *refused;
    const QJsonObject body = objectBody(request);
    const QString slug = requiredString(body, QStringLiteral("app_slug"));
    static const QRegularExpression slugPattern(QStringLiteral("^[a-z0-9][a-z0-9-]{0,63}$"));
    if (!slugPattern.match(slug).hasMatch())
        badRequest(QStringLiteral("'app_slug' must be lower-case letters, digits and hyphens"));

    // The transaction covers both the search for codes in use and the save, and current() may
    // write while the sessions are walked.
    Transaction transaction(m_store);
    // Only pending sessions reserve their code, since the administrator picks a waiting device by
    // it. Once a session is decided or expired, its code may be drawn again.
    QSet<QString> codesInUse;
    for (const PairingSession& s : m_store.pairingSessions())
        if (current(s).status == kPending)
            codesInUse.insert(s.pairingCode);
    PairingSession session;
    session.sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // With six characters out of 32 there are about 1.07 billion codes, so a second draw is rare.
    do
        session.pairingCode = pairingCode();
    while (codesInUse.contains(session.pairingCode));
    // The token leaves in clear only in this reply, and the store keeps its digest. A device that
    // loses it cannot claim and has to start again.
    const QString claimToken = ApiKeys::randomToken(32);
    session.claimHash = ApiKeys::digest(claimToken.toUtf8());
    session.appSlug = slug;
    // Both times come from one clock reading, so the lifetime is exactly sessionSeconds.
    session.createdAt = Clock::now().toUTC();
    session.expiresAt = session.createdAt.addSecs(m_options.sessionSeconds);
    session.status = kPending;
    m_store.savePairingSession(session);
    transaction.commit();
    // Counted only after the commit, so refused, malformed or failed starts do not use up the
    // peer's allowance.
    m_startsByPeer[peerKey(request.peer)].append(m_uptime.elapsed());
    qInfo().noquote() << "[Activation] pairing code" << session.pairingCode << "for" << slug
                      << "awaits approval";
    return Reply::json(201, QJsonObject{{QStringLiteral("session_id"), session.sessionId},
                                        {QStringLiteral("pairing_code"), session.pairingCode},
                                        {QStringLiteral("claim_token"), claimToken},
                                        {QStringLiteral("expires_at"), isoUtc(session.expiresAt)}});
}

Reply ActivationServer::status(const QString& sessionId) {
    // Even this GET needs a transaction, because reading the session may expire or approve it.
    Transaction transaction(m_store);
    const PairingSession session = requireSession(sessionId);
    transaction.commit();
    return Reply::json(200, QJsonObject{{QStringLiteral("status"), session.status},
                                        {QStringLiteral("expires_at"), isoUtc(session.expiresAt)}});
}

Reply ActivationServer::claim(const Request& request, const QString& sessionId) {
    const QJsonObject body = objectBody(request);
    const QString token = requiredString(body, QStringLiteral("claim_token"));
    Transaction transaction(m_store);
    PairingSession session = requireSession(sessionId);
    transaction.commit(); // keeps the expiry or approval just applied
    // The token is checked before the status, so a caller without it gets 403 for an existing
    // session whatever its state. The checks throw, which is why the commit comes before them.
    if (!sameDigest(ApiKeys::digest(token.toUtf8()), session.claimHash))
        throw HttpError(403, QStringLiteral("invalid claim token"));
    if (session.status == kPending)
        conflict(QStringLiteral("the session is still waiting for approval"));
    if (session.status == kRejected)
        conflict(QStringLiteral("the session was rejected"));
    if (session.status == kClaimed)
        conflict(QStringLiteral("the credentials of this session were already claimed"));
    // An approved session that was not claimed in time ends up here as well. After this check only
    // an approved one is left, with its employee name and id filled in.
    if (session.status == kExpired)
        throw HttpError(410, QStringLiteral("the session expired"));

    // The claimed mark and the new key are committed together: a session cannot be used up without
    // a key, nor yield a second key to a later claim. The key is sent only after the commit, so a
    // failed write hands out none.
    Transaction issue(m_store);
    session.status = kClaimed;
    m_store.savePairingSession(session);
    const QString key = m_keys.issue(session.employeeId, session.employeeName);
    issue.commit();
    qInfo().noquote() << "[Activation] credentials claimed for" << session.employeeName;
    return Reply::json(200, QJsonObject{{QStringLiteral("employee_id"), session.employeeId},
                                        {QStringLiteral("employee_name"), session.employeeName},
                                        {QStringLiteral("api_key"), key},
                                        {QStringLiteral("app_slug"), session.appSlug},
                                        {QStringLiteral("company_id"), m_options.companyId}});
}

bool ActivationServer::validForm(const Request& request) const {
    const QString token = formBody(request.body).queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded);
    // Hashing both sides first gives them equal length, so the comparison takes the same path for
    // a field of any size.
    return sameDigest(ApiKeys::digest(token.toUtf8()), ApiKeys::digest(m_adminToken.toUtf8()));
}

Reply ActivationServer::revoke(const Request& request, const QString& keyId) {
    if (!validForm(request))
        return Reply::error(403, QStringLiteral("the form is stale; reload the admin page"));
    Transaction transaction(m_store);
    // The key store relies on this transaction and opens none of its own for a revocation.
    if (!m_keys.revoke(keyId))
        notFound(QStringLiteral("no paired device has this key"));
    transaction.commit();
    qInfo().noquote() << "[Activation] a device key was revoked";
    return seeAdminPage();
}

Reply ActivationServer::decide(const Request& request, const QString& sessionId, bool approve) {
    if (!validForm(request))
        return Reply::error(403, QStringLiteral("the form is stale; reload the admin page"));
    const QUrlQuery form = formBody(request.body);
    Transaction transaction(m_store);
    PairingSession session = requireSession(sessionId);
    // The session may have expired, been approved by the delay or been decided in another tab
    // since the page was loaded. The answer is then 409 with its present status, and the earlier
    // decision stands.
    if (session.status != kPending)
        conflict(QStringLiteral("the session is %1, no longer pending").arg(session.status.toLower()));
    if (approve) {
        QString name = form.queryItemValue(QStringLiteral("employee_name"), QUrl::FullyDecoded).trimmed();
        // A blank name falls back to the configured employee.
        if (name.isEmpty())
            name = m_options.employeeName;
        session.status = kApproved;
        // The id is made from the name as cut to 120 UTF-16 units, not as typed, so the stored
        // name and id belong together.
        session.employeeName = name.left(120);
        session.employeeId = employeeIdFor(session.employeeName);
    } else {
        session.status = kRejected;
    }
    m_store.savePairingSession(session);
    transaction.commit();
    return seeAdminPage();
}

Reply ActivationServer::adminPage() {
    // Each session is brought up to date and the changes are committed before any HTML is built,
    // so the page shows the states that were stored.
    Transaction transaction(m_store);
    QList<PairingSession> sessions;
    for (const PairingSession& s : m_store.pairingSessions())
        sessions.append(current(s));
    transaction.commit();

    const QDateTime now = Clock::now().toUTC();
    QString pending;
    QString decided;
    const QString token = m_adminToken.toHtmlEscaped();
    // Walks backwards, so the sessions the store lists last are shown first.
    for (auto it = sessions.crbegin(); it != sessions.crend(); ++it) {
        const PairingSession& s = *it;
        const QString id = QString::fromLatin1(QUrl::toPercentEncoding(s.sessionId));
        if (s.status == kPending) {
            // The employee name is inserted by the last arg() call, so a "%1" inside it is not
            // taken for a place marker. The code and the slug go in earlier, as their character
            // sets contain no percent sign.
            pending +=
                QStringLiteral(
                    "<tr><td class=code>%1</td><td>%2</td><td>%3 s</td><td>"
                    "<form method=post action=\"/admin/sessions/%4/approve\">"
                    "<input type=hidden name=token value=\"%5\">"
                    "<input name=employee_name value=\"%6\" aria-label=\"Employee\">"
                    "<button>Approve</button></form>"
                    "<form method=post action=\"/admin/sessions/%4/reject\">"
                    "<input type=hidden name=token value=\"%5\"><button>Reject</button></form></td></tr>")
                    .arg(s.pairingCode.toHtmlEscaped(), s.appSlug.toHtmlEscaped())
                    .arg(now.secsTo(s.expiresAt))
                    .arg(id.toHtmlEscaped(), token, m_options.employeeName.toHtmlEscaped());
        } else if (decided.count(QStringLiteral("<tr>")) < 10) {
            decided += QStringLiteral("<tr><td class=code>%1</td><td>%2</td><td>%3</td><td>%4</td></tr>")
                           .arg(s.pairingCode.toHtmlEscaped(), s.appSlug.toHtmlEscaped(),
                                s.status.toHtmlEscaped(), s.employeeName.toHtmlEscaped());
        }
    }
    if (pending.isEmpty())
        pending = QStringLiteral("<tr><td colspan=4>No pairing code is waiting.</td></tr>");
    QString devices;
    // The form names a key by its public id, which revoke() looks up again; neither the key nor
    // its digest appears in the page.
    for (const ApiKeys::Holder& holder : m_keys.holders())
        devices += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>"
                                  "<form method=post action=\"/admin/keys/%5/revoke\">"
                                  "<input type=hidden name=token value=\"%6\"><button>Revoke</button>"
                                  "</form></td></tr>")
                       .arg(holder.key.employeeName.toHtmlEscaped(), holder.key.employeeId.toHtmlEscaped(),
                            shownTime(holder.key.createdAt), shownTime(holder.key.lastUsedAt),
                            holder.id.toHtmlEscaped(), token);
    if (devices.isEmpty())
        devices = QStringLiteral("<tr><td colspan=5>No device is paired.</td></tr>");
    const QString auto_ = m_options.autoApproveSeconds >= 0
                              ? QStringLiteral("<p>Codes are approved automatically after %1 s.</p>")
                                    .arg(m_options.autoApproveSeconds)
                              : QString();
    // The fragments are HTML whose values were escaped above, so they go in as they are. One arg()
    // call with all four matters: chained calls would search the inserted text again and replace a
    // "%2" found in an employee name.
    return html(200,
                QStringLiteral(
                    "<!doctype html><html><head><meta charset=utf-8>"
                    "<title>Pairing requests</title><style>body{font-family:sans-serif;margin:2em}"
                    "td,th{padding:.4em 1em;text-align:left}.code{font:bold 1.4em monospace}"
                    "form{display:inline}</style></head><body><h1>Pairing requests</h1>%1<p><a "
                    "href=\"/admin\">Reload</a></p>"
                    "<table><tr><th>Code</th><th>Application</th><th>Expires in</th><th></th></tr>%2</table>"
                    "<h2>Recent decisions</h2><table><tr><th>Code</th><th>Application</th><th>Status</th>"
                    "<th>Employee</th></tr>%3</table>"
                    "<h2>Paired devices</h2><table><tr><th>Employee</th><th>Employee id</th><th>Paired</th>"
                    "<th>Last use</th><th></th></tr>%4</table></body></html>")
                    .arg(auto_, pending, decided, devices));
}
