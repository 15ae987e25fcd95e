// How the main window sets up its snapshot view for reading: the style sheet RVStyle1 as the
// window starts with it, and the view's RVF options (the document itself: snapshot_document.h).
#pragma once

#include "vellum/document/document_types.h"
#include "vellum/style/rv_style.h"

namespace wenlocke {

// rvfoSavePicturesBody, rvfoSaveControlsBody, rvfoSaveBinary, rvfoSaveTextStyles,
// rvfoSaveParaStyles, rvfoSaveDocProperties and rvfoLoadDocProperties.
constexpr vellum::TRVFOptions kSnapshotRvfOptions = 0xCC43;

// Fills STYLE with the window's initial text and paragraph styles; no list styles.
void SetupSnapshotStyle(vellum::TRVStyle& style);

} // namespace wenlocke
