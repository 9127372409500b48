/*
 * Walks a compiled Direct3D 9 shader token by token and accepts it only if its instructions and
 * registers fit the shader model named by the first token. CheckShaderBytecode maps that token to
 * a Model and starts a Walker, whose at_ index moves past comments, markers and instructions up to
 * the end token. The opcode table tells the walker which operands to expect, FileOf which
 * registers exist, and ConstantTable checks the tables embedded in comments. The first fault ends
 * the walk with 0 and a message.
 */
#include "platform/gfx/shader_bytecode.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform::gfx {
namespace {

// The shader models the device offers, as bits of an opcode's availability mask.
enum Model : uint8_t { kVs11, kVs20, kPs11, kPs12, kPs13, kPs14, kPs20, kModelCount };
// The order of Model matters: FileOf indexes by it, and Walker compares against kVs20 and kPs14 to
// tell the groups apart. As a mask bit, kPs11 (value 2) becomes 4; the seven models fit in eight
// bits.
constexpr uint8_t Bit(Model m) {
    return static_cast<uint8_t>(1u << m);
}
constexpr uint8_t kVs = Bit(kVs11) | Bit(kVs20);
constexpr uint8_t kPs1 = Bit(kPs11) | Bit(kPs12) | Bit(kPs13) | Bit(kPs14);
constexpr uint8_t kPs13Only = Bit(kPs11) | Bit(kPs12) | Bit(kPs13);  // the texture-matrix family
constexpr uint8_t kAll = kVs | kPs1 | Bit(kPs20);

// Register types: bits 28-30 of a parameter token, with bits 11-12 above them.
enum RegisterType : uint8_t {
    kTemp = 0,
    kInput = 1,
    kConst = 2,
    kAddrOrTexture = 3,  // a0 in vertex shaders, t# in pixel shaders
    kRastOut = 4,
    kAttrOut = 5,
    kTexCoordOut = 6,
    kConstInt = 7,
    kColorOut = 8,
    kDepthOut = 9,
    kSampler = 10,
    kConstBool = 14,
    kLoop = 15,
    kLabel = 18,
    kRegisterTypes = 20,
};

// How many registers of each type a model reads, writes, declares and defines (0: none).
struct RegisterFile {
    // The counts start at zero, so a register type that a model's function does not set is refused
    // for every number.
    std::array<uint16_t, kRegisterTypes> read{};
    std::array<uint16_t, kRegisterTypes> written{};
    std::array<uint16_t, kRegisterTypes> declared{};
    std::array<uint16_t, kRegisterTypes> defined{};
};

// The device's float constant registers for vertex shaders.
constexpr uint16_t kVertexConstants = 256;

// a0 has a written count but no read count, so it is refused as an ordinary source; Walker::Read
// accepts it only as the address token behind a relative constant. The registers added for vs_2_0
// serve flow control such as loop, if and call.
RegisterFile VertexFile(bool v20) {
    RegisterFile f;
    f.read[kTemp] = 12;
    f.read[kInput] = 16;
    f.read[kConst] = kVertexConstants;
    f.written[kTemp] = 12;
    f.written[kAddrOrTexture] = 1;
    f.written[kRastOut] = 3;  // oPos, oFog, oPts
    f.written[kAttrOut] = 2;
    f.written[kTexCoordOut] = 8;
    f.declared[kInput] = 16;
    f.defined[kConst] = kVertexConstants;
    if (v20) {
        f.read[kConstInt] = f.defined[kConstInt] = 16;
        f.read[kConstBool] = f.defined[kConstBool] = 16;
        f.read[kLoop] = 1;
        f.read[kLabel] = 16;
    }
    return f;
}

// Before ps_1_4 the texture instructions write their result to t0 to t3, so those are writable. In
// ps_1_4 the results go to r0 to r5, and t0 to t5 can only be read. No declared counts are needed,
// because dcl is not an opcode of these models.
RegisterFile PixelOneFile(bool ps14) {
    RegisterFile f;
    f.read[kTemp] = f.written[kTemp] = ps14 ? 6 : 2;
    f.read[kAddrOrTexture] = ps14 ? 6 : 4;
    if (!ps14) f.written[kAddrOrTexture] = 4;
    f.read[kInput] = 2;
    f.read[kConst] = f.defined[kConst] = 8;
    return f;
}

// Integer and boolean constants have only a defined count here: defi and defb pass, but a source
// operand naming such a register is refused.
RegisterFile PixelTwoFile() {
    RegisterFile f;
    f.read[kTemp] = f.written[kTemp] = 12;
    f.read[kAddrOrTexture] = f.declared[kAddrOrTexture] = 8;
    f.read[kInput] = f.declared[kInput] = 2;
    f.read[kSampler] = f.declared[kSampler] = 16;
    f.read[kConst] = f.defined[kConst] = 32;
    f.defined[kConstInt] = 16;
    f.defined[kConstBool] = 16;
    f.written[kColorOut] = 4;
    f.written[kDepthOut] = 1;
    return f;
}

// The entries must stand in the order of Model, since the model is the index: kPs14 is 5 and picks
// the sixth entry, the one built with true. The tables are built on the first call and shared
// afterwards.
const RegisterFile& FileOf(Model model) {
    static const std::array<RegisterFile, kModelCount> files = {
        VertexFile(false),   VertexFile(true),   PixelOneFile(false), PixelOneFile(false),
        PixelOneFile(false), PixelOneFile(true), PixelTwoFile(),
    };
    return files[model];
}

// Operand kinds: d destination, s source, k a destination-shaped token naming a register that is
// read (texkill), l a literal word, x the declaration token of dcl.
struct Opcode {
    uint16_t code;
    uint8_t models;
    const char* operands;
};

// A code without a row, such as 41 or 75, is refused as unknown; a row without the model's bit is
// refused with its own message. The operand letters must match the tokens that really follow the
// opcode, or the walk would take an operand for the next instruction.
constexpr Opcode kOpcodes[] = {
    {0, kAll, ""},                                                    // nop
    {1, kAll, "ds"},                                                  // mov
    {2, kAll, "dss"},                                                 // add
    {3, kAll, "dss"},                                                 // sub
    {4, kAll, "dsss"},                                                // mad
    {5, kAll, "dss"},                                                 // mul
    {6, kVs | Bit(kPs20), "ds"},                                      // rcp
    {7, kVs | Bit(kPs20), "ds"},                                      // rsq
    {8, kAll, "dss"},                                                 // dp3
    {9, kAll & ~Bit(kPs11), "dss"},                                   // dp4
    {10, kVs | Bit(kPs20), "dss"},                                    // min
    {11, kVs | Bit(kPs20), "dss"},                                    // max
    {12, kVs, "dss"},                                                 // slt
    {13, kVs, "dss"},                                                 // sge
    {14, kVs | Bit(kPs20), "ds"},                                     // exp
    {15, kVs | Bit(kPs20), "ds"},                                     // log
    {16, kVs, "ds"},                                                  // lit
    {17, kVs, "dss"},                                                 // dst
    {18, Bit(kVs20) | kPs1 | Bit(kPs20), "dsss"},                     // lrp
    {19, kVs | Bit(kPs20), "ds"},                                     // frc
    {20, kVs | Bit(kPs20), "dss"},                                    // m4x4
    {21, kVs | Bit(kPs20), "dss"},                                    // m4x3
    {22, kVs | Bit(kPs20), "dss"},                                    // m3x4
    {23, kVs | Bit(kPs20), "dss"},                                    // m3x3
    {24, kVs | Bit(kPs20), "dss"},                                    // m3x2
    {25, Bit(kVs20), "s"},                                            // call
    {26, Bit(kVs20), "ss"},                                           // callnz
    {27, Bit(kVs20), "ss"},                                           // loop
    {28, Bit(kVs20), ""},                                             // ret
    {29, Bit(kVs20), ""},                                             // endloop
    {30, Bit(kVs20), "s"},                                            // label
    {31, kVs | Bit(kPs20), "xd"},                                     // dcl
    {32, Bit(kVs20) | Bit(kPs20), "dss"},                             // pow
    {33, Bit(kVs20) | Bit(kPs20), "dss"},                             // crs
    {34, Bit(kVs20), "dsss"},                                         // sgn
    {35, Bit(kVs20) | Bit(kPs20), "ds"},                              // abs
    {36, Bit(kVs20) | Bit(kPs20), "ds"},                              // nrm
    {37, Bit(kVs20) | Bit(kPs20), "dsss"},                            // sincos
    {38, Bit(kVs20), "s"},                                            // rep
    {39, Bit(kVs20), ""},                                             // endrep
    {40, Bit(kVs20), "s"},                                            // if
    {42, Bit(kVs20), ""},                                             // else
    {43, Bit(kVs20), ""},                                             // endif
    {46, Bit(kVs20), "ds"},                                           // mova
    {47, Bit(kVs20) | Bit(kPs20), "dl"},                              // defb
    {48, Bit(kVs20) | Bit(kPs20), "dllll"},                           // defi
    {64, kPs1, "d"},                                                  // texcoord (texcrd in 1.4: below)
    {65, kPs1 | Bit(kPs20), "k"},                                     // texkill
    {66, kPs1 | Bit(kPs20), "d"},                                     // tex (texld from 1.4: below)
    {67, kPs13Only, "ds"},                                            // texbem
    {68, kPs13Only, "ds"},                                            // texbeml
    {69, kPs13Only, "ds"},                                            // texreg2ar
    {70, kPs13Only, "ds"},                                            // texreg2gb
    {71, kPs13Only, "ds"},                                            // texm3x2pad
    {72, kPs13Only, "ds"},                                            // texm3x2tex
    {73, kPs13Only, "ds"},                                            // texm3x3pad
    {74, kPs13Only, "ds"},                                            // texm3x3tex
    {76, kPs13Only, "dss"},                                           // texm3x3spec
    {77, kPs13Only, "ds"},                                            // texm3x3vspec
    {78, kVs, "ds"},                                                  // expp
    {79, kVs, "ds"},                                                  // logp
    {80, kPs1, "dsss"},                                               // cnd
    {81, kAll, "dllll"},                                              // def
    {82, Bit(kPs12) | Bit(kPs13), "ds"},                              // texreg2rgb
    {83, Bit(kPs12) | Bit(kPs13), "ds"},                              // texdp3tex
    {84, Bit(kPs13), "ds"},                                           // texm3x2depth
    {85, Bit(kPs12) | Bit(kPs13), "ds"},                              // texdp3
    {86, Bit(kPs12) | Bit(kPs13), "ds"},                              // texm3x3
    {87, Bit(kPs14), "d"},                                            // texdepth
    {88, Bit(kPs12) | Bit(kPs13) | Bit(kPs14) | Bit(kPs20), "dsss"},  // cmp
    {89, Bit(kPs14), "dss"},                                          // bem
    {90, Bit(kPs20), "dsss"},                                         // dp2add
};

constexpr uint16_t kOpDcl = 31;
constexpr uint16_t kOpDefB = 47;
constexpr uint16_t kOpDefI = 48;
constexpr uint16_t kOpTexCoord = 64;
constexpr uint16_t kOpTex = 66;
constexpr uint16_t kOpDef = 81;

// The end and phase tokens are compared whole, so one with extra bits set falls through to
// Instruction, which refuses it. A comment is recognised by its low half alone, because its high
// half holds the length.
constexpr DWORD kEndToken = 0x0000FFFF;
constexpr DWORD kCommentToken = 0xFFFE;
constexpr DWORD kPhaseToken = 0x0000FFFD;
constexpr DWORD kParameterBit = 0x80000000u;
constexpr DWORD kRelativeBit = 1u << 13;
constexpr int kLastSourceModifier = 13;           // "not", the last of the models' modifiers
constexpr int kLastDeclUsage = 13;                // sample
constexpr DWORD kTexturePrefixMask = 0x3u << 16;  // texldp, texldb

const Opcode* FindOpcode(DWORD code) {
    for (const Opcode& op : kOpcodes)
        if (op.code == code) return &op;
    return nullptr;
}

// The high half gives the shader kind and must agree with pixel; the low half holds the major and
// minor version. 0xFFFF0104 gives kPs14 when pixel is true and is refused otherwise. On failure
// model is left as it was.
bool ModelOf(DWORD version, bool pixel, Model& model) {
    if ((version >> 16) != (pixel ? 0xFFFFu : 0xFFFEu)) return false;
    const DWORD number = version & 0xFFFF;
    if (!pixel) {
        if (number == 0x0101)
            model = kVs11;
        else if (number == 0x0200)
            model = kVs20;
        else
            return false;
        return true;
    }
    switch (number) {
        case 0x0101:
            model = kPs11;
            return true;
        case 0x0102:
            model = kPs12;
            return true;
        case 0x0103:
            model = kPs13;
            return true;
        case 0x0104:
            model = kPs14;
            return true;
        case 0x0200:
            model = kPs20;
            return true;
        default:
            return false;
    }
}

// The low three bits of the type come from bits 28 to 30, the upper two from bits 11 and 12, which
// the shift moves to 3 and 4. For 0xA0000800 the parts are 2 and 8, together 10, kSampler. The
// result can reach 31, so callers compare it with kRegisterTypes before indexing.
int RegisterTypeOf(DWORD token) {
    return static_cast<int>(((token >> 28) & 0x7) | ((token >> 8) & 0x18));
}

int RegisterNumberOf(DWORD token) {
    return static_cast<int>(token & 0x7FF);
}

// The constant table a compiler leaves in a comment ('CTAB', then the table; its offsets count from
// the table's first byte). The translator follows every offset in it, so each must stay inside the
// comment: the strings end within it, the constant records and type records lie within it, and
// structure members nest only so deep and so often.
constexpr DWORD kConstantTableId = 0x42415443;  // "CTAB"
constexpr uint32_t kConstantTableHeader = 28;
constexpr uint32_t kConstantInfoSize = 20;
constexpr uint32_t kTypeInfoSize = 16;
constexpr uint32_t kMemberInfoSize = 8;
// The depth limit ends the recursion when a structure refers back to itself. The visit limit
// bounds the total work when shared member types multiply the visits at each level.
constexpr int kMaxTypeDepth = 8;
constexpr int kMaxTypeVisits = 4096;
constexpr uint16_t kLastRegisterSet = 3;  // bool, int4, float4, sampler

// Borrows the comment's words and reads them as bytes, since the table's offsets count bytes. Each
// table needs its own object, because visits_ adds up over all constants and is not reset.
class ConstantTable {
public:
    ConstantTable(const DWORD* words, size_t bytes)
        : base_(reinterpret_cast<const uint8_t*>(words)), bytes_(bytes) {}

    // Returns null when the table passes, otherwise the message for Walker::Fail. The length test
    // must come first: Word and Half do no bounds check themselves, and the header fields are read
    // on the strength of it.
    const char* Check() {
        if (bytes_ < kConstantTableHeader) return "constant table shorter than its header";
        if (Word(0) != kConstantTableHeader) return "constant table of an unknown header size";
        if (!String(Word(4)) || !String(Word(24))) return "constant table name outside its comment";
        const uint64_t count = Word(12);
        const uint64_t info = Word(16);
        // Computed in 64 bits, so a count near 2^32 cannot wrap to a small sum. With info 28 and
        // count 2 the table needs 28 + 40 = 68 bytes.
        if (info + count * kConstantInfoSize > bytes_) return "constant records outside their comment";
        for (uint64_t c = 0; c < count; ++c) {
            const uint64_t at = info + c * kConstantInfoSize;
            if (!String(Word(at))) return "constant name outside its comment";
            if (Half(at + 4) > kLastRegisterSet) return "constant of an unknown register set";
            if (!Type(Word(at + 12), 0)) return "constant type outside its comment";
            const uint32_t value = Word(at + 16);
            if (value != 0 && value >= bytes_) return "constant default outside its comment";
        }
        return nullptr;
    }

private:
    // Copied with memcpy because an offset from the table need not be a multiple of four.
    uint32_t Word(uint64_t at) const {
        uint32_t v = 0;
        std::memcpy(&v, base_ + at, sizeof v);
        return v;
    }
    uint16_t Half(uint64_t at) const {
        uint16_t v = 0;
        std::memcpy(&v, base_ + at, sizeof v);
        return v;
    }

    // The terminating zero must lie inside the table too, not just the first character. Testing at
    // first also keeps bytes_ - at from wrapping.
    bool String(uint64_t at) const {
        return at < bytes_ && std::memchr(base_ + at, 0, static_cast<size_t>(bytes_ - at)) != nullptr;
    }

    // Checks one type record and, for a structure, each member's name and type by recursion. A
    // type that contains itself is visited at depths 0 to 8 and fails at depth 9. A record without
    // members passes at once, and its member offset is not looked at.
    bool Type(uint64_t at, int depth) {
        if (depth > kMaxTypeDepth || ++visits_ > kMaxTypeVisits) return false;
        if (at + kTypeInfoSize > bytes_) return false;
        const uint64_t members = Half(at + 10);
        if (members == 0) return true;
        const uint64_t first = Word(at + 12);
        if (first + members * kMemberInfoSize > bytes_) return false;
        for (uint64_t m = 0; m < members; ++m) {
            const uint64_t member = first + m * kMemberInfoSize;
            if (!String(Word(member)) || !Type(Word(member + 4), depth + 1)) return false;
        }
        return true;
    }

    const uint8_t* base_;
    uint64_t bytes_;
    int visits_ = 0;
};

// at_ is the index of the current token. The helpers move it past what they accept, so they must
// run in stream order. Fail returns 0, which the bool methods pass on as false. The tokens and the
// error string are borrowed and must outlive the walk.
class Walker {
public:
    Walker(const DWORD* tokens, size_t max_tokens, Model model, std::string* error)
        : tokens_(tokens), max_(max_tokens), model_(model), error_(error) {}

    // Starts at 1 because ModelOf has already decoded the version token. The result counts the end
    // token, so a version token followed directly by the end token gives 2. Tokens behind the end
    // token are not read.
    size_t Walk() {
        bool phase_seen = false;
        for (at_ = 1; at_ < max_;) {
            const DWORD token = tokens_[at_];
            if (token == kEndToken) return at_ + 1;
            if ((token & 0xFFFF) == kCommentToken) {
                if (token & kParameterBit) return Fail("malformed comment token");
                const size_t length = (token >> 16) & 0x7FFF;
                // at_ is below max_ here, so the subtraction cannot wrap. With max_ 10 and at_ 4,
                // a length of 5 fits in words 5 to 9 and a length of 6 is refused.
                if (length >= max_ - at_) return Fail("comment runs past the end");
                // The length includes the id word, which leaves length - 1 words for the table
                // from at_ + 2. An empty comment is ruled out first, because the next word would
                // not belong to it and might lie past the end.
                if (length > 0 && tokens_[at_ + 1] == kConstantTableId) {
                    const char* fault =
                        ConstantTable(tokens_ + at_ + 2, (length - 1) * sizeof(DWORD)).Check();
                    if (fault != nullptr) return Fail(fault);
                }
                at_ += length + 1;
                continue;
            }
            if (token == kPhaseToken) {
                if (model_ != kPs14 || phase_seen) return Fail("phase marker outside ps_1_4");
                phase_seen = true;
                ++at_;
                continue;
            }
            if (!Instruction(token)) return 0;
        }
        return Fail("no end token");
    }

private:
    bool Vertex() const { return model_ <= kVs20; }
    bool ShaderModelTwo() const { return model_ == kVs20 || model_ == kPs20; }

    size_t Fail(const char* reason) {
        if (error_ != nullptr) {
            char text[160];
            std::snprintf(text, sizeof text, "token %zu: %s", at_, reason);
            *error_ = text;
        }
        return 0;
    }

    // The operand kinds of an opcode whose operands change with the model.
    const char* OperandsFor(const Opcode& op) const {
        // The table's strings hold the form for ps_1_1 to ps_1_3, where one t register is both
        // coordinate and result. ps_1_4 adds a separate source, and ps_2_0 adds the sampler to
        // tex.
        if (op.code == kOpTexCoord && model_ == kPs14) return "ds";  // texcrd
        if (op.code == kOpTex && model_ == kPs14) return "ds";       // texld r, t/r
        if (op.code == kOpTex && model_ == kPs20) return "dss";      // texld r, t/r, s
        return op.operands;
    }

    // Checks the opcode token, lets each operand letter consume its tokens, then compares the
    // number consumed with the length field. On success at_ stands on the token after the
    // instruction.
    bool Instruction(DWORD token) {
        const size_t start = at_;
        if (token & kParameterBit) return Fail("a parameter where an instruction belongs");
        const Opcode* op = FindOpcode(token & 0xFFFF);
        if (op == nullptr) return Fail("unknown opcode");
        if ((op->models & Bit(model_)) == 0) return Fail("opcode not part of this shader model");
        DWORD controls = (token >> 16) & 0xFF;
        // In ps_2_0 the two low control bits of tex select its projected or biased form, so they
        // are cleared before the test for zero: a control value of 1 passes, 4 does not.
        if (op->code == kOpTex && model_ == kPs20) controls &= ~(kTexturePrefixMask >> 16);
        if (controls != 0) return Fail("instruction controls this opcode does not have");
        if (token & (1u << 28)) return Fail("predicated instruction");
        if (token & (1u << 29)) return Fail("reserved instruction bit");
        if ((token & (1u << 30)) && model_ > kPs14) return Fail("co-issue outside ps_1_x");
        ++at_;
        // The operand letters of dcl are x, then d, so this is filled before Destination needs it.
        // Other opcodes leave it at 0 and do not use it.
        DWORD declaration = 0;
        for (const char* kind = OperandsFor(*op); *kind != 0; ++kind) {
            if (at_ >= max_) return Fail("instruction runs past the end");
            const DWORD parameter = tokens_[at_];
            switch (*kind) {
                case 'l':
                    // A literal may have any bit pattern, so the parameter bit is not tested: 1.0
                    // is 0x3F800000 without it, -1.0 is 0xBF800000 with it.
                    ++at_;
                    break;
                case 'x':
                    if ((parameter & kParameterBit) == 0) return Fail("malformed declaration");
                    declaration = parameter;
                    ++at_;
                    break;
                case 'd':
                    if (!Destination(*op, parameter, declaration)) return false;
                    break;
                case 'k':
                    if (!Read(parameter, true)) return false;
                    break;
                default:
                    if (!Read(parameter, false)) return false;
                    break;
            }
        }
        // From shader model 2 on every instruction gives its operand count; shader model 1 leaves
        // the field empty.
        const size_t length = (token >> 24) & 0xF;
        // Address tokens count as well: in vs_2_0, mov r0, c[a0.x + 3] has three operands, namely
        // destination, constant and address.
        const size_t operands = at_ - start - 1;
        if ((ShaderModelTwo() || length != 0) && length != operands) {
            // Moves back so that the message names the instruction and not the token behind it.
            at_ = start;
            return Fail("instruction length does not match its operands");
        }
        return true;
    }

    // The opcode decides which count applies: declared for dcl, defined for the def family,
    // written for the rest. at_ advances only after all checks, so a failure reports this token.
    bool Destination(const Opcode& op, DWORD token, DWORD declaration) {
        if ((token & kParameterBit) == 0) return Fail("malformed destination");
        if (token & kRelativeBit) return Fail("relative destination");
        const RegisterFile& file = FileOf(model_);
        const int type = RegisterTypeOf(token);
        const int number = RegisterNumberOf(token);
        const std::array<uint16_t, kRegisterTypes>* allowed = &file.written;
        if (op.code == kOpDcl) {
            allowed = &file.declared;
        } else if (op.code == kOpDef || op.code == kOpDefI || op.code == kOpDefB) {
            const int wanted = op.code == kOpDef ? kConst : op.code == kOpDefI ? kConstInt : kConstBool;
            if (type != wanted) return Fail("definition of the wrong register type");
            allowed = &file.defined;
        }
        // The type is tested first because it is the index. A count of 0 refuses even register 0;
        // in a vertex shader's def, c255 passes and c256 fails.
        if (type >= kRegisterTypes || number >= (*allowed)[static_cast<size_t>(type)])
            return Fail("destination register out of range");
        if (op.code == kOpDcl && !Declaration(declaration, type)) return false;
        ++at_;
        return true;
    }

    // The register type decides how the declaration word is read. For a sampler, bits 27 to 30
    // hold the texture type, where 2, 3 and 4 are 2D, cube and volume; 0x90000000 gives 2. For a
    // vertex input, the low five bits hold the usage, 0 to 13. Other pixel shader registers get no
    // further check.
    bool Declaration(DWORD declaration, int type) {
        if (type == kSampler) {
            const DWORD texture_type = (declaration >> 27) & 0xF;
            if (texture_type < 2 || texture_type > 4) return Fail("sampler of an unknown texture type");
        } else if (Vertex() && static_cast<int>(declaration & 0x1F) > kLastDeclUsage) {
            return Fail("declaration usage out of range");
        }
        return true;
    }

    // Consumes one source operand and the address token that may follow it. destination_shaped is
    // set for texkill, whose token has no source modifier field, so that test is skipped and
    // relative addressing is refused.
    bool Read(DWORD token, bool destination_shaped) {
        if ((token & kParameterBit) == 0) return Fail("malformed source");
        const RegisterFile& file = FileOf(model_);
        const int type = RegisterTypeOf(token);
        const int number = RegisterNumberOf(token);
        if (type >= kRegisterTypes || number >= file.read[static_cast<size_t>(type)])
            return Fail("source register out of range");
        if (!destination_shaped && static_cast<int>((token >> 24) & 0xF) > kLastSourceModifier)
            return Fail("unknown source modifier");
        ++at_;
        if ((token & kRelativeBit) == 0) return true;
        if (destination_shaped || !Vertex() || type != kConst)
            return Fail("relative addressing of this register");
        // No address token follows in vs_1_1, and consuming one would swallow the next operand.
        if (model_ == kVs11) return true;  // shader model 1 always indexes with a0.x
        if (at_ >= max_) return Fail("instruction runs past the end");
        const DWORD address = tokens_[at_];
        // The address register is not looked up in the read counts, so it is checked here: type a0
        // or aL, number 0.
        const int address_type = RegisterTypeOf(address);
        if ((address & kParameterBit) == 0 || RegisterNumberOf(address) != 0 ||
            (address_type != kAddrOrTexture && address_type != kLoop))
            return Fail("malformed relative address");
        ++at_;
        return true;
    }

    const DWORD* tokens_;
    size_t max_;
    Model model_;
    std::string* error_;
    size_t at_ = 0;
};

}  // namespace

// The error is cleared first, so it is empty after success. Null or zero tokens are refused before
// tokens[0] is read. pixel states what the caller expects, so a vertex shader passed as a pixel
// shader fails at its version token.
size_t CheckShaderBytecode(const DWORD* tokens, size_t max_tokens, bool pixel, std::string* error) {
    if (error != nullptr) error->clear();
    if (tokens == nullptr || max_tokens == 0) {
        if (error != nullptr) *error = "no bytecode";
        return 0;
    }
    Model model{};
    if (!ModelOf(tokens[0], pixel, model)) {
        if (error != nullptr) {
            char text[128];
            std::snprintf(text, sizeof text, "version token %08x is not a %s shader model the device offers",
                          static_cast<unsigned>(tokens[0]), pixel ? "pixel" : "vertex");
            *error = text;
        }
        return 0;
    }
    return Walker(tokens, max_tokens, model, error).Walk();
}

}  // namespace platform::gfx
