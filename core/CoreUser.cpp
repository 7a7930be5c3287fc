#include "core/CoreUser.h"

#include "platform/engine/Log.h"

CoreUser *CoreUser::instance = nullptr;

CoreUser::CoreUser() {
    if (!instance)
        instance = this;
}

CoreUser::~CoreUser() {
    if (instance == this)
        instance = nullptr;
}

void CoreUser::InitializeFacebook() {
    hr::Log::Info("InitializeFacebook");
    if (instance)
        ++instance->initializeFacebookCalls;
}
