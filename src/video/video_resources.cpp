/*
 * Reads the text value of a resource into a video descriptor, field by field from the left, each
 * reader consuming its part of the same view. Fields missing at the end keep their defaults, and
 * the result is heap-allocated and given up through DestroyLegacyVideoDescriptor.
 */
#include "video/video_resources.h"

#include "resources/resource_index.h"
#include "support/integer_text.h"
#include "support/log.h"
#include "support/text_scan.h"

namespace {

constexpr const char* kTypeName = "3DOVID";
constexpr std::size_t kLongestValue = 1023;

/// Takes the ":name" at the front of the text, and logs what that is for or that there is none.
std::string TakeOptionalName(std::string_view& text, const char* purpose, const char* lacking) {
    // Empty text means that the value ended before this field. An empty name between two colons
    // takes the path below and also gives an empty string.
    if (text.empty()) {
        LogPrint(LogLevel::Info, "\tNo associated %s", lacking);
        return {};
    }
    SkipOne(text);
    std::string name{TakeUntil(text, ":")};
    LogPrint(LogLevel::Info, "\t'%s' -- %s", name.c_str(), purpose);
    return name;
}

std::uint32_t ParseLoopFrame(const std::string& text) {
    const char* end = text.c_str();
    const auto number = ReadInteger(end);
    // A number may be followed by a blank or the end, so "59 " loops at 59 and "59x" disables the
    // loop. The unsigned cast makes bytes above 127 count as text, too.
    if (static_cast<unsigned char>(*end) > ' ') {
        LogPrint(LogLevel::Warning, "Warning: Unparsable loop frame '%s'. Disabling loop.", text.c_str());
        return kNoLoopFrame;
    }
    return number ? static_cast<std::uint32_t>(*number) : kNoLoopFrame;
}

// "intro::voice:59" gives the video "intro", no audio, the speech "voice" and loop frame 59;
// "intro" alone leaves the names empty and the loop off.
LegacyVideoDescriptor* LoadDescriptor(const char* value) {
    std::string_view text = std::string_view{value}.substr(0, kLongestValue);
    auto* descriptor = new LegacyVideoDescriptor;
    descriptor->video = TakeUntil(text, ":");
    LogPrint(LogLevel::Info, "\t'%s' -- video", descriptor->video.c_str());
    descriptor->audio = TakeOptionalName(text, "audio", "audio");
    descriptor->speech = TakeOptionalName(text, "speech path", "speech");
    if (text.empty()) {
        LogPrint(LogLevel::Info, "\tNo specified loop frame");
    } else {
        // Skips the colon and copies the rest, as the parser needs a terminated string.
        descriptor->loopFrame = ParseLoopFrame(std::string{text.substr(1)});
        LogPrint(LogLevel::Info, "\tLoop frame is %u", descriptor->loopFrame);
    }
    return descriptor;
}

} // namespace

bool RegisterVideoResourceTypes() {
    Res_installObjectType<LegacyVideoDescriptor, LoadDescriptor, DestroyLegacyVideoDescriptor>(kTypeName);
    return true;
}

LegacyVideoDescriptor* GetLegacyVideoResource(const char* key) {
    return Res_take<LegacyVideoDescriptor>(key, {kTypeName});
}

bool DestroyLegacyVideoDescriptor(LegacyVideoDescriptor* descriptor) {
    if (descriptor == nullptr)
        return false;
    delete descriptor;
    return true;
}
