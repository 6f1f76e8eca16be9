#include "vfs/list_buffer.h"

#include <cstring>

namespace {

constexpr size_t kSlotSize = sizeof(const char*);

} // namespace

bool vfo_ListBuffer::add(std::string_view name) {
    if (freeBytes() < name.size() + 1 + kSlotSize)
        return false;
    bytes[--namesStart] = '\0';
    namesStart -= name.size();
    name.copy(&bytes[namesStart], name.size());
    addSlot(&bytes[namesStart]);
    return true;
}

void vfo_ListBuffer::finish() {
    if (freeBytes() >= kSlotSize)
        addSlot(nullptr);
}

const char* vfo_ListBuffer::slot(size_t index) const {
    const char* name = nullptr;
    std::memcpy(&name, &bytes[index * kSlotSize], kSlotSize);
    return name;
}

size_t vfo_ListBuffer::freeBytes() const {
    return namesStart - slots * kSlotSize;
}

void vfo_ListBuffer::addSlot(const char* name) {
    std::memcpy(&bytes[slots++ * kSlotSize], &name, kSlotSize);
}
