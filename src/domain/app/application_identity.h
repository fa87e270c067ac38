#pragma once

#include <QString>

// The application's reverse-domain identifier, sent where a server asks who
// is calling (the map tile servers' usage policy).
QString applicationId();
