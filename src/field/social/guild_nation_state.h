// State of the in-game scene, by area: plain members with their defaults.
#pragma once

#include "field/core/field_scene_globals.h"
#include "field/core/field_scene_types.h"

// The in-game scene's state of the guild, special skills, nation, territory and government; the
// scene's AB layer inherits it, so each member keeps its name there.
struct GuildNationState {
    // ---- guild, special skills, nation, territory and government ----
    // The own guild: its block, ranks and 128 member places (the guild texts 1-3 are
    // m_GuildNotices, the five setting bytes m_GuildSettings, the storage funds m_llGuildFunds),
    // the game time of the last member batch, the popup's text and the game time it waited to be
    // seen (0 none), and the guild storage's open flag, owner value and two values.
    GuildBlock m_GuildBlock = {};
    GuildRank m_GuildRanks[kGuildRankCount] = {};
    GuildMemberEntry m_GuildMembers[kGuildMemberCount] = {};
    DWORD m_dwGuildBatchTime = 0;
    char m_szGuildPopup[27] = {};
    int32_t m_bGuildStorageOpen = 0;
    int32_t m_nGuildStorageOwner = 0;
    int32_t m_nGuildStorageValues[2] = {};
    // The own special slots, points, total and window mode; the learned set is m_GuildFlags.
    SpecialState m_Special = {};
    // The Devirs: the 28-byte records of the six Devir pages (five each; the items are the object
    // manager's Devir lists), the five Devirs' end times (calendar seconds), the status texts and
    // icon frames the Devir information leaves for the status view, the nation whose Devirs the
    // scene follows and the Devir target (both set by the territory code), and the changed flag.
    static constexpr int kDevirPages = 6;
    static constexpr int kDevirPageItems = 5;
    uint8_t m_DevirRecords[kDevirPages][kDevirPageItems][28] = {};
    int32_t m_nDevirEnd[kDevirSpotCount] = {};
    char m_szDevirStatus[kDevirSpotCount][128] = {};
    int32_t m_nDevirIconFrame[kDevirSpotCount] = {};
    int32_t m_nOwnDevirNation = 0;
    int32_t m_nDevirTarget = 0;
    int32_t m_bDevirChanged = 0;
    // The alliance summary's alliance id (the summary itself is m_AllianceRecord); the three leader
    // names and their value; the relic window's three values and text; the share of gains a
    // companion takes.
    int16_t m_sAllianceId = 0;
    char m_szLeaderNames[3][17] = {};
    int16_t m_sLeaderValue = 0;
    int32_t m_nRelicValues[3] = {};
    char m_szRelicText[17] = {};
    float m_fCompanionShare = 1.0f;
    // The nation: the standings value, the own nation's figures (32 bytes), the territory upgrade
    // levels (the event schedule fills the nation race window's members), the war countdown's end
    // (server seconds, 0 none), the siege record, the colouring record, the panel flag and the
    // three switches.
    int32_t m_nStandingsValue = 0;
    uint8_t m_OwnNationFigures[32] = {};
    uint8_t m_TerritoryUpgrades[240] = {};
    int32_t m_nWarCountdownEnd = 0;
    uint8_t m_SiegeRecord[80] = {};
    uint8_t m_ColourRecord[60] = {};
    int32_t m_nPanelFlag = 0;
    // The government record as it came (160 bytes), the nation value (0 none), the deadline (server
    // seconds, 0 none), the government value, the treasury and the cash points; the alliance's
    // time (seconds) and name (the allied nation is g_sAlliedNation).
    uint8_t m_Government[160] = {};
    int32_t m_nNationValue = 0;
    int32_t m_nGovernmentDeadline = 0;
    int16_t m_sGovernmentValue = 0;
    int64_t m_llTreasury = 0;
    int64_t m_llCashPoints = 0;
    int32_t m_nAllianceTime = 0;
    char m_szAllianceName[29] = {};
    // The texts that count down to the war and to the government's deadline in minutes; bound by
    // the windows that show them (null until then).
    SControl* m_pWarCountdownText = nullptr;
    SControl* m_pDeadlineText = nullptr;
    // The skill id each shown special-slot row holds for its tooltip (0 an empty row).
    int16_t m_sSpecialSlotIds[kSpecialSlotCount] = {};
};
