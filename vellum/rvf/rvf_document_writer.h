// The writing pass over one document, shared by the public writing calls and by the records
// that hold a whole document of their own (note texts).
#pragma once

#include "vellum/rvf/rvf_write_buffer.h"
#include "vellum/rvf/rvf_writer.h"

namespace vellum {

// Writes DATA in MODE over RANGE (whole when null) into OUT. DEPTH counts the documents that
// enclose this one in the output; beyond the reader's nesting limit the call fails. Throws
// EVellumError and std::bad_alloc; the public calls catch them.
bool WriteRvfDocument(const TCustomRVData& data, RvfWriteBuffer& out, RvfWriteMode mode,
                      const RvfItemRange* range, const RvfWriteSources& sources, int depth);

} // namespace vellum
