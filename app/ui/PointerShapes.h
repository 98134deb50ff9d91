#pragma once
// The pointer's shapes, loaded once at start. The X11 platform reads a
// shape's cursor-theme files the first time a window takes it (the text
// cursor over a text field, for one); taken first during a show, that would
// be the show's thread reading files.
namespace PointerShapes {

// Loads every shape the program's windows take into the platform's cache, on
// every screen. Call once the first window is up and before a show can start.
void LoadAhead();

}  // namespace PointerShapes
