#include "engine/RedrawPlan.h"

#include <algorithm>

namespace engine {

namespace {

bool sameFrame(const DrawList& a, const DrawList& b) {
    return a.background == b.background && a.uiScale == b.uiScale && a.screenSize == b.screenSize;
}

} // namespace

RedrawPlan::Steps RedrawPlan::next(const DrawList& list, bool mustDraw) {
    Steps steps;
    const std::size_t n = list.commands.size();
    const bool comparable = hasLast_ && sameFrame(list, last_);
    std::size_t change = 0;
    if (comparable) {
        const std::size_t common = std::min(n, last_.commands.size());
        while (change < common && list.commands[change] == last_.commands[change]) ++change;
    }
    if (comparable && change == n && n == last_.commands.size() && !mustDraw) {
        steps.skip = true;
        steps.keep = kept_;
        return steps;
    }
    if (kept_ > change) kept_ = 0;  // something inside the kept picture changed
    if (comparable && change == lastChange_ && change >= kept_ + kMinBaked) {
        steps.bake = true;
        steps.bakeFrom = kept_;
        kept_ = change;
    }
    steps.keep = kept_;
    steps.unchangedLine.assign(n, false);
    if (comparable) {
        std::vector<const DrawLine*> before;
        for (const auto& command : last_.commands)
            if (const auto* line = std::get_if<DrawLine>(&command)) before.push_back(line);
        for (std::size_t i = 0; i < n; ++i) {
            const auto* line = std::get_if<DrawLine>(&list.commands[i]);
            if (!line) continue;
            steps.unchangedLine[i] =
                i < change || std::any_of(before.begin(), before.end(), [&](const DrawLine* b) { return *b == *line; });
        }
    }
    last_ = list;
    hasLast_ = true;
    lastChange_ = change;
    return steps;
}

void RedrawPlan::forget() {
    hasLast_ = false;
    kept_ = 0;
    lastChange_ = static_cast<std::size_t>(-1);
}

} // namespace engine
