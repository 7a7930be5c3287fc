/*
 * Asks for its object to be kept, with no duplicate check.
 */
#include "shell/DontDestroy.h"

#include "core/AppService.h"

void DontDestroy::Awake() { AppService::KeepOrDestroy(*this, true); }
