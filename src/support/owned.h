#pragma once

#include <memory>

template <auto Destroy>
struct DestroyWith {
    template <typename T>
    void operator()(T* object) const {
        Destroy(object);
    }
};

/// Owns an object that has its own function to free it: `Owned<Font, Font_Destroy>`.
template <typename T, auto Destroy>
using Owned = std::unique_ptr<T, DestroyWith<Destroy>>;
