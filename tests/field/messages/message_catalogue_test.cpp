// The catalogue's rows as data: counts by link, the checked sizes, the outgoing rows and the
// look-ups the scripted server uses to check what the client sends.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "field/messages/message_catalogue.h"

namespace {

TEST(MessageCatalogue, IncomingRowsByLink) {
    std::set<uint16_t> types;
    std::map<PacketLink, int> by_link;
    int sized = 0;
    for (const IncomingMessageRow& row : IncomingMessages()) {
        types.insert(row.wType);
        ++by_link[row.link];
        if (row.wCheckedSizes[0] != 0) ++sized;
        // A row the link applies itself or ignores names no handler; every other row does.
        EXPECT_EQ(row.szHandler != nullptr, row.taking == PacketTaking::kHandler) << row.wType;
    }
    EXPECT_EQ(types.size(), 345u);
    EXPECT_EQ(sized, 44);
    EXPECT_EQ(by_link[PacketLink::kFieldScene], 137);
    EXPECT_EQ(by_link[PacketLink::kFieldSceneMore], 119) << "the ignore row of 0x308D is the link's own";
    EXPECT_EQ(by_link[PacketLink::kFieldSceneB], 35);
    EXPECT_EQ(by_link[PacketLink::kFieldSceneBDefault], 24);
    EXPECT_EQ(by_link[PacketLink::kFieldSceneABMore], 24);
    EXPECT_EQ(by_link[PacketLink::kSceneBase], 3);
    EXPECT_EQ(by_link[PacketLink::kAutoHunting], 2);
    EXPECT_EQ(by_link[PacketLink::kFieldSceneAB], 1);

    const IncomingMessageRow* result = FindIncomingMessage(0x3052);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->wCheckedSizes[0], 1172);
    EXPECT_EQ(result->wCheckedSizes[1], 1168);
}

// One handler per type, except the guild-left handler that serves two.
TEST(MessageCatalogue, HandlersAreOnePerType) {
    std::map<std::string, int> uses;
    for (const IncomingMessageRow& row : IncomingMessages()) {
        if (row.szHandler != nullptr) ++uses[row.szHandler];
    }
    for (const auto& [handler, count] : uses) {
        EXPECT_EQ(count, handler == "JFieldScene::OnPacketGuildLeft" ? 2 : 1) << handler;
    }
}

TEST(MessageCatalogue, OutgoingRows) {
    const auto rows = OutgoingMessages();
    // Rows grow as requests are built; each type is listed once and the stored-type row ends them.
    ASSERT_GE(rows.size(), 193u);
    EXPECT_TRUE(rows.back().bStoredType);
    for (const OutgoingMessageRow& row : rows.first(rows.size() - 1)) {
        EXPECT_FALSE(row.bStoredType);
        EXPECT_EQ(FindOutgoingMessage(row.wType), &row);
    }
    EXPECT_EQ(FindOutgoingMessage(0), nullptr) << "the stored-type row is not found by a type";
}

TEST(MessageCatalogue, LookUpsMissUnlistedTypes) {
    for (const uint16_t type : {0x0000, 0x0001, 0x1013, 0x3056, 0xFFFF}) {
        EXPECT_EQ(FindIncomingMessage(type), nullptr) << type;
    }
    EXPECT_EQ(FindOutgoingMessage(0x3CBF), nullptr);
    EXPECT_EQ(FindOutgoingMessage(0xFFFF), nullptr);
}

TEST(MessageCatalogue, ClientMessagesByTypeAndSize) {
    const struct {
        uint16_t type;
        int size;
        bool listed;
    } cases[] = {
        {0x3CBE, 12, true},   {0x3CBE, 16, false}, {0x3F34, 16, true},  {0x3F34, 20, true},
        {0x3F34, 24, true},   {0x3F34, 28, false}, {0x3F2E, 24, true},  {0x3F2E, 32, true},
        {0x3013, 24, true},   {0x201C, 24, true},  {0x201C, 20, false}, {0x0001, 12, false},
        {0x1001, 12, false},  // a server message only
        {0x24C1, 1120, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsCataloguedClientMessage(c.type, c.size), c.listed) << std::hex << c.type << " " << c.size;
    }
}

}  // namespace
