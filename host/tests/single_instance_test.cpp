/*
 * Plays two program starts within one process, sharing a directory that identifies the instance.
 * The second start hands over and triggers the callback of the first, and destroying the first
 * frees the place.
 */
#include "app/single_instance.hpp"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

using corvane::host::SingleInstance;

TEST(SingleInstance, ASecondStartHandsOverToTheFirst) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("corvane-instance-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    int activations = 0;
    {
        SingleInstance first;
        ASSERT_EQ(first.acquire(dir.string(), [&] { ++activations; }), SingleInstance::Outcome::first);
        SingleInstance second;
        EXPECT_EQ(second.acquire(dir.string(), [] {}), SingleInstance::Outcome::handed_over);
        // The activation arrives through the main context, so it must be turned; the limit ends
        // the loop if nothing comes.
        for (int i = 0; i < 5000 && activations == 0; ++i) g_main_context_iteration(nullptr, FALSE);
        EXPECT_EQ(activations, 1);
    }
    // With the first gone, the next start is the first again.
    SingleInstance next;
    EXPECT_EQ(next.acquire(dir.string(), [] {}), SingleInstance::Outcome::first);
    fs::remove_all(dir);
}
