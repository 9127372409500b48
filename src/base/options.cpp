#include "base/options.h"

#include <algorithm>
#include <climits>

GameOptions g_Options;
float g_fInterfaceScale = 1.0f;
int32_t g_bShowFrameRate = 0;
int g_nCharacterSlots = 210;
int g_nShadowAtStart = 0;
int g_nBlurEffectAtStart = 0;
DesktopDisplay g_DesktopDisplay;

const ConfigOptionKey kConfigOptionKeys[kConfigOptionCount] = {
    {"Version", &GameOptions::Version},
    {"Resolution", &GameOptions::Resolution},
    {"Bright", &GameOptions::Bright},
    {"FullScreen", &GameOptions::FullScreen},
    {"BlurEffect", &GameOptions::BlurEffect},
    {"Reflection", &GameOptions::Reflection},
    {"MeshDetail", &GameOptions::MeshDetail},
    {"FieldDistance", &GameOptions::FieldDistance},
    {"ObjectDistance", &GameOptions::ObjectDistance},
    {"Shadow", &GameOptions::Shadow},
    {"Music", &GameOptions::Music},
    {"3DSound", &GameOptions::Sound3D},
    {"SoundVolume", &GameOptions::SoundVolume},
    {"Mouse", &GameOptions::Mouse},
    {"MouseMove", &GameOptions::MouseMove},
    {"MouseAutoRun", &GameOptions::MouseAutoRun},
    {"ChatBalloon", &GameOptions::ChatBalloon},
    {"ChatType", &GameOptions::ChatType},
    {"PopupMsg", &GameOptions::PopupMsg},
    {"Antialias", &GameOptions::Antialias},
    {"HideHelp", &GameOptions::HideHelp},
    {"KeyType", &GameOptions::KeyType},
    {"Effect", &GameOptions::Effect},
    {"Tile", &GameOptions::Tile},
    {"Camera", &GameOptions::Camera},
    {"Guild", &GameOptions::Guild},
    {"Friend", &GameOptions::Friend},
    {"Nation", &GameOptions::Nation},
    {"Devir", &GameOptions::Devir},
    {"Pran", &GameOptions::Pran},
    {"PranName", &GameOptions::PranName},
    {"QuestLog", &GameOptions::QuestLog},
    {"MailNotice", &GameOptions::MailNotice},
    {"MaxHuman", &GameOptions::MaxHuman},
    {"Blood", &GameOptions::Blood},
    {"SPellBarMove", &GameOptions::SPellBarMove},
    {"DamageShowToSys", &GameOptions::DamageShowToSys},
    {"MegaPhone", &GameOptions::MegaPhone},
};

namespace {

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Works on the stream as the formatted scan of the C library does: a failed match leaves the
// stream at the first character that did not match, and the next pattern starts there.
class ConfigScanner {
public:
    explicit ConfigScanner(std::FILE* file) : file_(file) {}

    void SkipSpace() {
        int c;
        while ((c = std::getc(file_)) != EOF && IsSpace(c)) {
        }
        if (c != EOF) std::ungetc(c, file_);
    }

    bool Literal(const char* text) {
        for (; *text != '\0'; ++text) {
            int c = std::getc(file_);
            if (c != static_cast<unsigned char>(*text)) {
                if (c != EOF) std::ungetc(c, file_);
                return false;
            }
        }
        return true;
    }

    // %d: false when no digits follow. `in_range` is false for a number that does not fit an int
    // (all its digits are still taken, so the next line can be read).
    bool Integer(int* value, bool* in_range) {
        SkipSpace();
        int c = std::getc(file_);
        bool negative = false;
        if (c == '-' || c == '+') {
            negative = c == '-';
            c = std::getc(file_);
        }
        if (c == EOF || c < '0' || c > '9') {
            if (c != EOF) std::ungetc(c, file_);
            return false;
        }
        long long magnitude = 0;
        bool fits = true;
        const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
        for (; c != EOF && c >= '0' && c <= '9'; c = std::getc(file_)) {
            if (fits) {
                magnitude = magnitude * 10 + (c - '0');
                if (magnitude > limit) fits = false;
            }
        }
        if (c != EOF) std::ungetc(c, file_);
        *in_range = fits;
        if (fits) *value = static_cast<int>(negative ? -magnitude : magnitude);
        return true;
    }

private:
    std::FILE* file_;
};

int ClampToSwitch(int v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace

int ReadConfigOptions(std::FILE* file) {
    if (file == nullptr) return 0;
    ConfigScanner scan(file);
    int read = 0;
    for (const auto& option : kConfigOptionKeys) {
        if (!scan.Literal("[") || !scan.Literal(option.key) || !scan.Literal("]")) continue;
        scan.SkipSpace();
        int value = 0;
        bool in_range = false;
        if (!scan.Integer(&value, &in_range)) continue;
        scan.SkipSpace();
        if (!in_range) continue;
        g_Options.*option.member = value;
        ++read;
        if (option.member == &GameOptions::Effect) g_Options.Effect = ClampToSwitch(g_Options.Effect);
        if (option.member == &GameOptions::MailNotice)
            g_Options.MailNotice = ClampToSwitch(g_Options.MailNotice);
        if (option.member == &GameOptions::Bright)
            g_Options.Bright = std::clamp(g_Options.Bright, kBrightLowest, kBrightHighest);
    }
    return read;
}

int CharacterSlotsForMaxHuman(int max_human, int current) {
    if (max_human == -1) return 210;
    if (max_human < -1) return current;
    if (max_human >= 6) return 300;
    return 120 + 30 * max_human;
}

int ApplyMemoryClassToSlots(int slots, int memory_class) {
    if (memory_class == 0) return 120;
    if (memory_class == 1 && slots >= 200) return 180;
    return slots;
}

int MemoryClassForKB(uint64_t total_kb) {
    // A total exactly on a boundary belongs to the class that starts there.
    if (total_kb < 990000) return 0;
    if (total_kb < 1200000) return 1;
    if (total_kb < 1600000) return 2;
    if (total_kb < 2200000) return 3;
    return 4;
}

ScreenSize ResolutionTableEntry(int index) {
    static constexpr ScreenSize kTable[kResolutionTableSize] = {
        {800, 600},  {1024, 600},  {1024, 768},  {1280, 768},  {1280, 960},  {1280, 1024}, {1440, 900},
        {1600, 900}, {1600, 1200}, {1680, 1050}, {1920, 1200}, {2048, 1536}, {2560, 1600},
    };
    if (index < 0) index = 0;
    return kTable[index % kResolutionTableSize];
}
