// What the layout does for item kinds beyond their classes' own members: the measures it keeps in
// the table of item_kind_hooks.h.
#pragma once

namespace vellum {

// Puts the layout's entries for the built-in kinds (the list marker's measure) into the table.
// Called at start-up, before any document is formatted, on one thread; calling it again changes
// nothing.
void RegisterItemMeasures();

} // namespace vellum
