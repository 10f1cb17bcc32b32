// What the desktop host reads from outside: encoded saved texts handed to
// "Decode_data", and its own state files as found on disk (edited by hand,
// damaged, or left by another version).
//
// Input: the first byte picks the target: the decoder, or one of the state
// files, which the rest becomes before a host starts on that folder.
#include "host/desktop/DesktopHost.h"

#include <cstdint>
#include <string>

#include "engine/base/Clock.h"
#include "fuzz/FuzzSupport.h"
#include "host/desktop/DataCodec.h"

namespace {

constexpr const char* kStateFiles[] = {"game_service.json", "cloud.json", "ads.json",
                                       "settings.json"};

void Decode(std::string_view input) {
    using zx::DataCodec;
    // Only what encode() makes decodes, and it decodes to what was encoded.
    if (const auto decoded = DataCodec::decode(input);
        decoded && DataCodec::encode(*decoded) != input)
        zx::fuzz::Finding("two encoded texts decode to the same text");
    if (DataCodec::decode(DataCodec::encode(input)) != std::string(input))
        zx::fuzz::Finding("a text does not come back through the encoding");
}

void StartOn(const char* file, std::string_view content) {
    const std::string folder = zx::fuzz::ScratchFolder() + "/data";
    zx::fuzz::EmptyFolder(folder);
    const std::string path = folder + "/host/" + file;
    zx::fuzz::WriteFile(path, content);
    {
        zx::DesktopHost host(folder, "", "en");
        // The operations that read what the files hold.
        for (const char* op : {"isSignInPlus", "CheckLoadDataForCloud", "LoadDataSuccess",
                               "isViedeoAd", "GetVideoRewardCallBackStatus", "GetMetapsResult"})
            host.call(op, {});
        host.call("RecordScore", {"12", "G"});
        host.call("AchievementsClear", {"26"});
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zx::fuzz::QuietLog();
    zx::Clock::useVirtual(zx::fuzz::kNow);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view rest = zx::fuzz::AsText(data + 1, size - 1);
    const int target = data[0] % 5;
    if (target == 0)
        Decode(rest);
    else
        StartOn(kStateFiles[target - 1], rest);
    return 0;
}
