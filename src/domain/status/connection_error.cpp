/*
 * Sorts failures into transport failures, server refusals and the rest, and words them for the
 * user. The exception_ptr overloads rethrow what they hold and hand a std::exception on to the
 * reference versions or to errorText(). The two questions are separate: isConnectionError() looks
 * at the type first and then the text, while detectErrorType() reads the text alone.
 */
#include "domain/status/connection_error.h"

#include "domain/api/errors.h"
#include "domain/l10n/app_localizations.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Case matters here: these are the phrases the networking layer writes.
bool hasTransportPhrase(const QString& text) {
    static const QStringList phrases{
        QStringLiteral("SocketException"),        QStringLiteral("Connection refused"),
        QStringLiteral("Network is unreachable"), QStringLiteral("No route to host"),
        QStringLiteral("Failed host lookup"),
    };
    for (const QString& phrase : phrases) {
        if (text.contains(phrase))
            return true;
    }
    return false;
}

// The list is in lower case because it is matched against the lowered text; a capital in a phrase
// would never match. "No route to host" gives noNetwork, while "Connection refused", an unrelated
// message or an empty text gives serverUnavailable.
ConnectionErrorType typeOfText(const QString& text) {
    static const QStringList noNetworkPhrases{
        QStringLiteral("network is unreachable"), QStringLiteral("no route to host"),
        QStringLiteral("no address associated"),  QStringLiteral("failed host lookup"),
        QStringLiteral("getaddrinfo failed"),
    };
    const QString lower = text.toLower();
    for (const QString& phrase : noNetworkPhrases) {
        if (lower.contains(phrase))
            return ConnectionErrorType::noNetwork;
    }
    // A refused connection lands here too: the network answered, the server did not.
    return ConnectionErrorType::serverUnavailable;
}

QString unknownFailureText() {
    return QCoreApplication::translate("ConnectionError", "Unknown error");
}

} // namespace

bool isConnectionError(const std::exception& error) {
    // Every transport failure is a socket or HTTP-protocol failure of the client.
    if (dynamic_cast<const TransportError*>(&error) != nullptr)
        return true;
    return hasTransportPhrase(errorText(error));
}

// A null pointer, or something thrown that is not a std::exception, does not count as a connection
// error. Catching by reference keeps the dynamic type, which the TransportError cast in the other
// overload needs.
bool isConnectionError(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return isConnectionError(e);
    } catch (...) {
        return false;
    }
}

bool isRefusal(const std::exception_ptr& error) {
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& refusal) {
        // Both ends matter: 400 and 499 are refusals, 399 and 500 are not.
        return refusal.status() >= 400 && refusal.status() < 500;
    } catch (...) {
        return false;
    }
}

ConnectionErrorType detectErrorType(const std::exception& error) {
    return typeOfText(errorText(error));
}

ConnectionErrorType detectErrorType(const std::exception_ptr& error) {
    // A null pointer reads as an empty text here and so ends as serverUnavailable.
    return typeOfText(failureText(error));
}

QString failureText(const std::exception_ptr& error) {
    // LoadState::finish() relies on this: a load that succeeded passes null and gets an empty
    // failure text.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return errorText(e);
    } catch (...) {
        return unknownFailureText();
    }
}

QString failedActionNotice(const std::exception& error) {
    if (isConnectionError(error))
        return AppLocalizations::serverUnavailable();
    return AppLocalizations::errorGeneric(errorText(error));
}

QString failedActionNotice(const std::exception_ptr& error) {
    if (isConnectionError(error))
        return AppLocalizations::serverUnavailable();
    return AppLocalizations::errorGeneric(failureText(error));
}
