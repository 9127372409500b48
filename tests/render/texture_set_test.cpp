// The interface image table file: records, replacements, the two fixed frames and bad counts.
#include "render/texture_set.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/writers/texture_writers.h"

namespace {

using test_support::TextureSetFile;
using test_support::TextureSetFrameSpec;
using test_support::TextureSetRecordSpec;

// Gives the six values after the texture the run n to n + 5, so each assertion can tell which one
// it got: Frame(6, 60) has 60 in nSrcX and 65 in nOffsetY.
TextureSetFrameSpec Frame(int32_t texture, int32_t n) {
    return {texture, n, n + 1, n + 2, n + 3, n + 4, n + 5};
}

class TextureSetTest : public ::testing::Test {
protected:
    // Writes and reads into the same sets_ on every call, so what an earlier load left in the
    // table is still there at the next one within a test.
    bool Load(const std::vector<uint8_t>& file, int edition = 0) {
        folder_.Write("UI/TextureSet.bin", file);
        return LoadTextureSetFile(kTextureSetFile, sets_, edition);
    }

    test_support::TempProgramFolder folder_;
    TextureSet sets_[kTextureSetCount];
};

TEST_F(TextureSetTest, RecordsFillTheirImagesAndALaterRecordReplacesAnEarlierOne) {
    ASSERT_TRUE(Load(TextureSetFile({
        {5, {Frame(1, 10), Frame(2, 20), Frame(3, 30)}},
        {7, {Frame(4, 40)}},
        {900, {Frame(9, 90), Frame(9, 91)}},  // outside the table: read past
        {-1, {Frame(9, 92)}},
        {5, {Frame(6, 60)}},
        {799, {Frame(8, 80)}},
    })));
    // The first record for image 5 had three frames, so a count of 1 shows that the later record
    // replaces the list instead of adding to it.
    ASSERT_EQ(sets_[5].nFrameCount, 1);
    EXPECT_EQ(sets_[5].pFrames[0].nTexture, 6);
    EXPECT_EQ(sets_[5].pFrames[0].nSrcX, 60);
    EXPECT_EQ(sets_[5].pFrames[0].nOffsetY, 65);
    ASSERT_EQ(sets_[7].nFrameCount, 1);
    EXPECT_EQ(sets_[7].pFrames[0].nHeight, 43);
    ASSERT_EQ(sets_[799].nFrameCount, 1);
    EXPECT_EQ(sets_[799].pFrames[0].nTexture, 8);
    EXPECT_EQ(sets_[6].nFrameCount, 0);
    EXPECT_EQ(sets_[6].pFrames, nullptr);
}

TEST_F(TextureSetTest, TheTwoFixedFramesApplyOnlyWhereTheFramesExist) {
    struct Case {
        int edition;
        int frames_of_10, frames_of_96;
        int y_of_10, y_of_96;  // -1: frame absent
    } cases[] = {
        {3, 1, 2, 0, 6},
        {0, 1, 2, 11, 6},   // frame 0 of image 10 keeps its y outside edition 3
        {3, 0, 1, -1, -1},  // too few frames: skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.edition);
        std::vector<TextureSetRecordSpec> records;
        // A count of zero leaves image 10 without a record, rather than giving it an empty one.
        if (c.frames_of_10 > 0)
            records.push_back({10, std::vector<TextureSetFrameSpec>(c.frames_of_10, Frame(1, 10))});
        records.push_back({96, std::vector<TextureSetFrameSpec>(c.frames_of_96, Frame(1, 20))});
        // The table outlives the loop; without this reset the last case, which has no record for
        // image 10, would keep the frames of the case before.
        for (TextureSet& set : sets_) set = TextureSet{};
        ASSERT_TRUE(Load(TextureSetFile(records), c.edition));
        if (c.y_of_10 >= 0) {
            EXPECT_EQ(sets_[10].pFrames[0].nSrcY, c.y_of_10);
        }
        if (c.y_of_96 >= 0) {
            EXPECT_EQ(sets_[96].pFrames[1].nSrcY, c.y_of_96);
        } else {
            // 21 is the value from the file, Frame(1, 20) giving 20 + 1. With a single frame the
            // fixed y of 6 must not land on frame 0 instead.
            EXPECT_EQ(sets_[96].pFrames[0].nSrcY, 21);
        }
    }
}

TEST_F(TextureSetTest, AnEmptyFileGivesEmptyImagesAndAMissingFileFails) {
    ASSERT_TRUE(Load({}, 3));
    for (const TextureSet& set : sets_) {
        EXPECT_EQ(set.nFrameCount, 0);
        EXPECT_EQ(set.pFrames, nullptr);
    }
    EXPECT_FALSE(LoadTextureSetFile("UI\\Missing.bin", sets_, 0));
}

TEST_F(TextureSetTest, CountsPastTheEndOfTheFileAreCutToTheFramesItHolds) {
    // Image 3 claims 1000 frames but the file holds one and a half.
    auto file = TextureSetFile({{2, {}, -4}, {3, {Frame(5, 50), Frame(6, 60)}, 1000}});
    // Half of the last frame goes: its texture, nSrcX and nSrcY remain, while nHeight and nOffsetY
    // lie past the cut.
    file.resize(file.size() - 14);
    ASSERT_TRUE(Load(file));
    EXPECT_EQ(sets_[2].nFrameCount, -4);  // kept, without frames
    EXPECT_EQ(sets_[2].pFrames, nullptr);
    ASSERT_EQ(sets_[3].nFrameCount, 2);
    EXPECT_EQ(sets_[3].pFrames[0].nOffsetY, 55);
    EXPECT_EQ(sets_[3].pFrames[1].nSrcY, 61);   // read before the end
    EXPECT_EQ(sets_[3].pFrames[1].nHeight, 0);  // cleared: past the end
    EXPECT_EQ(sets_[3].pFrames[1].nOffsetY, 0);

    // A count of two billion; then a record cut inside its count.
    ASSERT_TRUE(Load(TextureSetFile({{4, {Frame(1, 1)}, 0x7FFFFFFF}})));
    EXPECT_EQ(sets_[4].nFrameCount, 1);
    // The index 9 is whole, low byte first, but only two bytes of the count follow. They must not
    // be taken for a count of 1.
    ASSERT_TRUE(Load({9, 0, 0, 0, 1, 0}));
    EXPECT_EQ(sets_[9].nFrameCount, 0);
}

TEST_F(TextureSetTest, ReadingStopsAfter800Records) {
    std::vector<TextureSetRecordSpec> records;
    // Records for the same image still use up the limit, so the one for image 1 is number 801 and
    // is not reached.
    for (int i = 0; i < 800; ++i) records.push_back({0, {}});
    records.push_back({1, {Frame(1, 1)}});
    ASSERT_TRUE(Load(TextureSetFile(records)));
    EXPECT_EQ(sets_[1].nFrameCount, 0);
}

}  // namespace
