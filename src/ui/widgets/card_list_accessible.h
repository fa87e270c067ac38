#pragma once

// Makes every CardListView reach screen readers as a list whose items are
// its cards: named by the model's accessible text, with the card's buttons
// as their actions. Installed once, by the first card list.
void installCardListAccessibility();
