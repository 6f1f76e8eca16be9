/*
 * Builds a ship's descriptor in layers and takes it down again. ShipDescriptorLoad gets a fresh
 * copy through the ship's code resource, then loads the texts and icons, and for a battle also the
 * pictures, captain, ditty and sounds. A failure in the battle layer frees the whole descriptor,
 * whereas texts and icons that do not load are simply left null.
 */
#include "vtl/battle/ship/ship_descriptor.h"

#include <string>

#include "resources/string_table.h"
#include "sound/music.h"
#include "support/log.h"
#include "vtl/battle/ship/ship_code.h"
#include "vtl/content_handles.h"

namespace {

/// False when there is a key and its resource does not load.
template <class Handle>
bool LoadOptional(Handle*& handle, const char* key, Handle* (*load)(const char*)) {
    handle = key ? load(key) : nullptr;
    return handle || !key;
}

bool LoadOptional(SizedImages& images, SizedImagesKey key) {
    return !key.key || LoadSizedImages(images, key);
}

void LoadShipInfo(ShipInfo& info) {
    LoadOptional(info.icons, info.iconsKey, LoadFirstFrame);
    LoadOptional(info.skirvaneIcon, info.skirvaneIconsKey, LoadFirstFrame);
    LoadOptional(info.strings, info.stringsKey, LoadFirstString);
}

bool LoadBattleData(ShipDescriptor& d) {
    // Only the ship's own pictures are compulsory; the other keys may be null. The first failure
    // ends the chain, and the caller frees what had loaded by then.
    return d.shipFramesKey.key && LoadSizedImages(d.shipFrames, d.shipFramesKey) &&
           LoadOptional(d.weaponFrames, d.weaponFramesKey) && LoadOptional(d.specialFrames, d.specialFramesKey) &&
           LoadOptional(d.captainFrame, d.captainKey, LoadFirstFrame) &&
           LoadOptional(d.ditty, d.dittyKey, GetMusicResource) && LoadOptional(d.sounds, d.soundsKey, LoadFirstSound);
}

void FreeBattleData(ShipDescriptor& d) {
    FreeSizedImages(d.specialFrames);
    FreeSizedImages(d.weaponFrames);
    FreeSizedImages(d.shipFrames);
    FreeFrames(d.captainFrame);
    FreeMusic(d.ditty);
    FreeSounds(d.sounds);
}

} // namespace

Salvo::Salvo(std::initializer_list<Element*> elements) {
    for (Element* element : elements)
        add(element);
}

void Salvo::add(Element* element) {
    // A null takes a slot as well, so a salvo that holds one null is not empty. With a capacity of
    // 6, a seventh element is released.
    if (count < shots.size())
        shots[count++] = element;
    else
        ReleaseElement(element);
}

StringEntry* ShipDescriptor::sound(int entry) const {
    return StringEntry_AtIndex(sounds, entry);
}

ShipDescriptor* ShipDescriptorLoad(ShipId id, ShipLoad load) {
    if (id > ShipId::Drone)
        return nullptr;
    const char* race = ShipRaceWord(id);
    // A race word "x" gives the key "ship.x.code". Without a race word nothing is opened, and
    // CaptureCodeRes logs the null.
    ShipDescriptor* descriptor =
        CaptureCodeRes(race ? OpenCodeRes((std::string{"ship."} + race + ".code").c_str()) : nullptr);
    if (!descriptor)
        return nullptr;

    LoadShipInfo(descriptor->info);
    if (load == ShipLoad::ForBattle && !LoadBattleData(*descriptor)) {
        LogPrint(LogLevel::Error, "The ship '%s' lacks what it needs in battle.", race);
        ShipDescriptorFree(descriptor, ShipFree::Everything);
        return nullptr;
    }
    return descriptor;
}

void ShipDescriptorFree(ShipDescriptor* descriptor, ShipFree what) {
    if (!descriptor)
        return;
    FreeBattleData(*descriptor);
    if (what == ShipFree::Everything)
        FreeShipInfo(descriptor->info);
    // Last, since the handles freed above live in the descriptor. With KeepInfo those of info stay
    // loaded for the caller's copy.
    DisposeCodeRes(descriptor);
}

void FreeShipInfo(ShipInfo& info) {
    FreeFrames(info.skirvaneIcon);
    FreeFrames(info.icons);
    FreeStrings(info.strings);
}
