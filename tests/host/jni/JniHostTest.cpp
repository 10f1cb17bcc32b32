/*
 * Runs JniHost against a real Java VM inside the test process and checks both what C++ gets back
 * and what the Java side saw. The fixture fetches the shared VM and the current thread's JNIEnv,
 * and each case builds its own JniHost from one of them. The Java test host keeps a record of its
 * calls, which takeCalls() reads and empties, so a case can tell a call that failed in Java from
 * one that never got there. Separately, the VM's printed output is gathered in a global string
 * that the last case searches for checked-JNI warnings.
 */
#include "host/jni/JniHost.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <jni.h>

#include "host/Utf16.h"

// The JVM handles its own SIGSEGVs and keeps allocations the leak checker
// cannot see freed; in the sanitizer build this program runs without both.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:detect_leaks=0";
}

namespace zx {
namespace {

// Everything the VM prints (checked-JNI warnings included) is collected here.
std::mutex gVmOutputMutex;
// Guarded by gVmOutputMutex and never cleared, so it holds the output since the VM was started.
std::string gVmOutput;

// Installed as the VM's vfprintf hook. Output longer than 2047 characters in one call is cut to
// fit the buffer, while the return value is still the full length, as vfprintf would report it.
jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char buffer[2048];
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(gVmOutputMutex);
    gVmOutput += buffer;
    return n;
}

// Returns a copy made under the lock, because VM threads may append while the caller reads.
std::string vmOutput() {
    std::lock_guard lock(gVmOutputMutex);
    return gVmOutput;
}

// One VM per process: ctest runs every case in its own process, so each case
// creates it once, here, with -Xcheck:jni so that JNI misuse shows up.
JavaVM* testVm() {
    // The static initialiser runs once, so a failed start is remembered as null too. The thread
    // that gets here first becomes attached to the VM, which the GetEnv call in SetUp relies on.
    static JavaVM* vm = [] {
        const char* classPath = std::getenv("ZX_JNI_CLASSPATH");
        const char* errorFile = std::getenv("ZX_JNI_ERROR_FILE");
        if (classPath == nullptr)
            return static_cast<JavaVM*>(nullptr);
        // The options hold bare pointers into these strings, so both must stay alive and unchanged
        // until JNI_CreateJavaVM returns.
        std::string classPathOption = std::string("-Djava.class.path=") + classPath;
        std::string errorFileOption =
            std::string("-XX:ErrorFile=") + (errorFile ? errorFile : "hs_err_pid%p.log");
        std::vector<JavaVMOption> options(4);
        options[0].optionString = classPathOption.data();
        options[1].optionString = errorFileOption.data();
        options[2].optionString = const_cast<char*>("-Xcheck:jni");
        // For this option the VM takes the function pointer from extraInfo; the string only names
        // the hook.
        options[3].optionString = const_cast<char*>("vfprintf");
        options[3].extraInfo = reinterpret_cast<void*>(&captureVmOutput);
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = static_cast<jint>(options.size());
        init.options = options.data();
        // An option the VM does not know makes creation fail instead of being dropped silently.
        init.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        const jint status = JNI_CreateJavaVM(&created, &env, &init);
        if (status != JNI_OK) {
            std::fprintf(stderr, "JNI_CreateJavaVM failed (%d): %s\n", static_cast<int>(status),
                         vmOutput().c_str());
            return static_cast<JavaVM*>(nullptr);
        }
        return created;
    }();
    return vm;
}

class JniHostTest : public ::testing::Test {
protected:
    // A failed ASSERT leaves SetUp early with env_ still null. The test body is then skipped but
    // TearDown still runs, hence its null check.
    void SetUp() override {
        vm_ = testVm();
        ASSERT_NE(vm_, nullptr) << "no Java VM (is ZX_JNI_CLASSPATH set?)";
        void* env = nullptr;
        ASSERT_EQ(vm_->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
        env_ = static_cast<JNIEnv*>(env);
        // Empties the record so that the case sees only its own calls.
        takeCalls();
    }

    void TearDown() override {
        if (env_ != nullptr) {
            EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
        }
    }

    // What the Java host recorded since the last look, one call per line.
    std::string takeCalls() {
        jclass cls = env_->FindClass("com/qelt/morvane/Morvane");
        if (cls == nullptr) {
            // A failed FindClass leaves a Java exception pending, which would also trip the check
            // in TearDown.
            env_->ExceptionClear();
            ADD_FAILURE() << "test host class not on the class path";
            return {};
        }
        jmethodID take = env_->GetStaticMethodID(cls, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env_->CallStaticObjectMethod(cls, take));
        if (env_->ExceptionCheck() || text == nullptr) {
            env_->ExceptionClear();
            ADD_FAILURE() << "the test host's call record cannot be read";
            return {};
        }
        // The length counts UTF-16 units, so a character outside the BMP takes two. Copying units
        // avoids the modified UTF-8 that GetStringUTFChars would give.
        std::u16string units(static_cast<std::size_t>(env_->GetStringLength(text)), u'\0');
        env_->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                              reinterpret_cast<jchar*>(units.data()));
        // No Java caller returns here to release local references, so they are deleted by hand;
        // otherwise they would pile up on this thread.
        env_->DeleteLocalRef(text);
        env_->DeleteLocalRef(cls);
        return Utf16::toUtf8(units);
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

TEST_F(JniHostTest, EveryOperationReachesTheHostWithItsArgumentsAndAnswers) {
    // The test host answers these; the rest answer nothing (an empty text).
    const std::map<std::string, std::string> answers = {
        {"Encode_data", "U+0061 U+0031"},
        {"Decode_data", "a1"},
        {"getStringFromKey", "a2"},
        {"GetPreferredLanguage", "ko"},
        {"GetPreferredLanguageDteail", "ko-KR"},
        {"getDayMMdd", "1225"},
        {"getTimeHHMM", "0930"},
        {"isSignInPlus", "1"},
        {"LoadDataSuccess", "nothing_data"},
        {"CheckLoadDataForCloud", "0"},
    };
    // The test host breaks these on purpose; other cases cover them.
    const std::vector<std::string> broken = {"isViedeoAd", "GetVideoRewardCallBackStatus",
                                             "GifizShow", "ShowMetaps", "GetMetapsResult"};
    JniHost host(env_);
    int reached = 0;
    for (const HostOperation& op : hostOperations()) {
        const std::string name(op.name);
        if (std::find(broken.begin(), broken.end(), name) != broken.end())
            continue;
        // Builds distinct arguments and the expected record together: two arguments give a1 and
        // a2, and the record ends in "(a1|a2)". Swapped or lost arguments therefore show up.
        std::vector<std::string> args;
        std::string recorded = name + "(";
        for (int i = 1; i <= op.argCount; ++i) {
            args.push_back("a" + std::to_string(i));
            recorded += (i > 1 ? "|" : "") + args.back();
        }
        recorded += ")";
        const auto result = host.call(op.name, args);
        ASSERT_TRUE(result.has_value()) << name;
        // An operation without text must still yield an engaged, empty value, since nullopt means
        // the call failed. A new text operation needs an entry in answers, or at() throws.
        if (op.returnsText)
            EXPECT_EQ(*result, answers.at(name)) << name;
        else
            EXPECT_EQ(*result, "") << name;
        EXPECT_EQ(takeCalls(), recorded);
        ++reached;
    }
    // Also fails if a name in broken is no longer in the operation table.
    EXPECT_EQ(reached, static_cast<int>(hostOperations().size() - broken.size()));
}

TEST_F(JniHostTest, KoreanAndCharactersOutsideTheBmpCrossAsCharacters) {
    JniHost host(env_);
    // The Java side sees code points, not modified-UTF-8 surrogate bytes.
    EXPECT_EQ(host.call("Encode_data", {"좀비🧟"}), "U+C880 U+BE44 U+1F9DF");
    // The explicit length keeps the embedded NUL; built from the bare literal, the string would
    // end after "a".
    EXPECT_EQ(host.call("Encode_data", {std::string("a\0b", 3)}), "U+0061 U+0000 U+0062");
    // A text made in Java comes back as real UTF-8.
    EXPECT_EQ(host.call("getStringFromKey", {"title", "x"}), "좀비 디펜스 🧟");
    // The empty text must come back as an empty value, not as nullopt.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "좀비 디펜스",
        "🧟‍♂️ and 👍🏽",
        std::string("nul\0inside", 10),
        "{\"Energy\":{\"nNowEnergy\":3}, \"Money\":{\"nCoin\":85.714285714285708}}"};
    for (const std::string& text : texts)
        EXPECT_EQ(host.call("Decode_data", {text}), text);
}

TEST_F(JniHostTest, InvalidUtf8IsReplacedNotPassedOn) {
    JniHost host(env_);
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(host.call("Encode_data", {"a\xFF"
                                        "b"}),
              "U+0061 U+FFFD U+0062");
}

TEST_F(JniHostTest, MissingMethodsAreSkippedAndLaterCallsStillWork) {
    JniHost host(env_);
    EXPECT_EQ(host.call("GifizShow", {}), std::nullopt);  // not there at all
    EXPECT_EQ(host.call("isViedeoAd", {}), std::nullopt); // there, with another signature
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(takeCalls(), "");
    EXPECT_EQ(host.call("getDayMMdd", {}), "1225");
}

TEST_F(JniHostTest, AnExceptionThrownByTheHostIsClearedAndGivesNoAnswer) {
    JniHost host(env_);
    EXPECT_EQ(host.call("ShowMetaps", {}), std::nullopt);
    EXPECT_EQ(host.call("GetMetapsResult", {}), std::nullopt);
    EXPECT_FALSE(env_->ExceptionCheck());
    // Both calls are on record, so the missing answers come from exceptions thrown after Java was
    // entered, not from a failed lookup.
    EXPECT_EQ(takeCalls(), "ShowMetaps()\nGetMetapsResult()");
    EXPECT_EQ(host.call("getTimeHHMM", {}), "0930");
}

TEST_F(JniHostTest, ANullAnswerGivesNoValue) {
    JniHost host(env_);
    EXPECT_EQ(host.call("GetVideoRewardCallBackStatus", {}), std::nullopt);
    EXPECT_EQ(takeCalls(), "GetVideoRewardCallBackStatus()");
}

TEST_F(JniHostTest, AMissingClassAccessorOrInstanceSkipsTheCall) {
    for (const char* classPath :
         {"com/qelt/morvane/Missing", "com/qelt/morvane/NoAccessor", "com/qelt/morvane/NullHost"}) {
        JniHost host(env_, classPath);
        EXPECT_EQ(host.call("getDayMMdd", {}), std::nullopt) << classPath;
        EXPECT_FALSE(env_->ExceptionCheck()) << classPath;
    }
    // The default class still works in the same VM after the three failed lookups.
    EXPECT_EQ(JniHost(env_).call("getDayMMdd", {}), "1225");
}

TEST_F(JniHostTest, RefusedCallsNeverReachJava) {
    JniHost host(env_);
    // Names match by exact case, and OpenURL is refused with no argument as well as with two.
    EXPECT_EQ(host.call("getdaymmdd", {}), std::nullopt);
    EXPECT_EQ(host.call("OpenURL", {}), std::nullopt);
    EXPECT_EQ(host.call("OpenURL", {"https://a", "https://b"}), std::nullopt);
    EXPECT_EQ(takeCalls(), "");
}

TEST_F(JniHostTest, AThreadUnknownToTheVmIsAttached) {
    std::optional<std::string> answer;
    std::thread worker([&] {
        // Built from the VM because a JNIEnv is valid only on its own thread, so env_ cannot be
        // used here.
        JniHost host(vm_);
        answer = host.call("getDayMMdd", {});
        vm_->DetachCurrentThread();
    });
    // Joining first makes the worker's write to answer visible here.
    worker.join();
    EXPECT_EQ(answer, "1225");
    EXPECT_EQ(JniHost(vm_).call("getTimeHHMM", {}), "0930");
}

TEST_F(JniHostTest, ManyCallsLeaveNoLocalReferencesOrJniWarnings) {
    JniHost host(env_);
    // Checked JNI warns when a native frame holds more local references than
    // it asked for, and when JNI is used with an exception pending.
    for (int i = 0; i < 2000; ++i) {
        // Each round takes three paths: a text answer, a thrown exception and a missing method. A
        // single leaked reference per round would add up to 2000.
        ASSERT_EQ(host.call("getStringFromKey", {"k", "v"}), "v");
        ASSERT_EQ(host.call("ShowMetaps", {}), std::nullopt);
        ASSERT_EQ(host.call("GifizShow", {}), std::nullopt);
    }
    takeCalls();
    // The search covers everything printed since the VM started, not just this loop.
    EXPECT_EQ(vmOutput().find("WARNING"), std::string::npos) << vmOutput();
}

} // namespace
} // namespace zx
