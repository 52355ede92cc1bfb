#include "app/FrameWork.h"

#include <algorithm>

namespace Slurp::App {

void FrameWork::Print(const char* when, std::FILE* to) {
    if (_ms.empty()) return;
    std::vector<double> v = std::move(_ms);
    _ms.clear();
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double x : v) sum += x;
    std::fprintf(to, "frame work (%s): %zu frames, mean %.3f ms, median %.3f ms, p95 %.3f ms\n", when, v.size(),
                 sum / static_cast<double>(v.size()), v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)]);
    std::fflush(to);
}

}  // namespace Slurp::App
