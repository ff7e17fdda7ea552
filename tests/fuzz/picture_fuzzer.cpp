// Feeds arbitrary bytes to the picture loading of a picture command: the input is written as
// "fuzz.png" into a private folder and loaded through TPicture with the real Qt decoder. The
// only acceptable failure is one of the layer's own exceptions; anything else is a finding.
#include "components/application.h"
#include "components/errors.h"
#include "components/picture.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int applicationArgc = 1;
    static char* applicationArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    components::Application->Initialize(applicationArgc, applicationArgv);

    static std::string folder = "/tmp/orbiterra-fuzz-XXXXXX";
    if (!::mkdtemp(folder.data()) || ::chdir(folder.c_str()) != 0) {
        std::perror("orbiterra fuzzer: no private folder");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen("fuzz.png", "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    components::TPicture picture;
    try {
        picture.LoadFromFile("fuzz.png");
    } catch (const components::Exception&) {
    }
    return 0;
}
