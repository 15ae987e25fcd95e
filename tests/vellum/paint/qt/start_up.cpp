// What every program's start does before the tests run: the painters of item kinds registered.
#include "vellum/paint/item_painters.h"

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Environment {
public:
    void SetUp() override { vellum::RegisterItemPainters(); }
};

const ::testing::Environment* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

} // namespace
