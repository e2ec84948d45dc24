#pragma once
// The program's look: Qt's Fusion style with one application style sheet (in place of the skins).

namespace shell {

// Sets Fusion and the style sheet on the running QApplication; calling it again changes nothing.
void applyAppStyle();

} // namespace shell
