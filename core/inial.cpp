/*
 * Starts the installed advert service on the component's first frame; without one it only logs a
 * warning.
 */
#include "core/inial.h"

#include "platform/engine/Log.h"
#include "platform/services/Adverts.h"
#include "platform/services/Services.h"

void inial::Start() {
    if (hr::Adverts *adverts = hr::Services::Get().adverts)
        adverts->Initialise();
    else
        hr::Log::Warning("inial::Start: no advert service is installed; no adverts are shown");
}
