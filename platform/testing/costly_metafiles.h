// Small enhanced metafiles whose single records are costly to draw: each kind is a way a file
// of a few kilobytes can ask the canvas for seconds of work or gigabytes of memory inside one
// record, where a budget read between records cannot stop it, or hold more memory with every
// few bytes of records. Tests play them on the Qt canvas within the play budget, the metafile
// fuzz target keeps them in its corpus and a benchmark opens a snapshot holding one. The same
// kind and size give the same bytes on every machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::testing {

enum class CostlyMetafile {
    CrossingClipPaths,    // self-crossing clip paths combined by exclusive-or and intersection
    CrossingPolygon,      // one filled polygon of 15,000 points zigzagging across the frame
    LongDashedLines,      // dashed polylines, thin and wide, running far past the frame
    ManyRectClip,         // a clip region of 1,000 rectangles selected 60 times
    SavesUnderClip,       // 65,535 saved states under a 1,000-rectangle clip
    ClipCopiesUnderSaves, // a clip path of 12,288 corners, then 3,200 saves each narrowing it
};

struct CostlyMetafileKind {
    CostlyMetafile kind;
    std::string_view name; // file name in the fuzz corpus
};

// Every kind, in the order above.
const std::vector<CostlyMetafileKind>& CostlyMetafileKinds();

// The EMF of KIND; its frame is 400 x 300 pixels of a 96-dpi reference device.
std::string MakeCostlyMetafile(CostlyMetafile kind);

} // namespace platform::testing
