// What a program's start does for the layers the comparison stands on: the writers' item kinds.
#include "vellum/export/rtf_context.h"

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Environment {
public:
    void SetUp() override { vellum::RegisterRtfItemWriters(); }
};

const ::testing::Environment* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

} // namespace
