/*
 * Manages list styles. Each list holds its levels, a one-level-preview flag and a 32-bit identity
 * that is made on first request from a per-thread random generator and that is written and read
 * under the name LstID. Comparisons, copies, merges and writing can call ListID() and so give a
 * list its identity as a side effect. The collection looks up levels by list and level number and
 * clears image-list references across all lists.
 */
#include "vellum/style/list_info.h"

#include <algorithm>
#include <random>

#include "platform/checked_math.h"
#include "vellum/style/property_builders.h"

namespace vellum {

namespace {

// A random number in 1 .. 2^31 - 2, for identities that must be unlikely to collide. Lists are
// made on worker threads too (snapshots read for a comparison or a search): a generator each.
int32_t RandomIdentity()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int32_t> range(1, 0x7FFFFFFE);
    return range(generator);
}

PropertyInfo LevelsProperty()
{
    PropertyInfo p;
    p.Name = "Levels";
    p.Kind = PropertyKind::Collection;
    p.GetCollection = [](const Persistent& o) -> const RvCollection* {
        return &static_cast<const TRVListInfo&>(o).Levels;
    };
    p.CollectionForWrite = [](Persistent& o) -> RvCollection* { return &static_cast<TRVListInfo&>(o).Levels; };
    return p;
}

} // namespace

int32_t TRVListInfo::ListID() const
{
    // 0 means no identity yet. RandomIdentity never returns 0, so one draw sets it, and a stored 0
    // that was read back is replaced on the next request.
    while (FListID == 0)
        FListID = RandomIdentity();
    return FListID;
}

bool TRVListInfo::HasNumbering() const
{
    for (int i = 0; i < Levels.Count(); ++i) {
        if (Levels[i].HasNumbering())
            return true;
    }
    return false;
}

bool TRVListInfo::HasTextNumbering() const
{
    for (int i = 0; i < Levels.Count(); ++i) {
        if (IsTextNumberedListType(Levels[i].ListType))
            return true;
    }
    return false;
}

const TRVListLevel* TRVListInfo::LevelAt(int level) const
{
    if (level < 0 || Levels.Count() == 0)
        return nullptr;
    // Levels past the last reuse the last one: with 3 levels, level 7 gives Levels[2]. A negative
    // level or an empty list gives null.
    return &Levels[std::min(level, Levels.Count() - 1)];
}

void TRVListInfo::RemoveImageList(const RvImageList* imageList)
{
    for (int i = 0; i < Levels.Count(); ++i) {
        if (Levels[i].ImageList == imageList)
            Levels[i].ImageList = nullptr;
    }
}

void TRVListInfo::Assign(const TCustomRVInfo& source)
{
    TCustomRVInfo::Assign(source);
    const auto* src = dynamic_cast<const TRVListInfo*>(&source);
    if (!src)
        return;
    Levels.Assign(src->Levels);
    OneLevelPreview = src->OneLevelPreview;
    // The identity is copied only when this list sits in a list collection that allows it;
    // otherwise the list keeps its own, and the source may still gain one from this call.
    auto* lists = dynamic_cast<TRVListInfos*>(Collection());
    if (lists && lists->AllowAssignListID)
        FListID = src->ListID();
}

bool TRVListInfo::EqualTo(const TCustomRVInfo& other, bool ignoreReferences) const
{
    const auto* o = dynamic_cast<const TRVListInfo*>(&other);
    if (!o || OneLevelPreview != o->OneLevelPreview || Levels.Count() != o->Levels.Count())
        return false;
    // Identities are compared only when references count, and either list may be given one here.
    if (!ignoreReferences && ListID() != o->ListID())
        return false;
    for (int i = 0; i < Levels.Count(); ++i) {
        if (!Levels[i].IsEqual(o->Levels[i]))
            return false;
    }
    return true;
}

int32_t TRVListInfo::Similarity(const TCustomRVInfo& other) const
{
    const auto* o = dynamic_cast<const TRVListInfo*>(&other);
    if (!o)
        return 0;
    // Scores 50 for the same identity and 100 for the same preview flag, plus each shared level's
    // similarity, minus 100 per level that only one side has: 3 levels against 5 costs 200. The
    // sum is saturated into int32.
    int64_t score = ListID() == o->ListID() ? 50 : 0;
    score += OneLevelPreview == o->OneLevelPreview ? 100 : 0;
    int common = std::min(Levels.Count(), o->Levels.Count());
    for (int i = 0; i < common; ++i)
        score += Levels[i].SimilarityValue(o->Levels[i]);
    score -= 100 * int64_t{std::max(Levels.Count(), o->Levels.Count()) - common};
    return platform::Saturate(score, platform::kInt32Range);
}

std::span<const PropertyInfo> TRVListInfo::Properties() const
{
    static const PropertyInfo own[] = {
        LevelsProperty(),
        props::Boolean<&TRVListInfo::OneLevelPreview>("OneLevelPreview", false),
    };
    // Built once, with the base properties first and then Levels and OneLevelPreview.
    static const std::vector<PropertyInfo> table = JoinProperties({BaseProperties(), own});
    return table;
}

void TRVListInfo::WriteDefinedProperties(DefinedPropertyWriter& writer) const
{
    writer.WriteInteger("LstID", ListID());
}

DefinedRead TRVListInfo::ReadDefinedProperty(std::string_view name, const DefinedValue& value)
{
    if (name != "LstID")
        return DefinedRead::NotDefined;
    const int64_t* id = std::get_if<int64_t>(&value);
    // Only an integer within int32 is accepted; anything else gives InvalidValue, and other names
    // give NotDefined.
    if (!id || *id < INT32_MIN || *id > INT32_MAX)
        return DefinedRead::InvalidValue;
    FListID = static_cast<int32_t>(*id);
    return DefinedRead::Read;
}

// ---- TRVListInfos ----

const TRVListLevel* TRVListInfos::FindLevel(int listNo, int level) const
{
    if (!IsValidIndex(listNo))
        return nullptr;
    // An out-of-range list number gives null; level numbers clamp as in LevelAt.
    return (*this)[listNo].LevelAt(level);
}

void TRVListInfos::RemoveImageList(const RvImageList* imageList)
{
    for (int i = 0; i < Count(); ++i)
        (*this)[i].RemoveImageList(imageList);
}

bool TRVListInfos::ReservesTarget(const TCustomRVInfo& source) const
{
    return static_cast<const TRVListInfo&>(source).HasNumbering();
}

void TRVListInfos::AppendedInMerge(const TCustomRVInfo& source, TCustomRVInfo& copy)
{
    // The copy takes the source's identity rather than a new one, and the source is given one
    // first if it has none.
    static_cast<TRVListInfo&>(copy).SetListID(static_cast<const TRVListInfo&>(source).ListID());
}

} // namespace vellum
