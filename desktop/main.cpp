// zumbrelix: the game on a Linux desktop, in a window or headless.
// `zumbrelix --help` lists the options.

#include <cstdio>
#include <string>
#include <vector>

#include "desktop/Options.h"
#include "desktop/Runner.h"

int main(int argc, char** argv) {
    using namespace zx::desktop;
    const zx::desktop::ParsedOptions parsed = parseOptions({argv + 1, argv + argc});
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zumbrelix: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(helpText("zumbrelix").c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zumbrelix %s\n", ZX_VERSION);
        return 0;
    }
    return runProgram(options);
}
