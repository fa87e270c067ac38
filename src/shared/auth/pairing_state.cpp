/*
 * Gives each pairing state its text form.
 */
#include "shared/auth/pairing_state.h"

QString pairingStateName(PairingState state) {
    // The switch has no default label, so a compiler can warn when a new state lacks a case. Until
    // one is added, this starting value makes such a state read "PairingState.idle".
    const char* name = "idle";
    switch (state) {
    case PairingState::idle:
        name = "idle";
        break;
    case PairingState::starting:
        name = "starting";
        break;
    case PairingState::waitingApproval:
        name = "waitingApproval";
        break;
    case PairingState::claiming:
        name = "claiming";
        break;
    case PairingState::completed:
        name = "completed";
        break;
    case PairingState::rejected:
        name = "rejected";
        break;
    case PairingState::expired:
        name = "expired";
        break;
    case PairingState::error:
        name = "error";
        break;
    }
    return QStringLiteral("PairingState.") + QLatin1String(name);
}
