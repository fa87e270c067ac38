/*
 * Turns a pairing code, an expiry time and a pairing state into what the activation screen
 * displays. The functions hold no state, and the clock is passed in as an argument. The seconds
 * given by remainingSeconds are in the form that pairingCountdown and countdownTone take.
 */
#include "domain/auth/pairing_display.h"

#include <QCoreApplication>

QString formatPairingCode(const QString& code) {
    if (code.size() != 6)
        return code;
    return code.left(3) + QLatin1Char(' ') + code.right(3);
}

int remainingSeconds(const QDateTime& expiry, const QDateTime& now) {
    if (!expiry.isValid())
        return 0;
    const qint64 ms = now.toUTC().msecsTo(expiry.toUTC());
    // 1999 ms gives 1, so the result reaches 0 while up to 999 ms are still left.
    return ms <= 0 ? 0 : static_cast<int>(ms / 1000);
}

QString pairingCountdown(int seconds) {
    const int safe = std::max(seconds, 0);
    // Only the seconds are padded and minutes never roll into hours: 65 reads "1:05", 3600 reads
    // "60:00".
    return QStringLiteral("%1:%2").arg(safe / 60).arg(safe % 60, 2, 10, QLatin1Char('0'));
}

CountdownTone countdownTone(int seconds) {
    return seconds >= 30 ? CountdownTone::calm : CountdownTone::urgent;
}

QString pairingStateMessage(PairingState state) {
    switch (state) {
    case PairingState::idle:
    case PairingState::starting:
        return QCoreApplication::translate("PairingScreen", "Starting activation...");
    case PairingState::claiming:
        return QCoreApplication::translate("PairingScreen", "Retrieving credentials...");
    case PairingState::completed:
        return QCoreApplication::translate("PairingScreen", "Activation successful!");
    case PairingState::rejected:
        return QCoreApplication::translate("PairingScreen", "Activation rejected by administrator.");
    case PairingState::expired:
        return QCoreApplication::translate("PairingScreen", "Activation code expired.");
    // Named here instead of under a default, so that the compiler can warn when a new state is not
    // handled.
    case PairingState::waitingApproval:
    case PairingState::error:
        break;
    }
    return QString();
}
