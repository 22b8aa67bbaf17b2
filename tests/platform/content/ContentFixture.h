#pragma once
#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentTestTypes.h"
#include "platform/content/Resources.h"
#include "support/FrameHarness.h"
#include "support/TempContent.h"

// A fresh engine with the test types registered and an empty content folder of its own.
class ContentTest : public ::testing::Test {
protected:
    ContentTest() { contenttest::RegisterContentTestTypes(engine::ComponentRegistry::Of(h.engine())); }

    engine::test::FrameHarness h;
    TempContent content;
};
