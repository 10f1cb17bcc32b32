/*
 * Checks each call to the host against one fixed table before a backend sees it. call() finds the
 * operation by name, compares the number of arguments with the table's and only then passes both
 * to the backend's answer(). The same table yields the JNI signature of an operation, so the check
 * and the signature cannot disagree. A web address test for the platform's opener stands apart
 * from this path.
 */
#include "host/HostBridge.h"

#include <array>
#include <cctype>

#include "engine/base/Log.h"

namespace zx {
namespace {

// Each row gives the name, the number of text arguments and whether a text comes back. A wrong
// count makes call() refuse correct calls, and a wrong count or flag changes the signature:
// "localpush" with 2 and false gives "(Ljava/lang/String;Ljava/lang/String;)V". The array lives as
// long as the program, so pointers and spans into it stay valid.
constexpr std::array kOperations = {
    // Data, locale, time.
    HostOperation{"Encode_data", 1, true},
    HostOperation{"Decode_data", 1, true},
    HostOperation{"getStringFromKey", 2, true},
    HostOperation{"GetPreferredLanguage", 0, true},
    HostOperation{"GetPreferredLanguageDteail", 0, true},
    HostOperation{"getDayMMdd", 0, true},
    HostOperation{"getTimeHHMM", 0, true},
    // Platform services.
    HostOperation{"OpenURL", 1, false},
    HostOperation{"showLoading", 0, false},
    HostOperation{"hideLoading", 0, false},
    HostOperation{"localpush", 2, false},
    HostOperation{"LogEvent", 2, false},
    HostOperation{"ShareSNS", 2, false},
    // Game service and cloud.
    HostOperation{"GooglePlusLogIn", 0, false},
    HostOperation{"GooglePlusLogOut", 0, false},
    HostOperation{"isSignInPlus", 0, true},
    HostOperation{"RecordScore", 2, false},
    HostOperation{"ShowLeaderboard", 0, false},
    HostOperation{"ShowAchievements", 0, false},
    HostOperation{"AchievementsClear", 1, false},
    HostOperation{"SaveDataForCloud", 1, false},
    HostOperation{"LoadDataForCloud", 0, false},
    HostOperation{"LoadDataSuccess", 0, true},
    HostOperation{"CheckLoadDataForCloud", 0, true},
    // Advertising.
    HostOperation{"InitAd", 0, false},
    HostOperation{"HideBannerAd", 2, false},
    HostOperation{"InitFullAd", 0, false},
    HostOperation{"ReadyFullAd", 0, false},
    HostOperation{"isViedeoAd", 0, true},
    HostOperation{"ShowVideoReward", 0, false},
    HostOperation{"GetVideoRewardCallBackStatus", 0, true},
    HostOperation{"ShowPrelude", 0, false},
    HostOperation{"HidePrelude", 0, false},
    HostOperation{"GifizShow", 0, false},
    HostOperation{"ShowMetaps", 0, false},
    HostOperation{"GetMetapsResult", 0, true},
    HostOperation{"DoneMetapsResult", 0, false},
    // App control.
    HostOperation{"GoFinishClose", 0, false},
};

} // namespace

bool isWebAddress(std::string_view url) {
    std::string lower;
    // Eight characters are enough to hold the longer scheme, and substr() simply takes fewer from
    // a shorter text. The cast is needed because tolower() is undefined for negative values.
    for (char c : url.substr(0, 8))
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t scheme = lower.starts_with("https://")  ? 8
                               : lower.starts_with("http://") ? 7
                                                              : 0;
    if (scheme == 0 || url.size() == scheme)
        return false;
    // Read as unsigned, so the bytes of non-ASCII characters (0x80 and up) pass; as signed values
    // they would count as below 0x20.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

std::string HostOperation::jniSignature() const {
    std::string signature = "(";
    for (int i = 0; i < argCount; ++i)
        signature += "Ljava/lang/String;";
    signature += returnsText ? ")Ljava/lang/String;" : ")V";
    return signature;
}

std::span<const HostOperation> hostOperations() {
    return kOperations;
}

const HostOperation* findHostOperation(std::string_view name) {
    for (const HostOperation& op : kOperations)
        if (op.name == name)
            return &op;
    return nullptr;
}

std::optional<std::string> HostBridge::call(std::string_view op,
                                            const std::vector<std::string>& args) {
    const HostOperation* operation = findHostOperation(op);
    if (operation == nullptr) {
        // A string_view need not end in NUL, so its length goes along with the pointer.
        ZX_LOGW("host: refused unknown operation \"%.*s\"", static_cast<int>(op.size()), op.data());
        return std::nullopt;
    }
    // Handlers index their arguments without checking, which holds only because of this test.
    if (args.size() != static_cast<std::size_t>(operation->argCount)) {
        ZX_LOGW("host: refused \"%.*s\" with %zu arguments (it takes %d)",
                static_cast<int>(op.size()), op.data(), args.size(), operation->argCount);
        return std::nullopt;
    }
    return answer(*operation, args);
}

} // namespace zx
