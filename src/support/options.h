#pragma once

// The options in force. Start-up fills them from the command line and the settings file before any other thread
// runs; afterwards only the game thread changes them. Those that other threads read are atomic.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

/// The two looks that several parts of the game can take: "3do" and "pc" on the command line.
enum class PresentationStyle { ThreeDo = 1, Pc = 2 };

/// How the battle view follows the distance between the ships.
enum class BattleZoom { Step = 0, Bilinear = 2, Smooth = 3 };

/// How often a ship may flee from a Skirvane battle. Peers compare the number, and any number can be configured.
enum class RetreatRule : std::int32_t { None = 0, Once = 1, Unlimited = 2 };

/// The processor extension that the screen scalers should use.
enum class ScalerAccel { Detect = 0, None = 1, Mmx = 2, Sse = 3, ThreeDNow = 4 };

enum class AudioDriverId { MixSdl = 0, NoSound = 1, OpenAl = 2 };
enum class AudioQuality { High = 1, Medium = 2, Low = 4 };

inline constexpr std::int32_t kBattleFramesPerSecond = 24;
inline constexpr std::int32_t kDefaultRetreatWait = 25 * kBattleFramesPerSecond;

inline std::vector<std::string> opt_addons;
inline bool opt_3domusic = true;
inline bool opt_remixmusic = false;

inline std::atomic<bool> opt_keepaspectratio = false;
inline ScalerAccel opt_accel = ScalerAccel::Detect;

inline PresentationStyle opt_iconicscan = PresentationStyle::Pc;    ///< Planet data as icons (3do) or text.
inline PresentationStyle opt_textmenu = PresentationStyle::Pc;      ///< Menus as icons (3do) or text.
inline PresentationStyle opt_textgradients = PresentationStyle::Pc; ///< Plain (3do) or gradient lettering.
inline PresentationStyle opt_3domovies = PresentationStyle::Pc;     ///< Videos (3do) or slide shows.
inline PresentationStyle opt_pulseshield = PresentationStyle::Pc;   ///< Throbbing (3do) or static shields.
inline PresentationStyle opt_smoothscroll = PresentationStyle::Pc;  ///< Speech is wound smoothly (3do) or by page.
inline bool opt_subtitles = true;

inline BattleZoom opt_smoothmelee = BattleZoom::Smooth;
inline bool opt_reticles = true;
inline RetreatRule opt_retreat = RetreatRule::None;
inline std::int32_t opt_retreat_wait = kDefaultRetreatWait; ///< In battle frames.

inline AudioDriverId audioDriverChoice = AudioDriverId::MixSdl;
inline AudioQuality audioQualityFlags = AudioQuality::Medium;
inline std::atomic<bool> opt_positionalsfx = false;

/// Factors from 0 to 1 that go into the gains. At a speech scale of 0 the track still paces its subtitles.
inline std::atomic<float> musicVolumeScale = 1.0F;
inline std::atomic<float> sfxVolumeScale = 1.0F;
inline std::atomic<float> speechVolumeScale = 1.0F;
