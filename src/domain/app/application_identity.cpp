/*
 * Returns one fixed identifier, built at compile time without heap allocation.
 */
#include "domain/app/application_identity.h"

QString applicationId() {
    return QStringLiteral("com.tavoplin.TavoPlin");
}
