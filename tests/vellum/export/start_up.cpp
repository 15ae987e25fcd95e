// What every program's start does before the tests run: the RTF writers of item kinds registered.
#include "vellum/export/rtf_context.h"

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Environment {
public:
    void SetUp() override { vellum::RegisterRtfItemWriters(); }
};

const ::testing::Environment* const kStartUp = ::testing::AddGlobalTestEnvironment(new StartUp);

} // namespace
