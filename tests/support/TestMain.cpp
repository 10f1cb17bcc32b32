// The main of every test program. Each program is built with the environment
// its tests expect (headless SDL drivers, where the built resources and the
// sources are, its own fixture folders); the values are set here unless the
// caller's environment already has them, so a test program runs the same from
// ctest, from a shell or under a debugger.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

int main(int argc, char** argv) {
    for (const zx::test::EnvDefault* e = zx::test::kEnvDefaults; e->name; ++e)
        ::setenv(e->name, e->value, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
