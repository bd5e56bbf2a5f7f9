#pragma once

// The special key codes that fk_Window::isSpecialKeyDown takes. A header of its own, needing no
// FLTK, so that code polling keys through another source (the game's key seam, a test's
// keyboard) names the same keys.
enum fk_SpecialKey {
    FK_ENTER = 6,
    FK_LEFT = 16,
    FK_RIGHT = 17,
    FK_UP = 18,
    FK_DOWN = 19,
};
