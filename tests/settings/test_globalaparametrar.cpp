#include <gtest/gtest.h>
TEST(Tom, Tom) { SUCCEED(); }
