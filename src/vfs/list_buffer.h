#pragma once

#include <array>
#include <cstddef>
#include <string_view>

inline constexpr size_t vfo_DIR_BUFFER_SIZE = 2048;

/// One batch of a directory's names on their way out of a file system. Pointer slots grow from the front and the names'
/// bytes from the back; a null slot ends the listing.
class vfo_ListBuffer {
public:
    vfo_ListBuffer() = default;
    vfo_ListBuffer(const vfo_ListBuffer&) = delete;
    vfo_ListBuffer& operator=(const vfo_ListBuffer&) = delete;

    /// False when the name does not fit; the file system then keeps it for the next buffer.
    bool add(std::string_view name);
    /// Adds the null slot, if there is room for it.
    void finish();

    [[nodiscard]] size_t slotCount() const { return slots; }
    [[nodiscard]] const char* slot(size_t index) const;

private:
    [[nodiscard]] size_t freeBytes() const;
    void addSlot(const char* name);

    std::array<char, vfo_DIR_BUFFER_SIZE> bytes{};
    size_t slots = 0;
    size_t namesStart = vfo_DIR_BUFFER_SIZE;
};
