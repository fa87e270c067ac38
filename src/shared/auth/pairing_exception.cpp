/*
 * Builds the prefixed UTF-8 text once, since what() returns a pointer into it.
 */
#include "shared/auth/pairing_exception.h"

// m_message has to stay declared before m_whatUtf8, because toString() reads it during
// initialisation.
PairingException::PairingException(QString message)
    : m_message(std::move(message)), m_whatUtf8(toString().toUtf8()) {}
