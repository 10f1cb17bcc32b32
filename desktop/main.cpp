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
    // glibc raises its mmap threshold to the size of each large block freed
    // (up to 32 MB): once the first atlas page has been freed, every picture
    // decoded later comes from the heap, and what a scene change frees stays
    // resident. A fixed threshold keeps the pixel buffers in mappings of
    // their own, given back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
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
