#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The story so far, as 1240 bits that saved games store verbatim. Bit n is bit n % 8 of byte n / 8.
inline constexpr std::size_t kStateBytes = 155;
using GameStateBits = std::array<std::uint8_t, kStateBytes>;

/// A run of at most eight game-state bits. Game code names a field and never gives bit numbers.
struct StateField {
    int first;
    int last = first;
};

/// Every field that has a meaning, in the order of its bits.
namespace State {
inline constexpr StateField GarnukRecruited{12};   ///< Until then the Garnuk fly their old, slow scout.
inline constexpr StateField BattleFollows{15};     ///< The talk with the ships met ended in battle.
inline constexpr StateField InnerViewResumed{16};  ///< Cleared as a saved inner view of a planet is shown again.
inline constexpr StateField LanderTouchedDown{16}; ///< Set as the lander reaches a surface; shares its bit.
inline constexpr StateField ScanMasksChanged{17};  ///< Nodes were taken since the masks were last stored.
inline constexpr StateField KrellimWithdrawn{26};  ///< The Krellim fleet has gone home for good.
inline constexpr StateField PortalOpen{41};        ///< The natural portal of hyperspace is growing.
inline constexpr StateField SpaceLayer{42, 43};    ///< See InQuasispace.
inline constexpr StateField PortalSize{44, 47};    ///< 0 to 9.
inline constexpr StateField LanderShields{48, 51}; ///< One bit a danger: creatures, quakes, lightning, fire.
inline constexpr StateField CreditLow{411, 418};   ///< The trade credit, low byte,
inline constexpr StateField CreditHigh{419, 426};  ///< and high byte.
inline constexpr StateField ZuvenneAmbush{484};    ///< The Zuvenne ship met at the starbase cannot cloak.
inline constexpr StateField AllianceFounded{485};  ///< The starbase has joined; ships may retreat from then on.
inline constexpr StateField StarbaseGreeted{486};  ///< The commander has greeted the flagship on this visit.
inline constexpr StateField NexariTriumphant{497}; ///< The game ends with their closing conversation.
/// Which of four names the player gave the alliance.
inline constexpr StateField AllianceName{524, 525};
inline constexpr StateField OwnPortal{526, 529}; ///< A device's portal: 1 when used, then a step a frame up to 10.
inline constexpr StateField BombIntact{532};     ///< Cleared when the bomb is set off aboard.
inline constexpr StateField BombAboard{533};
inline constexpr StateField NexariHuntUnderWay{549};       ///< The Nexari fleet hunts the other races, and talks of it.
inline constexpr StateField NexariVisits{550, 551};        ///< Meetings with the Nexari since the hunt's last turn.
inline constexpr StateField VaspeenProbesStopped{556};     ///< No new waves of probes come.
inline constexpr StateField TalkSite{570, 577};            ///< Where a conversation takes place; see kStarbaseSite.
inline constexpr StateField VelgorHuntTalk{588, 590};      ///< How far the Velgor have spoken of the hunt.
inline constexpr StateField BrannocCampaignTalk{603, 605}; ///< How far the Brannoc have spoken of their campaign.
inline constexpr StateField PembrikNews{633, 634};         ///< 1 once asked; 2 when the news has come.
inline constexpr StateField FlagshipRefit{657, 658};       ///< See kRefitUnderWay and kRefitDone.
inline constexpr StateField OrderedGroupsLeave{669};       ///< Re-entering, race 11's ordered groups leave the system.
inline constexpr StateField WelliboFleetLost{670};         ///< The Wellibo fleet did not come back from its voyages.
inline constexpr StateField WelliboVoyages{706, 708};      ///< Voyages begun; the odd ones go out, the even ones home.
inline constexpr StateField DabroneCampaignTalk{709, 711}; ///< How far the Dabrone have spoken of their campaign.
inline constexpr StateField EmrokaiWarTalk{715, 717};      ///< How far the Emrokai have spoken of the war.
inline constexpr StateField KaprethWarBegun{724};          ///< The Kapreth fleet has turned on the Emrokai.
inline constexpr StateField EmrokaiMigration{727, 729};    ///< Steps of the Emrokai fleet's migration.
inline constexpr StateField HimbaloUnrest{749, 750};       ///< 1 while restless; 2 once they have left.
inline constexpr StateField TraderCalled{795};             ///< A device called the traders; a new system forgets it.
inline constexpr StateField TraderAnswered{796};           ///< A group of the traders is on its way.
inline constexpr StateField LanderSpeedUpgrade{797};
inline constexpr StateField LanderCargoUpgrade{798};
inline constexpr StateField LanderRapidFire{799};
inline constexpr StateField StarbaseCrewPoolLow{862, 869}; ///< The starbase's pool of crew, low byte.
inline constexpr StateField StarbaseCrewPoolHigh{870, 877};
inline constexpr StateField EmrokaiShipsDestroyed{911, 915};  ///< By the player, up to 25.
inline constexpr StateField BrannocDabroneCampaign{916, 918}; ///< Steps of the Brannoc and Dabrone fleets' campaign.
inline constexpr StateField KaprethWarDeclared{930};          ///< The Kapreth are at war with the Emrokai.
inline constexpr StateField ReshpaWithdrawn{984};             ///< The Reshpa have pulled back and only fight.
inline constexpr StateField WelliboVoyageUnderWay{1008};
inline constexpr StateField WelliboVoyageTold{1031};      ///< The Wellibo have told of the voyage under way.
inline constexpr StateField NexariThreatTalk{1033, 1034}; ///< The three lines of talk with the Nexari.
inline constexpr StateField NexariQuestionTalk{1035, 1036};
inline constexpr StateField NexariBoastTalk{1037, 1038};
inline constexpr StateField BombArmed{1060}; ///< The flagship can destroy the station and nobody may retreat.
inline constexpr StateField EmrokaiLossesUncounted{1061}; ///< Emrokai ships destroyed now do not count.
inline constexpr StateField DabroneHuntAsked{1143};
inline constexpr StateField DabroneMood{1144, 1145};
inline constexpr StateField BrannocHuntAsked{1153};
inline constexpr StateField BrannocMood{1154, 1155};
inline constexpr StateField VaspeenProbeWaves{1194, 1196}; ///< 0 to 4 waves of probes are out.
inline constexpr StateField BodyType{1199, 1206}; ///< The type byte of the body that gives the location its name.
/// The planet of the last encounter's battle.
inline constexpr StateField BattlePlanet{1207, 1214};
/// Frames after a battle in a star system during which the flagship cannot touch a group.
inline constexpr StateField TouchGraceFrames = BattlePlanet;
// The special systems with fleets of their own, and the home system.
inline constexpr StateField GarnukScoutTalk{0, 2}; ///< Talk with the old scout since it was last revived.
inline constexpr StateField GarnukScoutLost{10};   ///< The first scout is gone; a second may come.
inline constexpr StateField GarnukSecondScoutLost{11};
inline constexpr StateField GarnukScoutReplaced{14}; ///< The Garnuk have sent a second scout.
inline constexpr StateField PibbetSite{24, 25};      ///< 1 once the lander came back from its den.
inline constexpr StateField TizzekCreaturesMet{27};
inline constexpr StateField TizzekCreaturesAllTaken{28};
inline constexpr StateField TizzekCasterTaken{29};
inline constexpr StateField HomeGuardsGone{483};  ///< The guards no longer circle the home planet.
inline constexpr StateField CommanderMet{486};    ///< The first talk with the commander is over.
inline constexpr StateField StarbasePowered{487}; ///< The station's reactor burns again.
inline constexpr StateField FreeLanderGiven{488};
inline constexpr StateField FreeFuelGiven{489};
inline constexpr StateField NexariBattleDecided{492}; ///< Their last stronghold only sees ships leave.
inline constexpr StateField MoonbaseTaken{493};
inline constexpr StateField CommanderSentAway{494}; ///< The player left the lit station without a briefing.
inline constexpr StateField OtherPeoplesAsked{498};
inline constexpr StateField MoonbaseReported{548};
inline constexpr StateField CorraskRebellion{669}; ///< The rebels and the loyal Corrask fight it out.
inline constexpr StateField HimbaloSettled{748};   ///< The Himbalo keep no ship in their home system.
inline constexpr StateField TizzekCasterReported{803};
inline constexpr StateField StrongholdTalk{878}; ///< The guards of the stronghold are being spoken to.
// The sites of the special systems: what the lander found there, and how far their guards let it.
inline constexpr StateField MaidensTaken{13};  ///< The Maidens have left the Jeel's meeting place.
inline constexpr StateField MaidensAboard{14}; ///< The bit that GarnukScoutReplaced names.
inline constexpr StateField NaddrinCasterTaken{530};
inline constexpr StateField NaddrinCasterAboard{531};
inline constexpr StateField VandropeTaken{534};
inline constexpr StateField VandropeAboard{535};
inline constexpr StateField SunDeviceTaken{536};
inline constexpr StateField SunDeviceAboard{537}; ///< From then on the Zuvenne watch the Syllox world.
inline constexpr StateField UmbrithDeviceTaken{538};
inline constexpr StateField UmbrithDeviceAboard{539};
inline constexpr StateField VaultArchiveRead{540}; ///< The Olvasti vault stands open.
inline constexpr StateField ShieldCoilTaken{542};
inline constexpr StateField ShieldCoilAboard{543};
inline constexpr StateField TallyHoundCaught{544};
inline constexpr StateField TallyHoundAboard{545};
inline constexpr StateField TalkingPetFreed{546};
inline constexpr StateField ZuvenneWatchLifted{560};
inline constexpr StateField SunDeviceTalk{562,
                                          564}; ///< The Reshpa's talk of the sun device, begun anew once it is taken.
inline constexpr StateField ReshpaGoneToCradle{569}; ///< Only five ships are left at the outpost.
inline constexpr StateField SpindleAboard{587};
inline constexpr StateField AbductionPending{591};   ///< The TalkingPet gave the ship away; the Velgor come for it.
inline constexpr StateField JeelCaseClosed{601};     ///< The tally-hound is home; the Jeel leave the Maidens.
inline constexpr StateField BrannocAllied{615};      ///< The Brannoc no longer guard the bomb.
inline constexpr StateField BombGuardsBeaten{616};   ///< The five Kapreth at the bomb moon are gone.
inline constexpr StateField UmbrithGuardsGone{617};  ///< The Yib let the lander reach the Umbrith device.
inline constexpr StateField TalkingPetAskedFor{624}; ///< Ten Tizzek ships stand between the flagship and the Pet.
inline constexpr StateField VaultKeyTalk{644, 646};
inline constexpr StateField VaultKeyAboard{647};
inline constexpr StateField SealedVaultSeen{648};
inline constexpr StateField SunDeviceGuardsBeaten{650};
inline constexpr StateField BellOfTermsAboard{651};
inline constexpr StateField SylloxAwake{656};
inline constexpr StateField SpindleFound{685};
inline constexpr StateField VandropeTalk{721,
                                         723}; ///< The Emrokai's talk of the Vandrope, begun anew once it is taken.
inline constexpr StateField BombMoonTalk{730,
                                         732}; ///< The Kapreth's talk of the bomb moon, begun anew once it is taken.
inline constexpr StateField BombMoonGuardTalk{733, 735};
inline constexpr StateField BellOfTermsLeftSphere{736};   ///< Traded on the Kapreth's terms, or taken from the Sphere.
inline constexpr StateField RainbowWorldsLow{781, 788};   ///< One bit for each rainbow world found, by its place in the
inline constexpr StateField RainbowWorldsHigh{789, 790};  ///< catalogue among them: worlds 0..7 low, 8 and 9 high.
inline constexpr StateField EggCaseWorldsKnown{979, 980}; ///< 1 once an egg-case world has been visited.
inline constexpr StateField BombGone{1096};               ///< Its moon has nothing left for the Kapreth to guard.
// The traders: how far their talks have gone, and what they have sold.
inline constexpr StateField KrellimSecondCounter{21, 23}; ///< Shared by the Krellim home talks; 7 marks Pibbet's word.
inline constexpr StateField KrellimPathOpen{36};          ///< The player knows the second way to the Safe Ones.
inline constexpr StateField TraderMet{404};
inline constexpr StateField TraderRescueDeclined{405};
inline constexpr StateField TraderRescueGreeting{406, 408};
inline constexpr StateField TraderTradeRemarked{409};
inline constexpr StateField TraderBankAsked{410};
inline constexpr StateField TraderIntroGreeting{427, 428};
inline constexpr StateField TraderNameTopic{429, 430};
inline constexpr StateField TraderShipTopic{431, 432};
/// The third topic of the introduction, 0 to 4; from 5 on the visits to the trading menu, up to 14.
inline constexpr StateField TraderTradeTopic{433, 436};
inline constexpr StateField TraderApology{437, 439};
inline constexpr StateField TraderOffence{440, 441};
inline constexpr StateField TraderSecretAsked{442};
/// 0 normal, 1 angry, 2 offended, 3 hostile; from 3 on no group comes in hyperspace. The bits that TradersMet names.
inline constexpr StateField TraderAttitude{443, 444}; ///< The traders' mood: below 3 they are not hostile.
inline constexpr StateField TraderAngryGreeting{445, 446};
inline constexpr StateField TraderOffendedGreeting{447, 448};
inline constexpr StateField TraderHostileGreeting{449, 450};
inline constexpr StateField TraderFuelRemarked{759};
inline constexpr StateField TraderTechRemarked{760};
inline constexpr StateField TraderInfoRemarked{761};
inline constexpr StateField TraderTechOffered{762, 765}; ///< The next technology, 0 to 13.
inline constexpr StateField TraderPlacesTold{766, 770};
inline constexpr StateField TraderPeoplesTold{771, 775};
inline constexpr StateField TraderWarTold{776, 780};
inline constexpr StateField RainbowWorldsPaid{791, 794};
inline constexpr StateField ReshpaEggsTold{987}; ///< The player has heard that the Reshpa eggs no longer quicken.
// The Zuvenne's talk.
inline constexpr StateField ZuvenneHomeVisits{37, 39};
inline constexpr StateField ZuvenneWatchTalk{40}; ///< Spoken to over the Syllox world.
inline constexpr StateField ZuvenneSpaceVisits{557, 559};
inline constexpr StateField ZuvenneThreats{922, 923};
inline constexpr StateField ZuvenneShrineVisits{924, 927};
inline constexpr StateField ZuvenneVoiceAsked{928, 929};
// The Kapreth's talk and trade.
inline constexpr StateField KaprethHostile{523}; ///< Since a battle with them away from the post.
inline constexpr StateField KaprethHostilityNoted{659};
inline constexpr StateField KaprethOutpostTalk{609, 611};
inline constexpr StateField MaidensRemarked{737};
inline constexpr StateField EggCaseRemarked{738};
inline constexpr StateField NaddrinCasterRemarked{739};
inline constexpr StateField WayspinnerRemarked{740};
inline constexpr StateField KaprethCrewSoldLow{854, 861};
inline constexpr StateField KaprethGuardQuestions{1097, 1098};
inline constexpr StateField KaprethPostQuestions{1099, 1100};
inline constexpr StateField KaprethDefencelessGreeted{1101};
inline constexpr StateField KaprethSalesTalk{1102, 1103}; ///< 3 once their prices are explained.
inline constexpr StateField EggCasesTraded{1104, 1105};
inline constexpr StateField KaprethCrewSoldHigh{1215, 1222};
// The devices aboard, and what their use leaves behind.
inline constexpr StateField TalkingPetAboard{547};
inline constexpr StateField PeltraneStage{612, 614}; ///< 1 to 4: the Peltrane aboard with none to three voices fitted.
inline constexpr StateField WayspinnerAboard{636};
inline constexpr StateField FirstEggCaseAboard{649};
inline constexpr StateField SylloxWaking{655}; ///< The sun device was used over the Syllox world.
inline constexpr StateField SecondEggCaseAboard{751};
inline constexpr StateField ThirdEggCaseAboard{752};
inline constexpr StateField BellmastersWritAboard{495};
inline constexpr StateField QuietBellAboard{496};
inline constexpr StateField PeltraneNewsTold{506}; ///< The starbase has told of the Peltrane as it is now.
inline constexpr StateField PeltraneQuestionAsked{1146};
inline constexpr StateField TalkingPetVisitPending{963}; ///< Called at the stronghold: its talk there is special.
inline constexpr StateField TalkingPetAmongShips{997};   ///< Called with ships about, which it may send away.
// The Pembrik, and the story fields their talks move on.
inline constexpr StateField PembrikMet{512};
/// 0 wary, 1 angry after a battle, 2 offended for good, 3 friends since the visit to their space.
inline constexpr StateField PembrikAttitude{1081, 1082};
inline constexpr StateField PembrikHyperspaceVisits{626, 628}; ///< Also counts the meetings after an offence.
inline constexpr StateField PembrikQuasispaceVisits{629, 631};
inline constexpr StateField PembrikCoilGreeted{1083};
inline constexpr StateField PembrikShieldTalk{1090, 1091}; ///< Three steps of their talk of Velgor shields.
inline constexpr StateField PembrikDoorTalk{1092, 1093};   ///< How much they have told of the way to their space.
inline constexpr StateField PembrikSecretsSold{1094, 1095};
inline constexpr StateField PembrikPortalTalk{1084, 1085};
inline constexpr StateField PembrikPetTalk{1086}; ///< Which of two questions about the freed TalkingPet comes next.
inline constexpr StateField PembrikHistoryTalk{1087, 1088};
inline constexpr StateField PembrikCoilPurposeTold{1089};
inline constexpr StateField ShieldCoilWanted{632}; ///< The Pembrik have asked for the coil of the Velgor wreck.
inline constexpr StateField ShieldCoilGiven{635};  ///< Three Pembrik ships wait at the starbase from then on.
inline constexpr StateField TalkingPetFreedTalk{618, 620};
inline constexpr StateField TalkingPetMet{625};
inline constexpr StateField TizzekVisits{637, 639};
inline constexpr StateField TizzekHomeVisits{640, 642};
inline constexpr StateField VelgorBargainQuestion{968, 969}; ///< 1 once the player may ask; 2 once asked.
// Bits that the devices share with the names others gave them.
inline constexpr StateField TizzekCasterAboard = TizzekCasterReported;
inline constexpr StateField LunarStrongboxAboard = MoonbaseReported;

// What the Nexari and the Syllox remember of the captain.
inline constexpr StateField StrongholdFound{490}; ///< The stronghold's guards have been met there.
inline constexpr StateField NexariDefied{552};    ///< The captain has told the Nexari to their face to go.
inline constexpr StateField SylloxVisits{652, 654};
inline constexpr StateField NexariRumours{1039, 1040}; ///< 1 once another people spoke of them, 2 once asked.
inline constexpr StateField NexariPetRemarked{1041};   ///< The Nexari have seen the TalkingPet aboard.
inline constexpr StateField SylloxTopic{1079, 1080};   ///< How far the Syllox have told of their age.
// The Yib: how they stand with the alliance, and how far each of their talks has gone.
inline constexpr StateField YibSpaceVisits{578, 580};
inline constexpr StateField YibGuardVisits{581, 583}; ///< Talks at the Umbrith site.
inline constexpr StateField YibAttitude{584, 585};    ///< See kYibWary and the values after it.
inline constexpr StateField YibHomeVisits{756, 758};
inline constexpr StateField YibFirstChallengeHeard{800};
inline constexpr StateField YibHoldingTalk{998, 999};    ///< How far they have spoken of their holdings.
inline constexpr StateField YibOffences{1000, 1002};     ///< Touchy questions asked, up to 7.
inline constexpr StateField YibIntroduction{1003, 1004}; ///< 0 to 2: how far the player and they have named themselves.
inline constexpr StateField YibLedgerOpened{1005};       ///< Their law of the ledger has been told.
inline constexpr StateField YibNamesGiven{1236};         ///< The captain and the ship have been named to them.
inline constexpr StateField YibBoardingAsked{1237};
// The Reshpa: their recital, their visits and the deal that sends their fleet to the Cradle.
inline constexpr StateField ReshpaHomeVisits{565, 567};
inline constexpr StateField CradleWayKnown{568}; ///< The Olvasti have told how to send the Reshpa away.
inline constexpr StateField ReshpaOutpostVisits{753, 755};
inline constexpr StateField ReshpaHomeTopic{970, 973}; ///< Which question the player raises at home next, wrapping.
inline constexpr StateField ReshpaRecital{974, 978};   ///< The passage of their recital told next, 0 to 31, wrapping.
inline constexpr StateField ReshpaAwayTopic{981, 983}; ///< Which question the player raises away from home next.
inline constexpr StateField ReshpaOutpostDealAsked{1231};
inline constexpr StateField ReshpaAwayVisits = SunDeviceTalk; ///< Also counts the talks of the sun device.
// The Garnuk: their three lines of questions, and the chain of replies that leads to the alliance.
inline constexpr StateField GarnukPeopleTalk{3, 4};      ///< Questions about their people, 0 to 3.
inline constexpr StateField GarnukRespectTalk{5, 7};     ///< 3 once the chain of replies to the alliance has begun.
inline constexpr StateField GarnukSeetheTalk{8, 9};      ///< Questions about their ruler, 0 to 3.
inline constexpr StateField GarnukFarewells{1124, 1125}; ///< Rude farewells, each answered by a fight.
// The Tizzek: what the talks before and after the freeing have settled.
inline constexpr StateField TizzekMetUnasked{643}; ///< Met while the player had not yet asked for the Pet.
inline constexpr StateField TizzekDebtPaid{1056};  ///< They gave four ships; every talk since fights.
inline constexpr StateField TizzekObedienceAsked{1057};
inline constexpr StateField TizzekGiverAsked{1058, 1059}; ///< 1 once asked who gave them the Pet.
} // namespace State

/// TalkSite read with GetState; GetSignedState reads it as -1.
inline constexpr int kStarbaseSite = 0xFF;
inline constexpr int kWorldSite = 0x80;  ///< TalkSite: met at a world of theirs, or one they hold.
inline constexpr int kGuardSite = 0x40;  ///< TalkSite: met guarding a site.
inline constexpr int kRefitOffered = 1;  ///< The dormant Syllox have heard that help is wanted.
inline constexpr int kCasterSite = 0x20; ///< TalkSite: heard far away through a caster.
inline constexpr int kShrineSite = 0x10; ///< TalkSite: a caster speaks at the Zuvenne shrine.
inline constexpr int kRefitUnderWay = 2; ///< The flagship is taken to the starbase.
inline constexpr int kRefitDone = 3;
inline constexpr int kYibWary = 1;    ///< YibAttitude: a talk with them ended in battle.
inline constexpr int kYibEnemies = 2; ///< For good.
inline constexpr int kYibAllies = 3;
inline constexpr int kReshpaSecretKnown = 2; ///< EggCaseWorldsKnown: the Reshpa told that their eggs no longer quicken.

/// Where the special systems keep the "DEFGRPINFO" offsets of their fleets, as 32-bit values (ReadState32).
namespace ResidentGroupRef {
inline constexpr int Garnuk = 52;
inline constexpr int Himbalo = 84;
inline constexpr int FirstTrader = 116; ///< One for each trader system, 32 bits apart.
inline constexpr int Home = 451;
inline constexpr int Velgor = 879;
inline constexpr int Stronghold = 931;
} // namespace ResidentGroupRef

int GetState(StateField field);

/// The field as a two's-complement number of its width, for the fields that hold one, such as TalkSite.
int GetSignedState(StateField field);

/// Bits of `value` that do not fit the field are dropped.
void SetState(StateField field, int value);

bool InQuasispace();

/// Grows the natural portal by a step while it is open, and shrinks it otherwise. Once for each frame of flight.
void StepHyperspaceCounter();

/// The accessors beneath the named ones. A range has at most eight bits and may cross one byte boundary.
std::uint8_t ReadStateBits(int first, int last);
void WriteStateBits(int first, int last, std::uint8_t value);

/// A 32-bit value in four consecutive 8-bit fields, lowest byte first.
std::uint32_t ReadState32(int first);
void WriteState32(int first, std::uint32_t value);
