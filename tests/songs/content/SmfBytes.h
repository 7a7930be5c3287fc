#pragma once
// Byte-level builders for the content reader's fixtures: a file is spelled out byte by byte, so
// a test shows exactly what the reader is given (well-formed or not).

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace smf {

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes &p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline void U32(Bytes &out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<uint8_t>(v >> s));
}

// "MThd" with the given declared length and six header bytes (then any extra header bytes).
inline Bytes Header(uint16_t format, uint16_t trackCount, uint16_t division, uint32_t declaredLength = 6,
                    const Bytes &extra = {}) {
    Bytes out = {'M', 'T', 'h', 'd'};
    U32(out, declaredLength);
    for (uint16_t v : {format, trackCount, division}) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

// A chunk with its real length, or a declared one that differs from the body.
inline Bytes Chunk(std::string_view id, const Bytes &body, int64_t declaredLength = -1) {
    Bytes out(id.begin(), id.end());
    U32(out, declaredLength < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(declaredLength));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes Track(const Bytes &body) { return Chunk("MTrk", body); }

// A format-1 file (or another format) of the given track bodies, 480 ticks per quarter note.
inline Bytes File(std::initializer_list<Bytes> trackBodies, uint16_t format = 1, uint16_t division = 480) {
    Bytes out = Header(format, static_cast<uint16_t>(trackBodies.size()), division);
    for (const Bytes &body : trackBodies) {
        Bytes chunk = Track(body);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

inline const Bytes kEndOfTrack = {0x00, 0xFF, 0x2F, 0x00};

} // namespace smf
