// zumbrelix: the game on a Linux desktop, in a window or headless.
// `zumbrelix --help` lists the options.

#include <cstdio>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "desktop/Options.h"
#include "desktop/Runner.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // glibc raises its mmap threshold to the size of each large block freed;
    // after a screenshot's buffers (a few MB each) went, the next ones came
    // from the heap and what they left stayed resident, a few MB more after
    // some screenshots than after others. Blocks from 4 MB up (whole decoded
    // pictures) keep mappings of their own, given back when freed; smaller
    // ones reuse the heap, which costs no page faults.
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
#endif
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
