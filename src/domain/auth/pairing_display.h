#pragma once

#include "shared/auth/pairing_state.h"

#include <QDateTime>
#include <QString>

// Rules of the activation screen, kept out of the widget so tests call them directly.

// A 6-character code reads as two groups of three ("ABC DEF"); any other
// length is shown as it is.
QString formatPairingCode(const QString& code);

// Whole seconds (truncated) from now until the expiry, never negative.
int remainingSeconds(const QDateTime& expiry, const QDateTime& now);

// "m:ss", the same in both languages: 299 seconds read "4:59".
QString pairingCountdown(int seconds);

// How the countdown is drawn: calm while 30 seconds or more remain, urgent below.
enum class CountdownTone { calm, urgent };
CountdownTone countdownTone(int seconds);

// The message under the progress indicator or in the error view of each
// state; empty for waitingApproval and for error, whose message comes from
// the controller.
QString pairingStateMessage(PairingState state);
