/*
 * Answers host operations by calling a Java object through JNI. Each call gets an environment for
 * the current thread, opens a frame for local references, finds the host class, asks its static
 * accessor for the instance, and then looks up and calls the method with every argument as a Java
 * string. A step that fails logs a warning and gives nullopt. Only the class reference is kept
 * from one call to the next; the instance and the method ids are fetched anew.
 */
#include "host/jni/JniHost.h"

#include <utility>

#include <jni.h>

#include "engine/base/Log.h"
#include "host/Utf16.h"

namespace zx {
namespace {

// Room for the class, the instance, the arguments and the result.
constexpr jint kLocalFrameBase = 8;

// The precision of "%.*s" must be an int, and a string_view need not end in NUL, so the length has
// to be passed.
int logLen(std::string_view s) {
    return static_cast<int>(s.size());
}

// Clears a pending exception; true when there was one.
bool clearException(JNIEnv* env) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

// Goes through UTF-16 because NewStringUTF expects JNI's modified UTF-8, which encodes NUL and
// characters above U+FFFF differently.
jstring newJavaString(JNIEnv* env, std::string_view utf8, std::string_view op) {
    bool lossless = true;
    const std::u16string text = Utf16::fromUtf8(utf8, &lossless);
    if (!lossless)
        ZX_LOGW("host: argument of \"%.*s\" is not valid UTF-8; bad bytes replaced", logLen(op),
                op.data());
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(text.data()),
                          static_cast<jsize>(text.size()));
}

// The length counts UTF-16 units, so a character above U+FFFF takes two. GetStringRegion copies
// into our own buffer, which leaves nothing to release.
std::string readJavaString(JNIEnv* env, jstring string) {
    const jsize length = env->GetStringLength(string);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(string, 0, length, reinterpret_cast<jchar*>(text.data()));
    return Utf16::toUtf8(text);
}

// Pops the call's local frame on every way out of it.
class LocalFrame final {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
        // A failed push leaves an OutOfMemoryError pending. It also means the destructor must not
        // pop, or it would drop a frame belonging to the caller.
        pushed_ = env_->PushLocalFrame(capacity) == JNI_OK;
        if (!pushed_)
            clearException(env_);
    }
    ~LocalFrame() {
        if (pushed_)
            env_->PopLocalFrame(nullptr);
    }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
    bool pushed() const { return pushed_; }

private:
    JNIEnv* env_;
    bool pushed_ = false;
};

} // namespace

// Looking the class up early matters: FindClass depends on the calling thread, and one attached
// from native code may not see the application's classes. A failure here is not final, as answer()
// tries again.
JniHost::JniHost(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {
    if (JNIEnv* env = environment())
        hostClass(env);
}

// A JNIEnv is valid only on its own thread, so a host made this way must be used and destroyed on
// that thread.
JniHost::JniHost(JNIEnv* env, std::string classPath) : env_(env), classPath_(std::move(classPath)) {
    hostClass(env);
}

JniHost::~JniHost() {
    if (hostClass_ == nullptr)
        return;
    // No frame frees a global reference, so it is given back here.
    if (JNIEnv* env = environment())
        env->DeleteGlobalRef(hostClass_);
}

jclass JniHost::hostClass(JNIEnv* env) {
    if (hostClass_ != nullptr)
        return hostClass_;
    jclass local = env->FindClass(classPath_.c_str());
    if (local == nullptr) {
        clearException(env);
        return nullptr;
    }
    // FindClass returns a local reference that would end with the frame; the global one outlives
    // it and works on other threads.
    hostClass_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    return hostClass_;
}

JNIEnv* JniHost::environment() {
    if (env_ != nullptr)
        return env_;
    if (vm_ == nullptr) {
        ZX_LOGW("host: no Java VM to call");
        return nullptr;
    }
    void* env = nullptr;
    // GetEnv only reports whether this thread is attached; a detached one is attached below, and
    // any other status ends in the warning.
    const jint status = vm_->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (status == JNI_EDETACHED && vm_->AttachCurrentThread(&env, nullptr) == JNI_OK)
        return static_cast<JNIEnv*>(env);
    ZX_LOGW("host: cannot attach this thread to the Java VM (status %d)", static_cast<int>(status));
    return nullptr;
}

std::optional<std::string> JniHost::answer(const HostOperation& op,
                                           const std::vector<std::string>& args) {
    const std::string_view name = op.name;
    JNIEnv* env = environment();
    if (env == nullptr)
        return std::nullopt;
    // Never call into Java with an exception pending from someone else's call.
    if (clearException(env))
        ZX_LOGW("host: cleared a Java exception left pending before \"%.*s\"", logLen(name),
                name.data());

    // Two arguments, for example, ask for room for 10 references.
    LocalFrame frame(env, kLocalFrameBase + static_cast<jint>(args.size()));
    if (!frame.pushed()) {
        ZX_LOGW("host: no room for local references, skipped \"%.*s\"", logLen(name), name.data());
        return std::nullopt;
    }

    jclass hostClass = this->hostClass(env);
    if (hostClass == nullptr) {
        ZX_LOGW("host: class %s not found, skipped \"%.*s\"", classPath_.c_str(), logLen(name),
                name.data());
        return std::nullopt;
    }
    const std::string accessorName(kHostAccessorName);
    const std::string accessorSignature(kHostAccessorSignature);
    jmethodID accessor =
        env->GetStaticMethodID(hostClass, accessorName.c_str(), accessorSignature.c_str());
    // A failed look-up returns null and also leaves a Java exception pending, which must be
    // cleared before further JNI calls.
    if (accessor == nullptr) {
        clearException(env);
        ZX_LOGW("host: %s.%s%s not found, skipped \"%.*s\"", classPath_.c_str(),
                accessorName.c_str(), accessorSignature.c_str(), logLen(name), name.data());
        return std::nullopt;
    }
    jobject instance = env->CallStaticObjectMethod(hostClass, accessor);
    // The exception is tested first because the returned value means nothing after a throw.
    if (clearException(env) || instance == nullptr) {
        ZX_LOGW("host: %s gave no host instance, skipped \"%.*s\"", accessorName.c_str(),
                logLen(name), name.data());
        return std::nullopt;
    }

    const std::string methodName(name);
    const std::string signature = op.jniSignature();
    jmethodID method = env->GetMethodID(hostClass, methodName.c_str(), signature.c_str());
    if (method == nullptr) {
        clearException(env);
        ZX_LOGW("host: method %s%s not found, skipped", methodName.c_str(), signature.c_str());
        return std::nullopt;
    }

    // The call receives no argument count, so args must hold as many strings as the signature
    // names.
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        values[i].l = newJavaString(env, args[i], name);
        if (values[i].l == nullptr) {
            clearException(env);
            ZX_LOGW("host: cannot make argument %zu of \"%.*s\", skipped", i + 1, logLen(name),
                    name.data());
            return std::nullopt;
        }
    }

    if (!op.returnsText) {
        env->CallVoidMethodA(instance, method, values.data());
        if (clearException(env)) {
            ZX_LOGW("host: \"%.*s\" threw; exception cleared", logLen(name), name.data());
            return std::nullopt;
        }
        // An empty string says the void method ran, which keeps it distinct from the nullopt of a
        // failure.
        return std::string();
    }
    auto result = static_cast<jstring>(env->CallObjectMethodA(instance, method, values.data()));
    if (clearException(env)) {
        ZX_LOGW("host: \"%.*s\" threw; exception cleared", logLen(name), name.data());
        return std::nullopt;
    }
    if (result == nullptr) {
        ZX_LOGW("host: \"%.*s\" answered null", logLen(name), name.data());
        return std::nullopt;
    }
    // The text is copied out before the frame's destructor releases the Java string.
    return readJavaString(env, result);
}

} // namespace zx
