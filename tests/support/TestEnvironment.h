#pragma once

namespace zx::test {

// One environment variable a test program sets for itself at start.
struct EnvDefault {
    const char* name;
    const char* value;
};

// Generated per test program by zx_test; ends with {nullptr, nullptr}.
extern const EnvDefault kEnvDefaults[];

} // namespace zx::test
