/*
 * Reduces the frames gathered by Add to one printed line and empties the totals for the next
 * batch; with no frames it prints nothing.
 */
#include "app/FrameWork.h"

#include <algorithm>
#include <utility>

namespace Slurp::App {

void FrameWork::Print(const char* when, std::FILE* to) {
    if (_ms.empty()) return;
    std::vector<double> v = std::move(_ms);
    _ms.clear();
    const double draw = std::exchange(_drawMs, 0.0);
    const double played = std::exchange(_playSeconds, 0.0);
    // Sorting turns the median and p95 into plain lookups: with 100 frames they are v[50] and
    // v[95].
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    const double n = static_cast<double>(v.size());
    std::fprintf(to,
                 "frame work (%s): %zu frames, game mean %.3f ms, median %.3f ms, p95 %.3f ms; draw pass mean %.3f ms; %.1f frames a "
                 "second of play\n",
                 when, v.size(), sum / n, v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], draw / n,
                 played > 0 ? n / played : 0.0);
    std::fflush(to);
}

}  // namespace Slurp::App
