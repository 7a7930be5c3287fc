#pragma once
// One road segment: its span in song time and in road distance, the jump that leaves it, and how
// its control points and mesh sections are laid out. Made by InfiniteRun::CreateSplineSetting.

#include <glm/vec3.hpp>
#include <vector>

struct SplineSetting {
    float StartTime = 0;     // song seconds at the segment's start
    float EndTime = 0;       // song seconds at its end
    float JumpTime = 0;      // seconds of flight to the next segment (0 for the last)
    float StartDistance = 0; // road distance of the start
    float EndDistance = 0;   // road distance of the end
    float CurvationX = 0;    // largest random pitch, yaw and roll between two control points, degrees
    float CurvationY = 0;
    float CurvationZ = 0;
    float CPStepSize = 0; // road units between consecutive control points
    int HeadCP = 0;
    int TailCP = 0;
    int TotalCP = 0; // control-point steps + 1
    int Sections = 0;
    int SectionCPCount = 0; // control-point steps per mesh section
    std::vector<glm::vec3> ListPoint;
};
