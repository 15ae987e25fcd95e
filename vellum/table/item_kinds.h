// Every item kind the engine knows, registered in every layer that does something for it. The
// table layer is the highest that sees all of them (layout, painting, RTF and tables).
#pragma once

namespace vellum {

// Fills the tables each layer dispatches item kinds by: the layout's measures, the painters and
// the RTF writers of the built-in kinds, and the table kind's class, RVF writer, painter and RTF
// writer. Every program calls it once at start-up, before a document is read on another thread;
// later calls, from any thread, change nothing.
void RegisterItemKinds();

} // namespace vellum
