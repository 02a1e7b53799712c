/*
 * Shows that the test framework and a standard mutex build and run.
 */
#include <gtest/gtest.h>
#include <mutex>
TEST(Smoke, Runs) { std::mutex m; std::lock_guard g(m); EXPECT_EQ(1 + 1, 2); }
