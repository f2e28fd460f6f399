/*
 * Holds the shared configuration to fixed values for the main window: its label, title, initial
 * size and minimum size.
 */
#include "app/host_config.hpp"

#include <gtest/gtest.h>

TEST(HostConfig, MainWindowHasTheProductSizes) {
    const auto& config = corvane::host::host_config();
    EXPECT_EQ(config.window_label, "main");
    EXPECT_EQ(config.window_title, "Corvane");
    EXPECT_EQ(config.initial_size.width, 1280);
    EXPECT_EQ(config.initial_size.height, 800);
    EXPECT_EQ(config.minimum_size.width, 800);
    EXPECT_EQ(config.minimum_size.height, 600);
}
