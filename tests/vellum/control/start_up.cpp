// What every program's start does before the tests run: every item kind registered.
#include "vellum/table/item_kinds.h"

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Environment {
public:
    void SetUp() override { vellum::RegisterItemKinds(); }
};

const ::testing::Environment* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

} // namespace
