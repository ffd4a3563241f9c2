#pragma once

// Keeps the mouse wheel for scrolling: a slider, spin box or combo box
// inside a scrolled page takes the wheel only while it has the keyboard
// focus; otherwise the wheel goes on to the page, so a parent scrolling
// past such a control does not change it. These controls also stop taking
// the focus from the wheel itself (a click or Tab gives it). Installed once
// on the application; later calls do nothing.
void installWheelGuard();
