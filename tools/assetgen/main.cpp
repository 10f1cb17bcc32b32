// assetgen: draws the game's own pictures (and sounds) at build time.
//
//   assetgen pictures <pictures.tsv> <outdir>        writes <outdir>/hd/*.png
//   assetgen sheet <pictures.tsv> <sheet.png> [--zoom=N] [prefix ...]
//                                                    a contact sheet to look at
//   assetgen --sheet <sheet.png> <pictures.tsv> [...] the same
//   assetgen screen <pictures.tsv> <layout> <out.png> a screen laid out to look at
//   assetgen sounds <sounds.tsv> <outdir>            writes <outdir>/data/*.wav
//   assetgen atlas <atlas.tsv> <pictures.tsv> <outdir>
//                                                    packs the drawn pictures on
//                                                    pages: <outdir>/hd/atlas/
//   assetgen kinds                                   lists the picture recipes

#include <cstdio>
#include <string>
#include <vector>

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/Sounds.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: assetgen pictures <pictures.tsv> <outdir>\n"
                 "       assetgen sheet <pictures.tsv> <sheet.png> [--zoom=N] [prefix ...]\n"
                 "       assetgen screen <pictures.tsv> <layout> <out.png>\n"
                 "       assetgen sounds <sounds.tsv> <outdir>\n"
                 "       assetgen atlas <atlas.tsv> <pictures.tsv> <outdir>\n"
                 "       assetgen kinds\n");
    return 2;
}

int run(const std::vector<std::string>& args) {
    using namespace zx::assetgen;
    const std::string command = args.empty() ? std::string() : args[0];
    if (command == "pictures" && args.size() == 3) {
        return runPicturesCommand(args[1], args[2]);
    }
    if (command == "sheet" && args.size() >= 3) {
        return runSheetCommand(args[1], args[2], {args.begin() + 3, args.end()});
    }
    if (command == "--sheet" && args.size() >= 3) {
        // the older spelling: assetgen --sheet <sheet.png> <pictures.tsv> [...]
        return runSheetCommand(args[2], args[1], {args.begin() + 3, args.end()});
    }
    if (command == "screen" && args.size() == 4) {
        return runScreenCommand(args[1], args[2], args[3]);
    }
    if (command == "sounds" && args.size() == 3) {
        return runSoundsCommand(args[1], args[2]);
    }
    if (command == "atlas" && args.size() == 4) {
        return runAtlasCommand(args[1], args[2], args[3]);
    }
    if (command == "kinds" && args.size() == 1) {
        for (const PictureKind& kind : pictureKinds()) {
            std::printf("%-14s %s\n", kind.name, kind.about);
        }
        return 0;
    }
    return usage();
}

} // namespace

int main(int argc, char** argv) {
    const int code = run({argv + 1, argv + argc});
    zx::assetgen::releaseDrawingCaches();
    return code;
}
