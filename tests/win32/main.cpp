/*
 * Runs the GoogleTest suite between the application's Initialize and ReleaseAll, returning the
 * suite's result.
 */
#include "components/application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    components::Application->Initialize(argc, argv);
    const int result = RUN_ALL_TESTS();
    components::Application->ReleaseAll();
    return result;
}
