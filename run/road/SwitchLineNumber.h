#pragma once
// A change of the lane count at a road distance (an advanced-track marker).

struct SwitchLineNumber {
    float StartDistance = 0; // road distance
    int LineNumber = 3;      // 3 or 4
};
