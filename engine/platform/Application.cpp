#include "engine/platform/Application.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"

namespace zx {
namespace {

Application* gApplication = nullptr;

// "ko_KR.UTF-8", "pt-BR", "de:en" -> "ko", "pt", "de"; empty when the value
// names no language ("C", "POSIX", empty).
std::string languageOf(std::string_view value) {
    const std::size_t end = value.find_first_of(":_.@-");
    const std::string_view code = value.substr(0, end);
    if (code.size() != 2 || !std::isalpha(static_cast<unsigned char>(code[0])) ||
        !std::isalpha(static_cast<unsigned char>(code[1])))
        return {};
    return {static_cast<char>(std::tolower(static_cast<unsigned char>(code[0]))),
            static_cast<char>(std::tolower(static_cast<unsigned char>(code[1])))};
}

} // namespace

Application::Application() {
    if (gApplication)
        ZX_LOGW("Application: a second application object replaces the first");
    gApplication = this;
}

Application::~Application() {
    if (gApplication == this)
        gApplication = nullptr;
}

Application* Application::getInstance() {
    return gApplication;
}

std::string Application::getCurrentLanguageCode() const {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        const std::string code = languageOf(value);
        if (!code.empty())
            return code;
    }
    return "en";
}

} // namespace zx
