/*
 * Passes once game/form1.h compiles and the test binary links and starts.
 */
#include <gtest/gtest.h>
#include "game/form1.h"
TEST(Smoke, Builds) { SUCCEED(); }
