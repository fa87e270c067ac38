#pragma once

#include <QString>

// The application's reverse-domain identifier, sent where a server asks who
// is calling (the map tile servers' usage policy); also the name of its
// desktop entry, icon and AppStream metadata under packaging/.
QString applicationId();
