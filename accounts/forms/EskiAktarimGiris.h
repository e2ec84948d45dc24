#pragma once
// What the import forms of the older products offer the settings form through the entry-point
// table: its two buttons open them.

namespace eskiaktarimgiris {

// Fills the two import slots of shell::entryPoints(): each form is made on first use with the
// button's form as owner and shown modally.
void installEntryPoints();

} // namespace eskiaktarimgiris
