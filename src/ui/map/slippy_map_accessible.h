#pragma once

// Lets assistive technology see a SlippyMap's markers as buttons named after
// what they show, each one pressable, beside the map's own controls.
// Installed once; SlippyMap calls it when built.
void installSlippyMapAccessibility();
