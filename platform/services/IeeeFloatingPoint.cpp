// The Debian build of libSoundTouch is linked with fast floating-point maths, so loading it
// switches the whole process to flushing subnormal numbers to zero (the FTZ and DAZ bits of
// MXCSR) before main() runs. The program relies on IEEE behaviour: the smallest float is 1.4e-45,
// and number text must read back to the same value. The default mode is put back here.
//
// This file is compiled into every executable that links the platform library (it is an
// interface source of the library): an executable's own initialisers run after those of every
// shared library it loads, and before any thread exists, so every thread inherits the default.

#if defined(__SSE__)
#include <xmmintrin.h>

namespace {

__attribute__((constructor)) void RestoreIeeeFloatingPoint() {
    constexpr unsigned kFlushToZero = 0x8000;
    constexpr unsigned kDenormalsAreZero = 0x0040;
    _mm_setcsr(_mm_getcsr() & ~(kFlushToZero | kDenormalsAreZero));
}

} // namespace
#endif
