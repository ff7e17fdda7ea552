/*
 * Runs the widget tests between starting and releasing the application, offscreen unless
 * QT_QPA_PLATFORM is already set.
 */
#include "components/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // gtest has taken its own flags out of argv by now, and the platform must be chosen before Qt
    // starts.
    components::Application->Initialize(argc, argv);
    const int result = RUN_ALL_TESTS();
    components::Application->ReleaseAll();
    return result;
}
