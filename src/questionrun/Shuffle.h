#pragma once

#include "engine/Time.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace question_run {

// The runs' shuffle: each index in turn, first to last, is exchanged with one drawn from the whole list (not only
// from the index onwards, so this is not Fisher-Yates). Returns the same list.
template <class T> std::vector<T>& Shuffle(std::vector<T>& list) {
    const int size = static_cast<int>(list.size());
    for (int i = 0; i < size; ++i) {
        const int j = engine::Random::range(0, size);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
    return list;
}

} // namespace question_run
