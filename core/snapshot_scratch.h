// The one snapshot document a search thread reads file after file into.
#pragma once

#include "core/snapshot_document.h"
#include "vellum/search/rvf_search.h"

namespace wenlocke {

class SnapshotScratch final : public vellum::ScratchDocument {
public:
    vellum::TCustomRVData& Renew() override
    {
        Doc.Reset();
        return Doc.Data;
    }

    // Configured as the snapshot view's; a caller may set further options once, which Renew keeps.
    SnapshotDocument Doc;
};

} // namespace wenlocke
