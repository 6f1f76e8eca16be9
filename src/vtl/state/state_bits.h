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
inline constexpr StateField GarnukRecruited{12}; ///< Until then the Garnuk fly their old, slow scout.
inline constexpr StateField BattleFollows{15};   ///< The talk with the ships met ended in battle.
/// Set as the lander reaches a surface, cleared as a saved inner view of a planet is shown again; nothing reads it.
inline constexpr StateField LanderTouchedDown{16};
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
inline constexpr StateField StarbaseGreeted{486};  ///< The flagship was greeted on this visit; cleared when it leaves.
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
inline constexpr StateField WelliboFleetLost{670};         ///< The Wellibo fleet did not come back from its voyages.
inline constexpr StateField WelliboVoyages{706, 708};      ///< Voyages begun; the odd ones go out, the even ones home.
inline constexpr StateField DabroneCampaignTalk{709, 711}; ///< How far the Dabrone have spoken of their campaign.
inline constexpr StateField EmrokaiWarTalk{715, 717};      ///< How far the Emrokai have spoken of the war.
inline constexpr StateField KaprethWarBegun{724};          ///< The Kapreth fleet has turned on the Emrokai.
inline constexpr StateField EmrokaiMigration{727, 729};    ///< Steps of the Emrokai fleet's migration.
inline constexpr StateField HimbaloUnrest{749, 750};       ///< See kHimbaloRestless.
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
inline constexpr StateField PibbetSite{24, 25}; ///< 1 once the lander came back from its den.
inline constexpr StateField TizzekCreaturesMet{27};
inline constexpr StateField TizzekCreaturesAllTaken{28};
inline constexpr StateField TizzekCasterTaken{29};
inline constexpr StateField HomeGuardsGone{483};  ///< The guards no longer circle the home planet.
inline constexpr StateField StarbasePowered{487}; ///< The station's reactor burns again.
inline constexpr StateField FreeLanderGiven{488};
inline constexpr StateField FreeFuelGiven{489};
inline constexpr StateField NexariBattleDecided{492}; ///< Their last stronghold only sees ships leave.
inline constexpr StateField MoonbaseTaken{493};
inline constexpr StateField CommanderSentAway{494}; ///< The player left the lit station without a briefing.
inline constexpr StateField OtherPeoplesAsked{498};
inline constexpr StateField MoonbaseReported{548};
/// The rebels and the loyal Corrask fight it out: re-entering a system, the loyal ships sent on an order leave it.
inline constexpr StateField CorraskRebellion{669};
inline constexpr StateField HimbaloSettled{748}; ///< The Himbalo keep no ship in their home system.
inline constexpr StateField TizzekCasterReported{803};
inline constexpr StateField StrongholdTalk{878}; ///< The guards of the stronghold are being spoken to.
// The sites of the special systems: what the lander found there, and how far their guards let it.
inline constexpr StateField MaidensTaken{13}; ///< The Maidens have left the Jeel's meeting place.
/// While the Maidens are aboard, the Garnuk send a successor when their ruler's ship is lost.
inline constexpr StateField MaidensAboard{14};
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
inline constexpr StateField EggCaseWorldsKnown{979, 980}; ///< See kEggCaseWorldSeen.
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
// The starbase's talks: what it has told, advised and bought.
inline constexpr StateField WayspinnerNewsTold{499};
inline constexpr StateField TalkingPetNewsTold{500};
inline constexpr StateField BombNewsTold{501};
inline constexpr StateField SunDeviceNewsTold{502};
inline constexpr StateField BellOfTermsNewsTold{503};
inline constexpr StateField VandropeNewsTold{504};
inline constexpr StateField SpindleNewsTold{505};
inline constexpr StateField MaidensNewsTold{507};
inline constexpr StateField TizzekCasterNewsTold{508};
inline constexpr StateField NaddrinCasterNewsTold{509};
inline constexpr StateField UmbrithNewsTold{513};
inline constexpr StateField EggCaseNewsTold{514, 516}; ///< All three at once, whichever case came first.
inline constexpr StateField FirstEggCaseNewsTold{514}; ///< The bits of EggCaseNewsTold, one a case.
inline constexpr StateField SecondEggCaseNewsTold{515};
inline constexpr StateField ThirdEggCaseNewsTold{516};
inline constexpr StateField VaultKeyNewsTold{517};
inline constexpr StateField TallyHoundNewsTold{518};
inline constexpr StateField ProbesNewsTold{519};
inline constexpr StateField ShieldCoilNewsTold{520};
inline constexpr StateField WritNewsTold{521};
inline constexpr StateField QuietBellNewsTold{522};
/// What the starbase paid for minerals: how many sales of each size it has thanked the captain for, up to 6.
inline constexpr StateField SmallSales{804, 806};
inline constexpr StateField MediumSales{807, 809};
inline constexpr StateField LargeSales{810, 812};
/// The day the strongbox was reported, in 2155; the starbase's advice comes due by it.
inline constexpr StateField ReportMonth{845, 848};
inline constexpr StateField ReportDay{849, 853};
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
// The Wellibo: how they stand with the alliance, their yearly gift of ships and the talk of their Last Tour.
inline constexpr StateField WelliboSpaceVisits{686, 688}; ///< Also counts the wary and the hostile greetings.
inline constexpr StateField WelliboHomeVisits{689, 691};
inline constexpr StateField WelliboGiftMonth{692, 695}; ///< 0 until the first gift of ships.
inline constexpr StateField WelliboGiftDay{696, 700};
inline constexpr StateField WelliboGiftYear{701, 705};    ///< Years since 2154.
inline constexpr StateField WelliboAttitude{1006, 1007};  ///< See kWelliboWary and the values after it.
inline constexpr StateField WelliboTourAsked{1009, 1010}; ///< Legs of the tour asked about at their home, up to 3.
inline constexpr StateField WelliboTourOutTold{1011, 1012};
inline constexpr StateField WelliboTourHomeTold{1013};
inline constexpr StateField WelliboRecallAsked{1014, 1015};
inline constexpr StateField WelliboShipsAsked{1016, 1018};
inline constexpr StateField WelliboTermTalk{1019, 1020};
inline constexpr StateField WelliboGossip{1021, 1023};
inline constexpr StateField WelliboTourGreetings{1024, 1026};
inline constexpr StateField WelliboTourNews{1027, 1030}; ///< A bit for each piece of news told to the touring fleet.
inline constexpr StateField WelliboSecondHomeGreeting{1032};
inline constexpr StateField WelliboTermTalkDone{1223};
// The Corrask and the Unbroken.
inline constexpr StateField CorraskSpaceVisits{660, 662};
inline constexpr StateField CorraskRebelVisits{663, 665}; ///< Also counts the Throne's last words of a Garnuk talk.
inline constexpr StateField CorraskHomeVisits{666, 668};
inline constexpr StateField CorraskRebelGiftMonth{671, 674}; ///< The next gift of ships is due from this date; 0 none.
inline constexpr StateField CorraskRebelGiftDay{675, 679};
inline constexpr StateField CorraskRebelGiftYear{680, 684}; ///< Years since 2155.
inline constexpr StateField CorraskGarnukAsked{801};        ///< After the revolt, the Unbroken asked about the Wellibo.
inline constexpr StateField CorraskQuestions{1126, 1128};   ///< Also the Unbroken's answers to the same question.
inline constexpr StateField CorraskThroneAsked{1129};       ///< At their home, and again after the revolt.
inline constexpr StateField CorraskWelliboAsked{1130};
inline constexpr StateField CorraskAllianceAsked{1131};
inline constexpr StateField CorraskCastesAsked{1132};
inline constexpr StateField CorraskDecreesAsked{1133};     ///< Also the question of the Throne's end after the revolt.
inline constexpr StateField CorraskNamesTopic{1134, 1135}; ///< 1 once the names were given, 2 once let pass.
inline constexpr StateField CorraskThroneTopic{1136, 1137};
// The Vaspeen at home: their question trees, and the recall of their probes.
inline constexpr StateField VaspeenHomeVisits{553, 555};
inline constexpr StateField VaspeenProbesRecalled{1166}; ///< The Vaspeen have agreed to call their probes home.
inline constexpr StateField VaspeenProbeTopicOpen{1167}; ///< The Vaspeen have spoken of their probes.
inline constexpr StateField VaspeenDeathsTold{1168};     ///< The player has told them that their probes kill.
inline constexpr StateField VaspeenCouncilAsked{1169};   ///< Who could order the recall.
inline constexpr StateField VaspeenSignalAsked{1170};    ///< How the recall would be sent.
inline constexpr StateField VaspeenMainLine{1171, 1173}; ///< 0 to 7 steps of their questions to the player.
inline constexpr StateField VaspeenPeopleAsked{1174};
inline constexpr StateField VaspeenIndexLine{1175, 1176};      ///< 0 to 3 steps of the talk of their index.
inline constexpr StateField VaspeenQuestionsTopic{1177, 1178}; ///< 0 not asked, 1 asked, 2 every question asked.
inline constexpr StateField VaspeenProbeTopicAsked{1179};
inline constexpr StateField VaspeenProbeAttackTold{1180};
inline constexpr StateField VaspeenProbeWorkingsLine{1181, 1182}; ///< 0 to 3.
inline constexpr StateField VaspeenProbeMakersLine{1183, 1184}; ///< 0 to 2 of their makers; 3 once the signal is named.
inline constexpr StateField VaspeenProbeHarmLine{1185, 1186};   ///< 0 to 3.
inline constexpr StateField VaspeenVelgorAsked{1187};
inline constexpr StateField VaspeenNexariAsked{1188};
inline constexpr StateField VaspeenEarthAsked{1189};
inline constexpr StateField VaspeenTermLine{1190, 1191};      ///< 0 to 2.
inline constexpr StateField VaspeenRecallGreeted{1192, 1193}; ///< 1 once they have greeted the player after the recall.
inline constexpr StateField VaspeenProbeAnswered{586};        ///< A probe has answered a question before it attacked.
// The Vaspeen probes: a greeting for each meeting, and five lines of questions that go one step a meeting.
inline constexpr StateField ProbeMeetings{1043, 1045};
inline constexpr StateField ProbeIdentityTalk{1046, 1047};
inline constexpr StateField ProbePurposeTalk{1048, 1049};
inline constexpr StateField ProbeCourseTalk{1050, 1051};
inline constexpr StateField ProbeSamplingTalk{1052, 1053};
inline constexpr StateField ProbeNumbersTalk{1054, 1055};
// The Velgor: the long talk after the TalkingPet gave the ship away, and their talk in space.
inline constexpr StateField VelgorHeardOut{964};      ///< The captain has been let go once after hearing them out.
inline constexpr StateField VelgorCustodyTold{965};   ///< They have told what their custody is.
inline constexpr StateField VelgorRefusals{966, 967}; ///< 0 to 3: how often the captain has refused them in space.
inline constexpr StateField VelgorPetRemarked{1042};  ///< They have spoken of the TalkingPet's freeing.
// The Himbalo: their greetings, what they have told and the ships they promised.
inline constexpr StateField HimbaloVisionsTold{742, 743};     ///< How far they have told what lies ahead, 0 to 3.
inline constexpr StateField HimbaloHostile{744};              ///< Insulted: every talk with them fights.
inline constexpr StateField HimbaloGreetings{745, 747};       ///< Greetings since the alliance or the quarrel, up to 7.
inline constexpr StateField HimbaloPruningTold{1138, 1141};   ///< Which of their answers on the Pruning was given.
inline constexpr StateField HimbaloFirstMet = HimbaloSettled; ///< Met once: their star keeps no ship for it.
/// Their four ships wait at home since the restlessness began, until given; 2 once the Himbalo have left.
inline constexpr StateField HimbaloShipsDue = HimbaloUnrest;
// The Dabrone and the Brannoc: their talks before the alliance, and after it by the March.
inline constexpr StateField DabroneSpaceVisits = DabroneCampaignTalk; ///< Away, before and after the alliance.
inline constexpr StateField DabroneHomeVisits{712, 714};
inline constexpr StateField DabroneParted{1142}; ///< They gave the frame to a careless captain and speak no more.
inline constexpr StateField DabroneNameTalk{1147, 1149};   ///< 0 to 5: how far the captain has named the alliance.
inline constexpr StateField DabroneVoicesTalk{1150, 1151}; ///< 0 to 2: how far they told of the Peltrane's voices.
/// Before the alliance 0 to 2, the way to the frame; after it the bits of DabroneMood.
inline constexpr StateField DabroneFrameTalk = DabroneMood;
inline constexpr StateField BrannocSpaceVisits = BrannocCampaignTalk; ///< Away, before and after the alliance.
inline constexpr StateField BrannocHomeVisits{606, 608};
inline constexpr StateField BrannocMoonVisits = KaprethOutpostTalk; ///< Their guards at the bomb moon share it.
inline constexpr StateField BrannocParted{1152};         ///< The captain broke with them; they greet once and fight.
inline constexpr StateField BrannocNameTalk{1156, 1158}; ///< 0 to 4: how far the captain has put the case.
inline constexpr StateField BrannocHarvestTalk{1159, 1160};
inline constexpr StateField BrannocPriceTold{1161}; ///< They named the price of the bomb.
inline constexpr StateField BrannocGuardTalk{1162, 1163};
inline constexpr StateField BrannocBombTalk{1164, 1165};
inline constexpr StateField BrannocPeltraneAtTheMoon{1230}; ///< The Peltrane was shown at the bomb moon.
/// Before the alliance 0 to 3, the talk of the bomb and the Dabrone; after it the bits of BrannocMood.
inline constexpr StateField BrannocDabroneTalk = BrannocMood;
// The Krellim, at their home world the Safe Ones, and the exile Pibbet.
inline constexpr StateField KrellimGreetings{18, 20};
inline constexpr StateField KrellimAttitude{30, 31};    ///< See kKrellimWary and the values after it.
inline constexpr StateField SafeOnesFriends{32};        ///< The Safe Ones have named the alliance their friends.
inline constexpr StateField SafeOnesOmenTask{33, 34};   ///< See kVespersPromised.
inline constexpr StateField SafeOnesJoining{35};        ///< The omen is complete: their ships go with the flagship.
inline constexpr StateField SafeOnesTermTalk{919, 921}; ///< How far they have told of the Term, 0 to 5.
inline constexpr StateField SafeOnesOfferHeard{1197};
inline constexpr StateField SafeOnesShipsAsked{1198};
inline constexpr StateField KrellimOmenTalk{1232,
                                            1233};  ///< 0 to 2: how far a Krellim ship has read the flagship's omen.
inline constexpr StateField KrellimWaysTold{1234};  ///< A Krellim ship has answered every question of their ways.
inline constexpr StateField KrellimHomeAsked{1235}; ///< The player asked a Krellim ship the way to their world.
inline constexpr StateField VesperTaken = TizzekCreaturesMet; ///< A vesper was taken from the Safe Ones' world.
inline constexpr StateField VespersAllTaken = TizzekCreaturesAllTaken; ///< The last of them.
// The Olvasti: the egg case shown, the vault key given, their questions and the sight of life under their shield.
inline constexpr StateField OlvastiStageGreetings = VaultKeyTalk; ///< Greetings since the present stage began, 0 to 3.
inline constexpr StateField OlvastiProofAsked{510};               ///< They have said what would prove the Reshpa dying.
inline constexpr StateField OlvastiShowingTheirSky{511};          ///< Their colours are those of life under the shield.
inline constexpr StateField VaultKeyGiven{541};
inline constexpr StateField OlvastiSkyShown{802};            ///< They have shown their sky and taken it back.
inline constexpr StateField OlvastiAlliedQuestion{985, 986}; ///< How often the allies have been asked of the galaxy.
inline constexpr StateField EggCaseShown{988};               ///< The Olvasti have seen a cold Reshpa egg case.
inline constexpr StateField OlvastiMemoryTalk{1224, 1225};   ///< Steps of their three lines of questions, 0 to 3.
inline constexpr StateField OlvastiReshpaTalk{1226, 1227};
inline constexpr StateField OlvastiShieldTalk{1228, 1229};
// The TalkingPet: its meetings with and without the Tizzek about it, and after the freeing.
inline constexpr StateField TalkingPetShipTalks{621, 623};   ///< Meetings among the Tizzek ships, 0 to 4.
inline constexpr StateField TalkingPetTizzekAsked{989, 991}; ///< How often the freed Pet has told of the Tizzek, to 7.
inline constexpr StateField TalkingPetVelgorAsked{992, 994}; ///< How often it has told of its old masters, to 7.
/// The captain has heard of the bond that holds it. Only read: no talk sets it, so the questions it opens stay closed.
inline constexpr StateField TalkingPetBondKnown{995};
inline constexpr StateField TalkingPetBondSpoken{996}; ///< It has told of what holds it, until it says that it is gone.
// The Emrokai: the ships the player has burned, the choices made when allying, and how far each talk has gone.
inline constexpr StateField EmrokaiAllied = EmrokaiLossesUncounted; ///< From their offer at twenty-five on.
inline constexpr StateField EmrokaiGreetings = EmrokaiWarTalk;      ///< Begun anew by the alliance and by the war.
inline constexpr StateField EmrokaiHomeGreetings{718, 720};
inline constexpr StateField EmrokaiCourseOpen = KaprethWarBegun; ///< Allies may walk the course; the Vandrope is open.
inline constexpr StateField EmrokaiHail{725, 726};               ///< 0 none, or one of three hails chosen when allying.
inline constexpr StateField EmrokaiGreetingStyle{1062, 1063};    ///< Which of four sets of greetings allies hear.
inline constexpr StateField EmrokaiPaint{1064, 1066};            ///< Low two bits the paint chosen; 4: asked about it.
inline constexpr StateField EmrokaiLoreTalk{1067, 1068};         ///< Shared by the questions before and after allying.
inline constexpr StateField EmrokaiTallyRemarks{1069, 1070};     ///< 1 once eight burned ships, 2 once sixteen.
inline constexpr StateField EmrokaiBurnGreeted{1071};
inline constexpr StateField EmrokaiRaceTalk{1072, 1074}; ///< Steps towards the Burn; after allying, the farewells.
inline constexpr StateField EmrokaiSlowTaunted{1075};
inline constexpr StateField EmrokaiTrophyAsked{1076};
inline constexpr StateField EmrokaiBurnEndAsked{1077};
inline constexpr StateField EmrokaiChallenged{1078};
// The Jeel: the ladder of their questions, and their case at the meeting place.
inline constexpr StateField JeelSpaceGreetings{592, 594};
inline constexpr StateField JeelHomeGreetings{595, 597};
inline constexpr StateField JeelPlaceGreetings{598, 600};
inline constexpr StateField JeelHoundClaimed{602}; ///< They have said what would close their case.
inline constexpr StateField JeelCaseLine{1106, 1107};
inline constexpr StateField JeelGoodsLine{1108, 1109};
inline constexpr StateField JeelClaimLine{1110, 1111}; ///< 2 after the player contested the claim and was fought.
inline constexpr StateField JeelRecordTalk{1112, 1113};
inline constexpr StateField JeelLadder{1114, 1117}; ///< 0 to 14: the steps of their formal questions.
inline constexpr StateField JeelSuperiorCalls{1118, 1119};
inline constexpr StateField JeelAppealTalk{1120, 1121};
inline constexpr StateField JeelFarewellTalk{1122, 1123};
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
inline constexpr int kWelliboWary = 1;    ///< WelliboAttitude: a talk with them ended in battle.
inline constexpr int kWelliboHostile = 2; ///< For good.
inline constexpr int kWelliboAllied = 3;
inline constexpr int kKrellimWary = 1; ///< KrellimAttitude: a talk with them ended in battle.
inline constexpr int kKrellimHostile = 2;
inline constexpr int kKrellimAtPeace = 3; ///< The Safe Ones hold no grudge; shared with the ships met elsewhere.
inline constexpr int kPibbetHailing = 1;  ///< PibbetSite: the lander got away from his den, and he hails the flagship.
inline constexpr int kPibbetMet = 2;
inline constexpr int kPibbetSettled = 3;    ///< The Safe Ones have ended his exile.
inline constexpr int kPibbetsStoryTold = 7; ///< KrellimSecondCounter: the Tabrisk told that Pibbet's story opens a way.
inline constexpr int kVespersPromised = 1;  ///< SafeOnesOmenTask: the player took on the omen.
inline constexpr int kVespersClaimed = 2;   ///< SafeOnesOmenTask: the player said it was done.
inline constexpr int kEggCaseWorldSeen = 1; ///< EggCaseWorldsKnown: an egg-case world has been visited.
inline constexpr int kReshpaSecretKnown = 2; ///< EggCaseWorldsKnown: the Reshpa told that their eggs no longer quicken.
inline constexpr int kHimbaloRestless = 1;   ///< HimbaloUnrest: their promised ships are due.
inline constexpr int kHimbaloDeparted = 2;   ///< HimbaloUnrest: they have left for good.
inline constexpr int kPembrikOffended = 2;   ///< PembrikAttitude: for good.

/// Where the special systems keep the "DEFGRPINFO" offsets of their fleets, as 32-bit values (ReadState32).
namespace ResidentGroupRef {
inline constexpr int Garnuk = 52;
inline constexpr int Himbalo = 84;
inline constexpr int FirstTrader = 116; ///< One for each trader system, 32 bits apart.
inline constexpr int Home = 451;
inline constexpr int Velgor = 879;
inline constexpr int Stronghold = 931;
} // namespace ResidentGroupRef

/// Where the starbase keeps, as a 32-bit value (ReadState32), one bit for each piece of advice given or moot.
inline constexpr int kAdviceGivenState = 813;

int GetState(StateField field);

/// The field as a two's-complement number of its width, for the fields that hold one, such as TalkSite.
int GetSignedState(StateField field);

/// Bits of `value` that do not fit the field are dropped.
void SetState(StateField field, int value);

/// Moves a field of the story on to a step, and never back from a later one.
void RaiseState(StateField field, int step);

bool InQuasispace();

/// Grows the natural portal by a step while it is open, and shrinks it otherwise. Once for each frame of flight.
void StepHyperspaceCounter();

/// The accessors beneath the named ones. A range has at most eight bits and may cross one byte boundary.
std::uint8_t ReadStateBits(int first, int last);
void WriteStateBits(int first, int last, std::uint8_t value);

/// A 32-bit value in four consecutive 8-bit fields, lowest byte first.
std::uint32_t ReadState32(int first);
void WriteState32(int first, std::uint32_t value);
