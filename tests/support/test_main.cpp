// The one main of every test program: the application connects to the backend the program
// links, the tests run, and the window system is let go before the program's globals are.
#include "components/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // A death test starts the program anew rather than forking a process that holds a
    // connection to the window system.
    testing::GTEST_FLAG(death_test_style) = "threadsafe";
#ifndef _WIN32
    // A Qt program needs no display: it runs on Qt's offscreen platform unless told otherwise,
    // also when the build lists its tests. Other backends do not read this.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
    // Listing the tests runs none: it needs no display, also where the backend has no
    // offscreen mode.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The tests stand in for the program, and name themselves as it does where no executable does.
    components::Application->Initialize(argc, argv, {.name = "orbiterra", .endedNotice = {}});
    const int result = RUN_ALL_TESTS();
    components::Application->ReleaseAll();
#ifdef __EMSCRIPTEN__
    // In the browser, main may have waited for the page on the way; a main that returns after
    // such a wait ends nothing, so the runtime is ended here with the result.
    emscripten_force_exit(result);
#endif
    return result;
}
