// The goal line of a benchmark, one per goal, in the shape scripts/bench.sh collects into its
// table (the startup benchmark prints the same shape):
//   "  <what>   <value><unit>   goal <op> <goal><unit>   met" (or "NOT met")
#pragma once

#include <cstdio>
#include <string_view>

namespace bench {

// op is "<=", ">=" or "<"; unit is "x" for ratios, "ms", "%" ...
inline void PrintGoal(const char* what, double value, std::string_view op, double goal,
                      const char* unit) {
    const bool met = op == "<=" ? value <= goal : op == ">=" ? value >= goal : value < goal;
    std::printf("  %-44s %8.3f%s   goal %.*s %.2f%s   %s\n", what, value, unit,
                static_cast<int>(op.size()), op.data(), goal, unit, met ? "met" : "NOT met");
}

}  // namespace bench
