#pragma once

#include <QString>

// Progress of one device pairing. Transitions happen only inside PairingService.
enum class PairingState { idle, starting, waitingApproval, claiming, completed, rejected, expired, error };

// "PairingState.waitingApproval" style text form.
QString pairingStateName(PairingState state);
