// The one way the scene sends: what the outgoing rows list goes to the connection; what they do
// not list stops a checking build (the suite's sanitised build) before it is sent.
#include <gmock/gmock.h>

#include <cstdint>

#include "base/message_types.h"
#include "dispatch_fixture.h"
#include "field/messages/message_sending.h"

namespace field_messages_test {
namespace {

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
TEST_F(DispatchTest, AClientMessageOutsideTheOutgoingRowsStopsACheckingBuild) {
    EnterRecording();
    EXPECT_EQ(SendHeaderOnly(kMsgPing), 0) << "listed: handed to the connection (none here)";
    struct {
        MSG_Header Header;
        int32_t nValue;
    } longPing{};
    EXPECT_DEATH(SendTypedRecord(longPing, kMsgPing), "0x3CBE of 16 bytes is not in the catalogue");
    EXPECT_DEATH(SendHeaderOnly(kMsgRemoveObject), "0x1001 of 12 bytes");
}
#endif

}  // namespace
}  // namespace field_messages_test
