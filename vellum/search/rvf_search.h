// Counting a query in the bytes of one RVF document, for a search across many files: one call
// that reads as little of each file as its bytes allow. Three ways, cheapest first:
// 1. Ruled out: none of the bytes that would decode to one of the query's characters are there,
//    and the records read as lines of 8-bit text only. No text is made; most snapshots of a
//    search end here.
// 2. Lines: text records under style tables are read as lines (search_text_reader.h) without
//    building the document.
// 3. The whole read, the fallback: the document is read as the view reads it and its text
//    projection searched. The other two ways give exactly what it gives, or are not taken;
//    fuzz/rvf_fuzz.cpp checks that they agree.
#pragma once

#include "platform/codepage.h"
#include "vellum/document/custom_rv_data.h"
#include "vellum/search/text_matcher.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vellum {

// The one document a search thread reads every file into. Renew empties it and sets back what a
// read changes (the items, the style sheet's tables, the document's properties), so that each
// read starts as on a document just configured as the whole read's.
class ScratchDocument {
public:
    virtual ~ScratchDocument() = default;
    virtual TCustomRVData& Renew() = 0;
};

// Which way a file was searched.
enum class RvfSearchWay { RuledOut, Lines, WholeRead };

struct RvfSearchResult {
    RvfSearchWay way = RvfSearchWay::RuledOut;
    bool partial = false;    // the whole read broke off after some items: those were searched
    bool unreadable = false; // the whole read gave not one item
    size_t count = 0;
    TextMatch first; // the first match with its context, without item positions
};

// One query searched in file after file, on one thread.
class RvfSearch {
public:
    // SCRATCH serves this search alone while it runs.
    RvfSearch(std::u16string_view query, const MatchOptions& options, ScratchDocument& scratch);

    RvfSearchResult Search(std::string_view rvf);

private:
    bool RuledOut(std::string_view rvf);
    void ReadWhole(std::string_view rvf, RvfSearchResult& result);

    std::u16string m_query;
    MatchOptions m_options; // without item positions: a search counts and shows context only
    ScratchDocument& m_scratch;
    LineCounter m_counter;
    std::vector<platform::CodePage> m_codePages; // of the text styles a document starts with
};

} // namespace vellum
