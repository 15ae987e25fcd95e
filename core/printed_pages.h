// A snapshot or a comparison on paper (a PDF file or a printer): laid out by the engine for the
// page's width, split into pages between lines, each page headed by the notebook and the saves
// and numbered at its foot. A comparison keeps the marks the view paints.
#pragma once

#include "core/snapshot_comparison.h"
#include "platform/page_surface.h"

#include <string>

namespace wenlocke {

// The rows of a page above and below the document: the heading with its rule, the page number.
constexpr int kPageHeadingHeight = 30;
constexpr int kPageFootHeight = 24;

// The heading of every page (UTF-8): "购物清单 · 2024年3月11日 08:15 → 2024年3月12日 09:30", or with
// one save only its time. A save whose name is not a stamp is named as it is; without a notebook
// the saves stand alone.
std::string PageHeading(const std::string& notebook, const std::string& older, const std::string& newer = {});

// "第 2 页，共 5 页"
std::u16string PageNumberText(int page, int pageCount);

// Lays DATA out for SURFACE's page width (it is formatted again, on the surface's reference
// canvas) and prints it, HEADING atop every page. MARKS, when given, are those of the comparison
// DATA shows. Returns the number of pages printed; 0 when the surface refused a page.
int PrintDocument(vellum::FixedClientData& data, const std::string& heading, platform::PageSurface& surface,
                  const vellum::compare::ComparisonStyles* marks = nullptr);

// The comparison as the view shows it inline, printed; 0 also when nothing was compared.
int PrintComparison(SnapshotComparison& comparison, const std::string& heading, platform::PageSurface& surface);

} // namespace wenlocke
