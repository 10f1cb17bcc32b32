// The hero-level file as shipped or replaced: any bytes give a list (empty
// when the file does not parse), never a crash or a hang.
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "fuzz/FuzzSupport.h"
#include "game/records/LevelData.h"
#include "game/records/LevelItem.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace zx;
    fuzz::QuietLog();
    FileUtils::getInstance()->setResourceRoot(fuzz::ScratchFolder());
    FileUtils::getInstance()->setSearchPaths({});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zx;
    fuzz::WriteFile(fuzz::ScratchFolder() + "/data/fuzz.xml", fuzz::AsText(data, size));
    const Array* levels = game::LevelData::LoadDataFromXML("fuzz");
    if (!levels)
        fuzz::Finding("the level list is null");
    for (Ref* object : *levels)
        if (!dynamic_cast<game::LevelItem*>(object))
            fuzz::Finding("the level list holds something else than levels");
    MessageBox::clearRecorded();
    AutoreleasePool::instance().drain();
    return 0;
}
