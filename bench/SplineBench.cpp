// Spline queries per second on a road-sized spline: position and orientation at a distance, as
// the follower asks every fixed step, and the nearest point, as every spawned road item asks.

#include "platform/spline/Spline.h"

#include <benchmark/benchmark.h>
#include <glm/geometric.hpp>
#include <vector>

namespace {

// A wandering segment like the road builder's: 12 points 232.5 units apart, turning a few
// degrees in yaw, pitch and roll at each.
hr::Spline MakeRoad() {
    hr::Spline spline;
    glm::vec3 position(0.0f), dir(0.0f, 0.0f, 1.0f);
    const float turns[][3] = {{0, 0, 0},    {0, 0, 0},    {-4, 20, 3}, {3, -25, -2}, {-5, 18, 4}, {2, 22, -3},
                              {-3, -21, 2}, {4, -19, -4}, {-2, 24, 3}, {5, -17, -2}, {-4, 15, 1}, {3, -23, -3}};
    for (const auto &t : turns) {
        glm::quat q = glm::angleAxis(glm::radians(t[1]), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(t[0]), glm::vec3(1, 0, 0)) *
                      glm::angleAxis(glm::radians(t[2]), glm::vec3(0, 0, 1));
        dir = q * dir;
        spline.AddControlPoint({position});
        position += dir * 232.5f;
    }
    spline.Refresh();
    return spline;
}

// Distances spread over the whole spline in an order that defeats any cache of the last answer.
std::vector<float> QueryDistances(const hr::Spline &spline) {
    std::vector<float> distances;
    for (int i = 0; i < 4096; ++i)
        distances.push_back(spline.Length() * static_cast<float>((i * 2654435761u) % 4096u) / 4096.0f);
    return distances;
}

// Runs `query` over `inputs` in turn, one per iteration.
template <class Input, class Query>
void CycleQueries(benchmark::State &state, const std::vector<Input> &inputs, Query query) {
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(query(inputs[i]));
        i = (i + 1) % inputs.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SplinePositionAtDistance(benchmark::State &state) {
    hr::Spline spline = MakeRoad();
    CycleQueries(state, QueryDistances(spline), [&](float d) { return spline.PositionAtDistance(d); });
}
BENCHMARK(BM_SplinePositionAtDistance);

void BM_SplineOrientationAtDistance(benchmark::State &state) {
    hr::Spline spline = MakeRoad();
    CycleQueries(state, QueryDistances(spline), [&](float d) { return spline.OrientationAtDistance(d); });
}
BENCHMARK(BM_SplineOrientationAtDistance);

void BM_SplineNearest(benchmark::State &state) {
    hr::Spline spline = MakeRoad();
    std::vector<glm::vec3> targets;
    for (float d : QueryDistances(spline))
        targets.push_back(spline.PositionAtDistance(d) + glm::vec3(3.0f, 1.0f, 0.0f));
    CycleQueries(state, targets, [&](glm::vec3 p) { return spline.Nearest(p); });
}
BENCHMARK(BM_SplineNearest);

} // namespace

