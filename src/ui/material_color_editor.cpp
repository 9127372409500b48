/*
 * Keeps one colour in two forms, channels and hue, luminance and saturation, and edits it through
 * window messages. DialogProc passes a typed command to ApplyEdit and a mouse press or move to
 * DragTo. These store the new value, let ChannelsChanged or HlsChanged derive the other form, then
 * call AfterChange to rebuild the bars, repaint and rewrite the texts. The edited form is not
 * derived back, because the integer conversion is inexact. A second, saved colour is filled by the
 * settings file or by Save and copied back on LOAD.
 */
#include "ui/material_color_editor.h"

#include <algorithm>
#include <cstdio>

#include "platform/system/private_profile.h"

namespace {

constexpr int kHlsHalf = kHlsScale / 2;
constexpr int kHueUndefined = kHlsScale * 2 / 3;
// One entry for each value with both ends included: 241 for 0 to 240, and 256 for a channel.
constexpr int kHlsBarLength = kHlsScale + 1;
constexpr int kChannelBarLength = kChannelScale + 1;
// Half of the scale, where full saturation gives the purest colours; more luminance would pale
// them towards white and less would darken them.
constexpr int kSpectrumLuminance = 120;
constexpr uint32_t kFrameGrey = 0x808080;
constexpr uint32_t kCrossHair = 0x000000;
constexpr uint32_t kBarMarker = 0xFFFFFF;
constexpr int kCrossHairGap = 2;
constexpr int kCrossHairArm = 8;
constexpr int kBarMarkerWidth = 4;
constexpr const char* kSection = "color";
// The dialog exists from the first opening on; there is no window behind it here.
HWND const kHeadlessDialog = reinterpret_cast<HWND>(uintptr_t{1});

const std::string kEmpty;

// One channel of a colour as its hue goes round: it rises from n1 to n2 over the first 40 steps,
// stays at n2 up to 120, falls back until 160 and then rests at n1. HlsToRgb passes hues from -80
// to 320, so a single wrap each way is enough. The added 20 rounds the division by 40: with n1 0,
// n2 240 and hue 20 the result is 4820 / 40 = 120.
int HueToChannel(int n1, int n2, int hue) {
    if (hue < 0) hue += kHlsScale;
    if (hue > kHlsScale) hue -= kHlsScale;
    if (hue < kHlsScale / 6) return n1 + ((n2 - n1) * hue + kHlsScale / 12) / (kHlsScale / 6);
    if (hue < kHlsHalf) return n2;
    if (hue < kHlsScale * 2 / 3)
        return n1 + ((n2 - n1) * (kHlsScale * 2 / 3 - hue) + kHlsScale / 12) / (kHlsScale / 6);
    return n1;
}

int ClampChannel(int value) {
    return std::clamp(value, 0, kChannelScale);
}

// Clamping comes before the shifts, so a channel above 255 cannot spill into its neighbour. The
// top byte stays 0 for the callers that add alpha.
uint32_t PackRgb(int r, int g, int b) {
    return static_cast<uint32_t>(ClampChannel(r)) << 16 | static_cast<uint32_t>(ClampChannel(g)) << 8 |
           static_cast<uint32_t>(ClampChannel(b));
}

uint32_t HlsPixel(int h, int l, int s) {
    int r = 0, g = 0, b = 0;
    HlsToRgb({h, l, s}, &r, &g, &b);
    return PackRgb(r, g, b);
}

// A typed number: optional blanks and sign, then digits; 0 when there are none. Saturates far
// outside every field's range.
int ParseNumber(const std::string& text) {
    // Reading stops at the first character that is not a digit, so "12x" gives 12. The cap is
    // applied after each digit, which keeps the 64-bit value from overflowing however long the
    // text is.
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), 1000000);
    return static_cast<int>(negative ? -value : value);
}

// Whether the text is a decimal number (blanks around it allowed).
bool IsNumber(const std::string& text) {
    // Stricter than ParseNumber about what follows the digits: "12 " passes and "12x" does not.
    // ReadSavedColor relies on this to tell a bad entry from a value.
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return false;
    if (text[at] == '-' || text[at] == '+') ++at;
    const size_t digits = text.find_first_not_of("0123456789", at);
    if (digits == at) return false;
    return digits == std::string::npos || text.find_first_not_of(" \t\r\n", digits) == std::string::npos;
}

// Reads up to eight hexadecimal digits after an optional 0x and stops at the first other
// character; text without digits gives 0. The final mask keeps the low 24 bits, so "FF102030"
// gives 0x102030 and its leading alpha pair is dropped.
uint32_t ParseHex(const std::string& text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return 0;
    if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) at += 2;
    uint32_t value = 0;
    for (int digits = 0; at < text.size() && digits < 8; ++at, ++digits) {
        const char c = text[at];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            break;
        value = value << 4 | static_cast<uint32_t>(d);
    }
    return value & 0xFFFFFF;
}

std::string Hex(int r, int g, int b) {
    // Six digits and the terminator need seven bytes; clamping keeps each channel to two digits.
    char text[8];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", ClampChannel(r), ClampChannel(g), ClampChannel(b));
    return text;
}

// The 16-bit cast restores the sign, so a point left of or above the dialog stays negative instead
// of becoming a large positive number that DragTo would clamp to the wrong end.
int Position(LPARAM value, bool y) {
    return static_cast<int16_t>(y ? HIWORD(static_cast<uintptr_t>(value))
                                  : LOWORD(static_cast<uintptr_t>(value)));
}

}  // namespace

// Orange (255, 128, 0) shows the steps: luminance (255 * 240 + 255) / 510 = 120, saturation 240,
// then dr 0, dg 20 and db 40, so the hue is 40 - 20 = 20. HlsToRgb brings that back to the same
// channels.
HlsColor RgbToHls(int r, int g, int b) {
    r = ClampChannel(r);
    g = ClampChannel(g);
    b = ClampChannel(b);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    HlsColor hls{};
    hls.nLuminance = ((high + low) * kHlsScale + kChannelScale) / (2 * kChannelScale);
    // Greys must leave here, since the divisions below use the span. Black would also divide by
    // high + low = 0, and white by 510 - high - low = 0.
    if (high == low) {
        hls.nSaturation = 0;
        hls.nHue = kHueUndefined;
        return hls;
    }
    const int span = high - low;
    if (hls.nLuminance <= kHlsHalf)
        hls.nSaturation = (span * kHlsScale + (high + low) / 2) / (high + low);
    else
        hls.nSaturation =
            (span * kHlsScale + (2 * kChannelScale - high - low) / 2) / (2 * kChannelScale - high - low);
    // Each distance below the highest channel is scaled to 0 to 40, a sixth of the hue circle,
    // with half the span added for rounding.
    const int dr = ((high - r) * (kHlsScale / 6) + span / 2) / span;
    const int dg = ((high - g) * (kHlsScale / 6) + span / 2) / span;
    const int db = ((high - b) * (kHlsScale / 6) + span / 2) / span;
    // The highest channel picks the base hue: red 0, green 80, blue 160. On a tie the earlier test
    // wins, so yellow (255, 255, 0) counts as red and gets 40 - 0 = 40.
    if (r == high)
        hls.nHue = db - dg;
    else if (g == high)
        hls.nHue = kHlsScale / 3 + dr - db;
    else
        hls.nHue = kHlsScale * 2 / 3 + dg - dr;
    // Only the red case goes below zero: magenta (255, 0, 255) gives 0 - 40 = -40, which wraps to
    // 200.
    if (hls.nHue < 0) hls.nHue += kHlsScale;
    if (hls.nHue > kHlsScale) hls.nHue -= kHlsScale;
    return hls;
}

// Finds the highest and lowest channel on the 240 scale, then reads red, green and blue from one
// curve at hues 80 apart. Out-of-range input is clamped first.
void HlsToRgb(const HlsColor& hls, int* pR, int* pG, int* pB) {
    const int h = std::clamp(hls.nHue, 0, kHlsScale);
    const int l = std::clamp(hls.nLuminance, 0, kHlsScale);
    const int s = std::clamp(hls.nSaturation, 0, kHlsScale);
    // Without saturation the hue has no effect. The division truncates, so a trip through both
    // conversions can lose a step: grey 128 has luminance 120, which comes back as 127.
    if (s == 0) {
        *pR = *pG = *pB = l * kChannelScale / kHlsScale;
        return;
    }
    // The two formulas keep high within 240 on either side of half luminance, and low mirrors it
    // around l. At luminance 120 and saturation 240 high is 57720 / 240 = 240 and low is 0.
    const int high =
        l <= kHlsHalf ? (l * (kHlsScale + s) + kHlsHalf) / kHlsScale : l + s - (l * s + kHlsHalf) / kHlsScale;
    const int low = 2 * l - high;
    const auto channel = [&](int hue) {
        return ClampChannel((HueToChannel(low, high, hue) * kChannelScale + kHlsHalf) / kHlsScale);
    };
    *pR = channel(h + kHlsScale / 3);
    *pG = channel(h);
    *pB = channel(h - kHlsScale / 3);
}

// The saved members are initialised from the current ones, which works because the class declares
// the current ones first. Keep that order in the header.
MaterialColorEditor::MaterialColorEditor(uint32_t dwColor)
    : m_nRed(static_cast<int>(dwColor >> 16 & 0xFF)),
      m_nGreen(static_cast<int>(dwColor >> 8 & 0xFF)),
      m_nBlue(static_cast<int>(dwColor & 0xFF)),
      m_byAlpha(static_cast<uint8_t>(dwColor >> 24)),
      m_nSavedRed(m_nRed),
      m_nSavedGreen(m_nGreen),
      m_nSavedBlue(m_nBlue),
      m_bySavedAlpha(m_byAlpha) {
    // AfterChange, Open and Save dereference FieldText for these ids without a null check, so
    // every one of them must be in the list.
    for (int control : {kEditorRedEdit, kEditorGreenEdit, kEditorBlueEdit, kEditorHueEdit,
                        kEditorSaturationEdit, kEditorLuminanceEdit, kEditorSavedHex, kEditorCurrentHex})
        m_Fields.push_back({control, ""});
    // The dialog's layout in pixels: the spectrum, the colour bars (a pixel a step), the hue,
    // saturation and luminance bars, and the two swatches.
    m_Statics = {{kEditorSpectrum, {12, 12, 140, 140}},       {kEditorRedBar, {170, 12, 426, 24}},
                 {kEditorGreenBar, {170, 30, 426, 42}},       {kEditorBlueBar, {170, 48, 426, 60}},
                 {kEditorHueBar, {170, 80, 411, 92}},         {kEditorSaturationBar, {170, 98, 411, 110}},
                 {kEditorLuminanceBar, {170, 116, 411, 128}}, {kEditorSavedSwatch, {12, 150, 72, 170}},
                 {kEditorCurrentSwatch, {80, 150, 140, 170}}};
    // Has to follow the layout, because the marker position is scaled to the spectrum's rectangle.
    ChannelsChanged();
}

MaterialColorEditor::~MaterialColorEditor() {
    m_hDialog = nullptr;
}

// Null for an id that is not a text field; DialogProc uses that to refuse unknown commands. The
// pointer stays good because m_Fields grows only in the constructor.
std::string* MaterialColorEditor::FieldText(int nControl) {
    for (Field& field : m_Fields)
        if (field.nControl == nControl) return &field.text;
    return nullptr;
}

void MaterialColorEditor::SetEditText(int nControl, const std::string& text) {
    if (std::string* field = FieldText(nControl)) *field = text;
}

// An unknown id gives a shared empty string, so the returned reference outlives the call.
const std::string& MaterialColorEditor::EditText(int nControl) const {
    for (const Field& field : m_Fields)
        if (field.nControl == nControl) return field.text;
    return kEmpty;
}

const EditorRect& MaterialColorEditor::ControlRect(int nControl) const {
    static const EditorRect kNone;
    for (const StaticControl& control : m_Statics)
        if (control.nControl == nControl) return control.rect;
    return kNone;
}

// A new spectrum size needs a new bitmap and a rescaled marker. Before the first opening this is
// skipped, since Initialise does both then. Nothing is repainted here; the change shows at the
// next paint.
void MaterialColorEditor::SetControlRect(int nControl, const EditorRect& rect) {
    for (StaticControl& control : m_Statics)
        if (control.nControl == nControl) control.rect = rect;
    if (nControl == kEditorSpectrum && m_hDialog != nullptr) {
        BuildSpectrum();
        ChannelsChanged();
    }
}

uint32_t MaterialColorEditor::CurrentColor() const {
    return static_cast<uint32_t>(m_byAlpha) << 24 | PackRgb(m_nRed, m_nGreen, m_nBlue);
}

uint32_t MaterialColorEditor::SavedColor() const {
    return static_cast<uint32_t>(m_bySavedAlpha) << 24 | PackRgb(m_nSavedRed, m_nSavedGreen, m_nSavedBlue);
}

// ---- opening and the messages ----

int MaterialColorEditor::Open(HWND hOwner) {
    m_hOwner = hOwner;
    if (m_hDialog == nullptr) {
        m_hDialog = kHeadlessDialog;
        DialogProc(WM_INITDIALOG, 0, 0);
    }
    m_bShown = true;
    ReadSavedColor();
    *FieldText(kEditorSavedHex) = Hex(m_nSavedRed, m_nSavedGreen, m_nSavedBlue);
    Repaint();
    return 1;
}

void MaterialColorEditor::Hide() {
    m_bShown = false;
}

// Each channel is read on its own: a missing or empty key returns length 0 and keeps the old
// value, so a file with only "r" changes only red.
void MaterialColorEditor::ReadSavedColor() {
    char text[64];
    for (auto [key, channel] : {std::pair{"r", &m_nSavedRed}, {"g", &m_nSavedGreen}, {"b", &m_nSavedBlue}}) {
        if (platform::GetPrivateProfileStringA(kSection, key, "", text, sizeof(text), kMaterialEditorFile) ==
            0)
            continue;
        // A value that is not a number leaves the channel as it was; one outside 0..255 is cut.
        if (!IsNumber(text)) continue;
        *channel = ClampChannel(ParseNumber(text));
    }
}

LRESULT MaterialColorEditor::DialogProc(UINT nMessage, WPARAM wParam, LPARAM lParam) {
    switch (nMessage) {
        case WM_PAINT:
            if (m_pCanvas != nullptr) Paint(*m_pCanvas);
            // Counts every paint message, even when no canvas is set.
            ++m_nPaintCount;
            return 1;
        case WM_INITDIALOG:
            Initialise();
            return 1;
        case WM_COMMAND: {
            // Only the low word, the control id, is looked at; the notification code in the high
            // word makes no difference.
            const int control = LOWORD(wParam);
            switch (control) {
                case 1:
                case 2:
                case kEditorOk:
                    // Hiding writes nothing to the settings file and leaves the current colour as
                    // edited.
                    Hide();
                    return 1;
                case kEditorSave:
                    Save();
                    return 1;
                case kEditorLoad:
                    // Alpha is taken back along with the channels. ChannelsChanged must run before
                    // AfterChange, which draws and prints the hue, luminance and saturation too.
                    m_nRed = m_nSavedRed;
                    m_nGreen = m_nSavedGreen;
                    m_nBlue = m_nSavedBlue;
                    m_byAlpha = m_bySavedAlpha;
                    ChannelsChanged();
                    AfterChange();
                    return 1;
                default:
                    if (FieldText(control) == nullptr) return 0;
                    ApplyEdit(control);
                    return 1;
            }
        }
        case WM_LBUTTONDOWN: {
            const int x = Position(lParam, false);
            const int y = Position(lParam, true);
            const std::pair<int, int> targets[] = {{kEditorSpectrum, kDragSpectrum},
                                                   {kEditorRedBar, kDragRed},
                                                   {kEditorGreenBar, kDragGreen},
                                                   {kEditorBlueBar, kDragBlue},
                                                   {kEditorHueBar, kDragHue},
                                                   {kEditorSaturationBar, kDragSaturation},
                                                   {kEditorLuminanceBar, kDragLuminance}};
            // The first control under the point wins and fixes the drag mode until the button is
            // released, so the pointer may leave the control during the drag.
            for (auto [control, mode] : targets) {
                if (!ControlRect(control).Contains(x, y)) continue;
                m_nDragMode = mode;
                // Applying the press at once makes a single click set the value without any
                // movement.
                DragTo(x, y);
                return 1;
            }
            return 0;
        }
        case WM_MOUSEMOVE:
            // Bit 0 of wParam is the left button's state; a move without it held changes nothing.
            if (m_nDragMode == kDragNone || (wParam & 1) == 0) return 0;
            DragTo(Position(lParam, false), Position(lParam, true));
            return 1;
        case WM_LBUTTONUP:
            m_nDragMode = kDragNone;
            return 1;
        default:
            return 0;
    }
}

// The spectrum has to exist before AfterChange, because that call paints.
void MaterialColorEditor::Initialise() {
    ChannelsChanged();
    BuildSpectrum();
    BuildBars();
    AfterChange();
}

// Going through DialogProc keeps the canvas test and the paint count in one place; the painting is
// done before this returns.
void MaterialColorEditor::Repaint() {
    DialogProc(WM_PAINT, 0, 0);
}

// ---- the colour ----

void MaterialColorEditor::ChannelsChanged() {
    const HlsColor hls = RgbToHls(m_nRed, m_nGreen, m_nBlue);
    m_nHue = hls.nHue;
    m_nLuminance = hls.nLuminance;
    m_nSaturation = hls.nSaturation;
    const EditorRect& spectrum = ControlRect(kEditorSpectrum);
    m_nMarkerX = m_nHue * std::max(spectrum.Width() - 1, 0) / kHlsScale;
    m_nMarkerY = (kHlsScale - m_nSaturation) * std::max(spectrum.Height() - 1, 0) / kHlsScale;
}

// Used after hue, luminance or saturation was set. These stay as entered and are not derived again
// from the channels; otherwise pulling the luminance to 0 would give black and reset the hue to
// 160 and the saturation to 0.
void MaterialColorEditor::HlsChanged() {
    HlsToRgb({m_nHue, m_nLuminance, m_nSaturation}, &m_nRed, &m_nGreen, &m_nBlue);
    const EditorRect& spectrum = ControlRect(kEditorSpectrum);
    m_nMarkerX = m_nHue * std::max(spectrum.Width() - 1, 0) / kHlsScale;
    m_nMarkerY = (kHlsScale - m_nSaturation) * std::max(spectrum.Height() - 1, 0) / kHlsScale;
}

// Expects both forms of the colour to agree already, so it comes after ChannelsChanged or
// HlsChanged.
void MaterialColorEditor::AfterChange() {
    BuildBars();
    Repaint();
    const std::pair<int, int> numbers[] = {{kEditorRedEdit, m_nRed},
                                           {kEditorGreenEdit, m_nGreen},
                                           {kEditorBlueEdit, m_nBlue},
                                           {kEditorHueEdit, m_nHue},
                                           {kEditorSaturationEdit, m_nSaturation},
                                           {kEditorLuminanceEdit, m_nLuminance}};
    for (auto [control, value] : numbers) {
        const std::string text = std::to_string(value);
        // This also tidies what was typed: "300" in the red field has become 255 by now and is
        // rewritten as "255".
        if (*FieldText(control) != text) *FieldText(control) = text;
    }
    const std::string hex = Hex(m_nRed, m_nGreen, m_nBlue);
    if (*FieldText(kEditorCurrentHex) != hex) *FieldText(kEditorCurrentHex) = hex;
}

// Parses one field's text into the matching value. The reference points at the field itself, which
// AfterChange may overwrite, so the text is parsed before that call.
void MaterialColorEditor::ApplyEdit(int nControl) {
    const std::string& text = *FieldText(nControl);
    if (nControl == kEditorCurrentHex) {
        const uint32_t rgb = ParseHex(text);
        m_nRed = static_cast<int>(rgb >> 16 & 0xFF);
        m_nGreen = static_cast<int>(rgb >> 8 & 0xFF);
        m_nBlue = static_cast<int>(rgb & 0xFF);
        ChannelsChanged();
        AfterChange();
        return;
    }
    // The saved colour's field is display only: its command counts as handled but changes nothing.
    if (nControl == kEditorSavedHex) return;
    int value = ParseNumber(text);
    // Together these two lines hold the value to 0 to 255; empty or unreadable text has parsed as
    // 0.
    if (value < 1) value = 0;
    if (value > kChannelScale - 1) value = kChannelScale;
    switch (nControl) {
        case kEditorRedEdit:
            m_nRed = value;
            ChannelsChanged();
            break;
        case kEditorGreenEdit:
            m_nGreen = value;
            ChannelsChanged();
            break;
        case kEditorBlueEdit:
            m_nBlue = value;
            ChannelsChanged();
            break;
        // Only the three fields on the 240 scale get here, as DialogProc lets through known fields
        // alone: "250" typed as a hue becomes 240.
        default:
            // Hue, saturation and luminance end at their own scale.
            value = std::min(value, kHlsScale);
            if (nControl == kEditorHueEdit) m_nHue = value;
            if (nControl == kEditorSaturationEdit) m_nSaturation = value;
            if (nControl == kEditorLuminanceEdit) m_nLuminance = value;
            HlsChanged();
            break;
    }
    AfterChange();
}

// The file receives the three channels without alpha, which is kept only in memory. Copying the
// current colour to the saved one makes a later LOAD return to this state.
void MaterialColorEditor::Save() {
    for (auto [key, value] : {std::pair{"r", m_nRed}, {"g", m_nGreen}, {"b", m_nBlue}})
        platform::WritePrivateProfileStringA(kSection, key, std::to_string(value).c_str(),
                                             kMaterialEditorFile);
    m_nSavedRed = m_nRed;
    m_nSavedGreen = m_nGreen;
    m_nSavedBlue = m_nBlue;
    m_bySavedAlpha = m_byAlpha;
    *FieldText(kEditorSavedHex) = Hex(m_nSavedRed, m_nSavedGreen, m_nSavedBlue);
    Repaint();
}

// Turns a pointer position into a value for the control that the drag began on. Bars use x alone,
// so moving up or down does not matter.
void MaterialColorEditor::DragTo(int x, int y) {
    // Scales the offset by the number of steps, so a bar of another width still covers its range.
    // On the 256-pixel red bar x = 298 gives 128 * 256 / 256 = 128, and x = 500 is cut to 255. An
    // empty rectangle gives 0 instead of dividing by zero.
    const auto bar_value = [&](int control, int length, int full) {
        const EditorRect& rect = ControlRect(control);
        if (rect.Width() <= 0) return 0;
        return std::clamp((x - rect.nLeft) * length / rect.Width(), 0, full);
    };
    switch (m_nDragMode) {
        case kDragRed:
            m_nRed = bar_value(kEditorRedBar, kChannelBarLength, kChannelScale);
            ChannelsChanged();
            break;
        case kDragGreen:
            m_nGreen = bar_value(kEditorGreenBar, kChannelBarLength, kChannelScale);
            ChannelsChanged();
            break;
        case kDragBlue:
            m_nBlue = bar_value(kEditorBlueBar, kChannelBarLength, kChannelScale);
            ChannelsChanged();
            break;
        case kDragHue:
            m_nHue = bar_value(kEditorHueBar, kHlsBarLength, kHlsScale);
            HlsChanged();
            break;
        case kDragSaturation:
            m_nSaturation = bar_value(kEditorSaturationBar, kHlsBarLength, kHlsScale);
            HlsChanged();
            break;
        case kDragLuminance:
            m_nLuminance = bar_value(kEditorLuminanceBar, kHlsBarLength, kHlsScale);
            HlsChanged();
            break;
        case kDragSpectrum: {
            const EditorRect& rect = ControlRect(kEditorSpectrum);
            // Uses the last pixel's index, so the right edge reaches hue 240 and the bottom edge
            // saturation 0; the minimum of 1 protects the divisions.
            const int w = std::max(rect.Width() - 1, 1);
            const int h = std::max(rect.Height() - 1, 1);
            const int marker_x = std::clamp(x - rect.nLeft, 0, w);
            const int marker_y = std::clamp(y - rect.nTop, 0, h);
            m_nHue = marker_x * kHlsScale / w;
            m_nSaturation = kHlsScale - marker_y * kHlsScale / h;
            HlsChanged();
            // Puts back the exact pixel, since HlsChanged loses some of it to rounding: at width
            // 128, pixel 1 gives hue 240 / 127 = 1, which maps back to 127 / 240 = 0.
            m_nMarkerX = marker_x;
            m_nMarkerY = marker_y;
            break;
        }
        default:
            // With no drag mode nothing changed, so the rebuild and repaint are skipped.
            return;
    }
    AfterChange();
}

// ---- the pictures ----

void MaterialColorEditor::BuildBars() {
    const auto bar = [](EditorBitmap& bitmap, int length, auto pixel) {
        bitmap.nWidth = length;
        bitmap.nHeight = 1;
        bitmap.Pixels.resize(static_cast<size_t>(length));
        for (int i = 0; i < length; ++i) bitmap.Pixels[static_cast<size_t>(i)] = pixel(i);
    };
    bar(m_RedBar, kChannelBarLength, [&](int i) { return PackRgb(i, m_nGreen, m_nBlue); });
    bar(m_GreenBar, kChannelBarLength, [&](int i) { return PackRgb(m_nRed, i, m_nBlue); });
    bar(m_BlueBar, kChannelBarLength, [&](int i) { return PackRgb(m_nRed, m_nGreen, i); });
    bar(m_HueBar, kHlsBarLength, [&](int i) { return HlsPixel(i, m_nLuminance, m_nSaturation); });
    bar(m_SaturationBar, kHlsBarLength, [&](int i) { return HlsPixel(m_nHue, m_nLuminance, i); });
    bar(m_LuminanceBar, kHlsBarLength, [&](int i) { return HlsPixel(m_nHue, i, m_nSaturation); });
}

// The luminance is fixed, so the picture depends only on the control's size and needs no
// rebuilding when the colour changes. The size is at least one pixel each way.
void MaterialColorEditor::BuildSpectrum() {
    const EditorRect& rect = ControlRect(kEditorSpectrum);
    const int w = std::max(rect.Width(), 1);
    const int h = std::max(rect.Height(), 1);
    m_Spectrum.nWidth = w;
    m_Spectrum.nHeight = h;
    m_Spectrum.Pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        // Follows the same mapping as DragTo, so a pixel shows the hue and saturation that a click
        // there picks. Row 0 has saturation 240 and the last row 0.
        const int saturation = kHlsScale - y * kHlsScale / std::max(h - 1, 1);
        for (int x = 0; x < w; ++x)
            m_Spectrum.Pixels[static_cast<size_t>(y) * w + x] =
                HlsPixel(x * kHlsScale / std::max(w - 1, 1), kSpectrumLuminance, saturation);
    }
}

// Draws from the bitmaps built beforehand and changes no state. Gradients go down first, so the
// frames and markers lie on top of them.
void MaterialColorEditor::Paint(EditorCanvas& canvas) const {
    const EditorRect& spectrum = ControlRect(kEditorSpectrum);
    canvas.StretchBitmap(m_Spectrum, spectrum);
    canvas.FrameRect(spectrum, kFrameGrey);
    const int cx = spectrum.nLeft + m_nMarkerX;
    const int cy = spectrum.nTop + m_nMarkerY;
    // The four arms run from 10 to 2 pixels away from the marker, leaving the chosen point itself
    // uncovered.
    const int inner = kCrossHairGap;
    const int outer = kCrossHairGap + kCrossHairArm;
    canvas.Line(cx - outer, cy, cx - inner, cy, kCrossHair);
    canvas.Line(cx + inner, cy, cx + outer, cy, kCrossHair);
    canvas.Line(cx, cy - outer, cx, cy - inner, kCrossHair);
    canvas.Line(cx, cy + inner, cx, cy + outer, kCrossHair);

    const struct {
        int control;
        const EditorBitmap* bitmap;
        int value;
        int full;
    } bars[] = {{kEditorRedBar, &m_RedBar, m_nRed, kChannelScale},
                {kEditorGreenBar, &m_GreenBar, m_nGreen, kChannelScale},
                {kEditorBlueBar, &m_BlueBar, m_nBlue, kChannelScale},
                {kEditorHueBar, &m_HueBar, m_nHue, kHlsScale},
                {kEditorSaturationBar, &m_SaturationBar, m_nSaturation, kHlsScale},
                {kEditorLuminanceBar, &m_LuminanceBar, m_nLuminance, kHlsScale}};
    for (const auto& bar : bars) {
        const EditorRect& rect = ControlRect(bar.control);
        canvas.StretchBitmap(*bar.bitmap, rect);
        canvas.FrameRect(rect, kFrameGrey);
        // Places a four-pixel marker around the value's position. Red 255 lands on the right edge,
        // 170 + 256 = 426, so its marker spans 424 to 428 and reaches two pixels past the bar.
        const int at = rect.nLeft + bar.value * rect.Width() / bar.full;
        canvas.FillRect({at - kBarMarkerWidth / 2, rect.nTop, at + kBarMarkerWidth / 2, rect.nBottom},
                        kBarMarker);
    }
    // Both swatches show the colour without its alpha, so two colours that differ only in alpha
    // look the same.
    canvas.FillRect(ControlRect(kEditorSavedSwatch), PackRgb(m_nSavedRed, m_nSavedGreen, m_nSavedBlue));
    canvas.FillRect(ControlRect(kEditorCurrentSwatch), PackRgb(m_nRed, m_nGreen, m_nBlue));
}
