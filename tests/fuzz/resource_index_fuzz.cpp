// Index, settings and key files: any text defines keys that can be read without harm.

#include "input/gesture.h"
#include "resources/property_text.h"
#include "resources/resource_index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto defineAndRead = [](const char* key, const char* description) {
        Res_define(key, description);
        if (Res_holdsString(key))
            GestureLabel(VControl_ParseGesture(Res_stringValue(key)));
    };
    ParsePropertyText({reinterpret_cast<const char*>(data), size}, defineAndRead, nullptr);
    Res_freeIndex();
    return 0;
}
