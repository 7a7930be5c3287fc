#pragma once
// One road segment: its song-time and road-distance span, jump time, control-point steps and
// mesh sections.

#include <glm/vec3.hpp>
#include <vector>

struct SplineSetting {
    float StartTime = 0;     // seconds of song time
    float EndTime = 0;       // seconds of song time
    float JumpTime = 0;      // seconds of the jump that leaves this segment
    float StartDistance = 0; // road distance
    float EndDistance = 0;   // road distance
    float CurvationX = 0;    // degrees
    float CurvationY = 0;
    float CurvationZ = 0;
    float CPStepSize = 0; // road units between control points
    int HeadCP = 0;
    int TailCP = 0;
    int TotalCP = 0;
    int Sections = 3;
    int SectionCPCount = 0;
    std::vector<glm::vec3> ListPoint;
};
