#pragma once

#include <string>

#include "host/HostBridge.h"

// From <jni.h>; declared here so users of the host need no JDK headers.
struct JNIEnv_;
struct JavaVM_;
class _jclass;

namespace zx {

// The host reached through JNI. Every call follows the same steps: find the
// host class, get the instance from its static accessor, look the operation up
// by name and signature, call it with Java strings made from the UTF-8
// arguments and read a text result back as UTF-8. Each call runs inside its own
// local frame, so no local reference outlives it.
//
// The host class is found once and kept (a global reference): the first look-up
// is tried when the host is made, which the platform does on a thread that
// sees the application's classes, so later calls from a thread the VM attached
// itself still find it.
//
// A lookup that fails (no class, no accessor, a null instance, no method of that
// name and signature) skips the call; an exception thrown by the host is
// cleared and the call gives no value. Either way the pending Java exception is
// cleared and a line is logged, so the next call starts clean.
class JniHost final : public HostBridge {
public:
    // Any thread may call; a thread the VM does not know is attached on its
    // first call and stays attached (the game makes every call from its main
    // thread, which is the usual attached thread of a platform activity).
    explicit JniHost(JavaVM_* vm, std::string classPath = std::string(kHostClassPath));
    // Calls on the thread that owns the environment only.
    explicit JniHost(JNIEnv_* env, std::string classPath = std::string(kHostClassPath));
    ~JniHost() override;

protected:
    std::optional<std::string> answer(const HostOperation& op,
                                      const std::vector<std::string>& args) override;

private:
    JNIEnv_* environment();
    // The host class (a global reference), found on first use; null when it
    // cannot be found (looked up again next time).
    _jclass* hostClass(JNIEnv_* env);

    JavaVM_* vm_ = nullptr;
    JNIEnv_* env_ = nullptr;
    std::string classPath_;
    _jclass* hostClass_ = nullptr;
};

} // namespace zx
