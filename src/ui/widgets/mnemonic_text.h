#pragma once

#include <QString>

// Buttons, check boxes, radio buttons, tabs and menu entries read a single
// "&" in their text as the mark of a keyboard mnemonic: "Bar & Café" would
// show "Bar  Café" with the space underlined and take Alt+Space. A record's
// name goes through escapeMnemonic() before it becomes such a text, so it
// shows as typed. Combo box items and labels without a buddy show "&" as it
// is and need nothing.
QString escapeMnemonic(const QString& text);

// What such a widget shows for `text`: "&&" as "&", a lone "&" dropped. The
// name a screen reader hears for a text made by escapeMnemonic() is the
// record's name again.
QString plainFromMnemonic(const QString& text);
