// What a program's start does for the layers the comparison stands on: the writers' item kinds
// and the table's.
#include "vellum/export/rtf_context.h"
#include "vellum/table/item_kinds.h"

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Environment {
public:
    void SetUp() override
    {
        vellum::RegisterRtfItemWriters();
        vellum::RegisterItemKinds();
    }
};

const ::testing::Environment* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

} // namespace
