// The sample folder's skinned figures, built by code: a skeleton of bones with their pivots, a body
// of rounded limbs bound one limb to one bone, painted textures for each body part, and motions
// turned into key frames. One kind each for the six classes (skin types 0 to 5), a monster and an
// NPC, with the motion table rows that map the character motions onto their animations.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/writers/image_writers.h"
#include "support/writers/mesh_writers.h"

namespace test_support {

// Trees are figures too: a trunk and a crown that sways, one body part, one motion.
enum class FigureShape { kHumanoid, kBeast, kBroadleaf, kConifer };

// How one figure looks: its colours (0xAARRGGBB) and proportions.
struct FigureLook {
    uint32_t skin = 0xFFE0B090;
    uint32_t hair = 0xFF503020;
    uint32_t top = 0xFF806040;
    uint32_t trim = 0xFFC0A040;
    uint32_t legs = 0xFF404050;
    uint32_t boots = 0xFF503820;
    // Shoulder plates, and a long robe over the legs.
    bool pads = false;
    bool robe = false;
    // Width and height factors of the body.
    float bulk = 1.0f;
    float height = 1.0f;
};

struct FigureKind {
    int skin_type = 0;
    std::string name;
    FigureShape shape = FigureShape::kHumanoid;
    FigureLook look;
};

// The animations every figure has, in the kind's animation order.
enum FigureAnimation {
    kFigureIdle,
    kFigureWalk,
    kFigureRun,
    kFigureAttack,
    kFigureHit,
    kFigureDie,
    kFigureDead,
    kFigureStance,
    kFigureWave,
    kFigureAttack2,
    kFigureCast,
    kFigureAnimations
};
// Frames of each animation.
int FigureFrames(int animation);
// The animation a character motion (0..71) plays.
int FigureAnimationOfMotion(int motion);

// The sample's figures: the six classes, then the monster and the NPC, then two trees (a
// broadleaf and a conifer, kinds "tr02" and "tr03").
inline constexpr int kSampleMonsterSkinType = 40;
inline constexpr int kSampleNpcSkinType = 41;
inline constexpr int kSampleBroadleafSkinType = 101;
inline constexpr int kSampleConiferSkinType = 102;
std::vector<FigureKind> SampleFigureKinds();
bool IsTreeFigure(const FigureKind& figure);
// A tree's far picture (its billboard, with transparency around it), `width` x `height`.
ArgbPixels TreeBillboard(const FigureKind& tree, uint32_t width, uint32_t height);
// A tree's height and crown width in world units.
float TreeHeight(const FigureKind& tree);
float TreeWidth(const FigureKind& tree);

// The mesh store's records of a figure: its kind, its ".bon" file and its key frames.
SkinKindSpec FigureKindSpec(const FigureKind& figure);
std::vector<uint8_t> FigureBones(const FigureKind& figure);
ChunkKind FigureChunk(const FigureKind& figure);
// Motion table rows of the figure's skin type (every stance of it).
std::vector<AniTableSpec> FigureMotionTable(const FigureKind& figure);
// Number of bones and the hand bone that holds a weapon.
int FigureBoneCount(const FigureKind& figure);
int FigureWeaponBone(const FigureKind& figure);
// The mesh numbers each body part is written in (none for a part the figure lacks).
std::vector<int> FigurePartMeshes(const FigureKind& figure, int part);
// The hair items 7700..7723: six styles of four colours each; a style's hair mesh (1 short, 2 long)
// and a colour's shade (colour 0 the figure's own). Texture n + 1 of a hair mesh is colour n.
inline constexpr int kFirstFigureHair = 7700;
inline constexpr int kFigureHairColours = 4;
int FigureHairMesh(int hair_item);
uint32_t FigureHairColour(const FigureKind& figure, int colour);
int FigurePartCount(const FigureKind& figure);

// The body-part files (three detail levels each) and their textures, with the texture names added
// to the folder's model texture list.
bool WriteFigureParts(const std::filesystem::path& folder, const FigureKind& figure);

}  // namespace test_support
