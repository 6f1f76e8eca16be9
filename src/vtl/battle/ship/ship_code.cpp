/*
 * Maps the number stored in a "SHIP" resource to a module's init function, and hands out heap
 * copies of the descriptor that this function returns, which DisposeCodeRes deletes.
 */
#include "vtl/battle/ship/ship_code.h"

#include <cstdlib>

#include "resources/resource_index.h"
#include "support/log.h"

namespace {

constexpr const char* kShipResType = "SHIP";

} // namespace

bool InstallShipResType() {
    return Res_installObjectType<ShipDescriptor, LoadShipCode, DisposeCodeRes>(kShipResType);
}

ShipInit LookupShipCode(int codeId) {
    if (codeId >= 0 && codeId < kShipTypeCount)
        return kShipModules[codeId];
    LogPrint(LogLevel::Warning, "Unknown SHIP identifier '%d'", codeId);
    return nullptr;
}

ShipDescriptor* LoadShipCode(const char* valueText) {
    // The number is read as decimal and cut to one byte, so the id looked up here lies between 0
    // and 255.
    const ShipInit init = LookupShipCode(static_cast<std::uint8_t>(std::strtol(valueText, nullptr, 10)));
    return init ? new ShipDescriptor(init()) : nullptr;
}

ShipDescriptor* OpenCodeRes(const char* key) {
    return Res_take<ShipDescriptor>(key, {kShipResType});
}

ShipDescriptor* CaptureCodeRes(ShipDescriptor* handle) {
    if (!handle)
        LogPrint(LogLevel::Fatal, "dummy::CaptureCodeRes() hCode==NULL! FATAL!");
    return handle;
}

void DisposeCodeRes(ShipDescriptor* handle) {
    delete handle;
}
