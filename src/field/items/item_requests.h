// The requests the item windows send: the sale market, the service and periodic windows, the siege
// settings, the prison draw, the combination starts (their answer is in base/shared_requests.h), the type
// change, the item work and the timed prompt. Each record is the whole message; the sender fills its header
// through SendTypedRecord.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/msg_header.h"
#include "base/shared_requests.h"

#pragma pack(push, 1)
// A sale slot registered: the price, the bag slot and the duration choice.
struct MSG_SaleRegister {
    MSG_Header Header;
    int32_t nPrice;
    int16_t sBagSlot;
    uint8_t byDuration;
    uint8_t Unused19;
};

// A market entry asked about (0x3F0C an entry of the shown page, 0x3F10 an own entry).
struct MSG_SaleEntryRequest {
    MSG_Header Header;
    int32_t Unused12;
    int32_t nField0;
    int32_t nEndTime;
    uint8_t byIndex;  // the entry's row
    uint8_t Unused25[7];
};

// A page of the market search.
struct MSG_SalePageRequest {
    MSG_Header Header;
    int32_t nItemId;
    int16_t sLevelFrom;
    int16_t sLevelTo;
    int16_t sPage;
    uint8_t byRefineFrom;
    uint8_t byRefineTo;
    uint8_t byCategory;
    uint8_t byGrade;
    uint8_t Unused26[2];
};

// The periodic request switched off (nothing but zeros after the header).
struct MSG_PeriodicRequestOff {
    MSG_Header Header;
    int32_t Unused12;
};

// The service window's choice.
struct MSG_ServiceChoice {
    MSG_Header Header;
    int32_t nChoice;
};

// A siege setting: its kind and four setting bytes.
struct MSG_SiegeSetting {
    MSG_Header Header;
    int32_t nKind;
    uint8_t byFields[4];
};

// A window kind with the message about it (the prison draw's window opened or closed).
struct MSG_WindowKind {
    MSG_Header Header;
    int32_t nWindowKind;
};

// The prison draw started: the window's value and the draw key.
struct MSG_PrisonDraw {
    MSG_Header Header;
    uint32_t dwWindowValue;
    int32_t nDrawKey;
};

// The prison draw's reward kept.
struct MSG_PrisonDrawKeep {
    MSG_Header Header;
    uint32_t dwWindowValue;
    int32_t nAnswerValue;
    int32_t nRewardId;
    int32_t nRewardCount;
};

// The start of a combination (sub-kind 1, 0x3F2F from the five-grid window, 0x3F33 from the
// ten-grid one): the used item's bag slot and the bag slot of each grid.
struct MSG_Combine5Start {
    MSG_Header Header;
    int32_t nSubKind;
    uint8_t byUsedSlot;
    uint8_t bySlots[5];
    uint8_t Unused22[2];
};

struct MSG_Combine10Start {
    MSG_Header Header;
    int32_t nSubKind;
    uint8_t byUsedSlot;
    uint8_t bySlots[10];
    uint8_t Unused27;
};

// The type change chosen for an item.
struct MSG_TypeChange {
    MSG_Header Header;
    int32_t nChoice;
    int32_t nSlot;
    int32_t nUseSlot;
    int32_t nZero;
};

// An item worked on with a tool.
struct MSG_ItemWork {
    MSG_Header Header;
    int32_t nTool;
    int32_t nTarget;
};

// The target of the timed prompt.
struct MSG_PromptTarget {
    MSG_Header Header;
    int32_t nValue;
};
#pragma pack(pop)

static_assert(sizeof(MSG_SaleRegister) == 20);
static_assert(offsetof(MSG_SaleRegister, nPrice) == 12);
static_assert(offsetof(MSG_SaleRegister, sBagSlot) == 16);
static_assert(offsetof(MSG_SaleRegister, byDuration) == 18);
static_assert(sizeof(MSG_SaleEntryRequest) == 32);
static_assert(offsetof(MSG_SaleEntryRequest, nField0) == 16);
static_assert(offsetof(MSG_SaleEntryRequest, nEndTime) == 20);
static_assert(offsetof(MSG_SaleEntryRequest, byIndex) == 24);
static_assert(sizeof(MSG_SalePageRequest) == 28);
static_assert(offsetof(MSG_SalePageRequest, nItemId) == 12);
static_assert(offsetof(MSG_SalePageRequest, sLevelFrom) == 16);
static_assert(offsetof(MSG_SalePageRequest, sLevelTo) == 18);
static_assert(offsetof(MSG_SalePageRequest, sPage) == 20);
static_assert(offsetof(MSG_SalePageRequest, byRefineFrom) == 22);
static_assert(offsetof(MSG_SalePageRequest, byRefineTo) == 23);
static_assert(offsetof(MSG_SalePageRequest, byCategory) == 24);
static_assert(offsetof(MSG_SalePageRequest, byGrade) == 25);
static_assert(sizeof(MSG_PeriodicRequestOff) == 16);
static_assert(sizeof(MSG_ServiceChoice) == 16);
static_assert(offsetof(MSG_ServiceChoice, nChoice) == 12);
static_assert(sizeof(MSG_SiegeSetting) == 20);
static_assert(offsetof(MSG_SiegeSetting, nKind) == 12);
static_assert(offsetof(MSG_SiegeSetting, byFields) == 16);
static_assert(sizeof(MSG_WindowKind) == 16);
static_assert(offsetof(MSG_WindowKind, nWindowKind) == 12);
static_assert(sizeof(MSG_PrisonDraw) == 20);
static_assert(offsetof(MSG_PrisonDraw, dwWindowValue) == 12);
static_assert(offsetof(MSG_PrisonDraw, nDrawKey) == 16);
static_assert(sizeof(MSG_PrisonDrawKeep) == 28);
static_assert(offsetof(MSG_PrisonDrawKeep, dwWindowValue) == 12);
static_assert(offsetof(MSG_PrisonDrawKeep, nAnswerValue) == 16);
static_assert(offsetof(MSG_PrisonDrawKeep, nRewardId) == 20);
static_assert(offsetof(MSG_PrisonDrawKeep, nRewardCount) == 24);
static_assert(sizeof(MSG_Combine5Start) == 24);
static_assert(offsetof(MSG_Combine5Start, nSubKind) == 12);
static_assert(offsetof(MSG_Combine5Start, byUsedSlot) == 16);
static_assert(offsetof(MSG_Combine5Start, bySlots) == 17);
static_assert(sizeof(MSG_Combine10Start) == 28);
static_assert(offsetof(MSG_Combine10Start, nSubKind) == 12);
static_assert(offsetof(MSG_Combine10Start, byUsedSlot) == 16);
static_assert(offsetof(MSG_Combine10Start, bySlots) == 17);
static_assert(sizeof(MSG_TypeChange) == 28);
static_assert(offsetof(MSG_TypeChange, nChoice) == 12);
static_assert(offsetof(MSG_TypeChange, nSlot) == 16);
static_assert(offsetof(MSG_TypeChange, nUseSlot) == 20);
static_assert(offsetof(MSG_TypeChange, nZero) == 24);
static_assert(sizeof(MSG_ItemWork) == 20);
static_assert(offsetof(MSG_ItemWork, nTool) == 12);
static_assert(offsetof(MSG_ItemWork, nTarget) == 16);
static_assert(sizeof(MSG_PromptTarget) == 16);
static_assert(offsetof(MSG_PromptTarget, nValue) == 12);
