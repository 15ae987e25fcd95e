// What every program's start does before the tests run: the layout's measures of item kinds
// registered.
#include "vellum/layout/item_measures.h"

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Environment {
public:
    void SetUp() override { vellum::RegisterItemMeasures(); }
};

const ::testing::Environment* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

} // namespace
