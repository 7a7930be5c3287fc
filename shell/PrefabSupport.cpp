#include "shell/PrefabSupport.h"

PrefabSupport *PrefabSupport::Instance = nullptr;

PrefabSupport::PrefabSupport() {
    if (!Instance)
        Instance = this;
}

PrefabSupport::~PrefabSupport() {
    if (Instance == this)
        Instance = nullptr;
}
