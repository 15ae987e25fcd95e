// The Windows face names that stored documents and the window ask for, made known to Qt.
#pragma once

namespace platform {

// Registers every face of FaceSubstitutions() ("宋体", "Arial", ...) as a Qt font substitution
// for its installed families, so that widget fonts named by those faces find them. Needs the
// application object; the window's start-up and the benchmarks that draw through Qt call it.
void InstallFontSubstitutions();

} // namespace platform
