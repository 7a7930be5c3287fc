#include "platform/services/Services.h"

namespace hr {
namespace {
Services installed;   // the program's service set; see Services.h for why it is global
}

Services& Services::Get() { return installed; }

Services Services::Install(const Services& set) {
    Services previous = installed;
    installed = set;
    return previous;
}

} // namespace hr
