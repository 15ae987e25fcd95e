#include "vellum/search/rvf_search.h"

#include "vellum/rvf/rv_memory_stream.h"
#include "vellum/rvf/rvf_reader.h"
#include "vellum/search/search_text_reader.h"
#include "vellum/style/rv_style.h"

#include <algorithm>
#include <utility>

namespace vellum {
namespace {

MatchOptions WithoutPositions(MatchOptions options)
{
    options.itemPositions = false;
    return options;
}

void AddCodePage(std::vector<platform::CodePage>& codePages, platform::CodePage codePage)
{
    if (std::find(codePages.begin(), codePages.end(), codePage) == codePages.end())
        codePages.push_back(codePage);
}

} // namespace

RvfSearch::RvfSearch(std::u16string_view query, const MatchOptions& options, ScratchDocument& scratch)
    : m_query(query), m_options(WithoutPositions(options)), m_scratch(scratch), m_counter(query, m_options)
{
    const TCustomRVData& data = m_scratch.Renew();
    for (int32_t styleNo = 0; styleNo < data.GetRVStyle()->TextStyles().Count(); ++styleNo)
        AddCodePage(m_codePages, data.CodePageOfStyle(styleNo));
}

RvfSearchResult RvfSearch::Search(std::string_view rvf)
{
    RvfSearchResult result;
    m_counter.Start(rvf);
    if (RuledOut(rvf))
        return result;
    if (ReadSearchText(m_scratch.Renew(), rvf, m_counter)) {
        result.way = RvfSearchWay::Lines;
        result.count = m_counter.Count();
        result.first = std::move(m_counter.First());
        return result;
    }
    ReadWhole(rvf, result);
    return result;
}

// The bytes tell alone that the document does not hold the query when none of the bytes that
// would decode to one of its characters are there in the code pages its text comes from.
bool RvfSearch::RuledOut(std::string_view rvf)
{
    if (!m_counter.CanRuleOut() || m_counter.MayHold(rvf, m_codePages))
        return false;
    SearchTextSources sources;
    if (!ScanSearchTextSources(m_scratch.Renew(), rvf, sources) || !sources.decodedOnly)
        return false;
    // The text comes from code pages already ruled out, or all of them are tried again.
    std::vector<platform::CodePage> all = m_codePages;
    for (platform::CodePage codePage : sources.codePages)
        AddCodePage(all, codePage);
    return all.size() == m_codePages.size() || !m_counter.MayHold(rvf, all);
}

void RvfSearch::ReadWhole(std::string_view rvf, RvfSearchResult& result)
{
    result.way = RvfSearchWay::WholeRead;
    TCustomRVData& data = m_scratch.Renew();
    TRVMemoryStream stream{std::string(rvf)};
    // A save cut short (a crash while writing) still holds the items before the cut: they are
    // searched, so that the newest save still tells whether the text was there.
    if (!ReadNumberedRvfStream(data, stream)) {
        result.partial = data.CountItems() > 0;
        result.unreadable = !result.partial;
        if (result.unreadable)
            return;
    }
    result.count = SearchableText(data, m_options).CountWithFirst(m_query, result.first);
}

} // namespace vellum
