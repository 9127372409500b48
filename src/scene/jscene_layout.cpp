// The interface layout readers of every scene: the binary layout files the client reads, the control
// name table, and the reader of one section of the text form (the other side of the binary format,
// which nothing in the client calls).
#include <algorithm>
#include <cstring>
#include <new>

#include "base/log.h"
#include "data/object_manager_state.h"
#include "platform/fs/path_resolver.h"
#include "scene/jscene.h"
#include "scene/layout_file.h"
#include "ui/s3d_obj.h"
#include "ui/sbutton.h"
#include "ui/scontrol_container.h"
#include "ui/seditable_text.h"
#include "ui/sgrid_box.h"
#include "ui/slist_box.h"
#include "ui/smulticolor_text.h"
#include "ui/spanel.h"
#include "ui/sprogress_bar.h"
#include "ui/sscroll_bar.h"
#include "ui/stext.h"

namespace {

// LoadLayout copies the name into a buffer of this size, so a longer path is cut to 127
// characters.
constexpr int kLayoutNameSize = 128;
// ResolveResourceId scans this many entries with no other end mark, so the table must hold at
// least 8000.
constexpr int kResourceEntryCount = 8000;
// Tested on a panel's nFlags in MakeControl. The text form sets the same bit through PanelFlags,
// so the two must change together.
constexpr int32_t kPanelReportsFlag = 0x02;
// A caption mode above this stands the caption mode - 2 pixels in.
constexpr int32_t kCaptionOffsetModes = 2;
constexpr int kMaxEditLength = 255;

// The control-name table (`LayoutResourceTable`) the scene manager read from "UI\RC.bin".
const LayoutResourceEntry* LayoutResources() {
    return g_pObjectManager != nullptr ? g_pObjectManager->m_LayoutResource : nullptr;
}

// Controls that stay drawn while the world scene hides its interface.
bool IsAlwaysDrawn(int32_t nId, int32_t nParentId) {
    // The first list is matched against the control's own id, the second against its direct
    // parent's. 8193 stands in both, so that control and its children stay drawn, but a grandchild
    // does not by this test, since its parent id is another one.
    for (int32_t id : {8193, 8208, 8209}) {
        if (nId == id) return true;
    }
    for (int32_t id : {8193, 8334, 8335, 18789, 26452}) {
        if (nParentId == id) return true;
    }
    return false;
}

// A fixed text field as a terminated text (a full field has no terminator of its own).
struct FieldText {
    // The array reference fixes the field's size at compile time, so the copy takes the whole
    // field and the terminator lands in the one extra byte after it.
    explicit FieldText(const char (&field)[kLayoutTextLength]) {
        std::memcpy(text, field, sizeof(field));
        text[kLayoutTextLength] = '\0';
    }
    char text[kLayoutTextLength + 1];
};

// Copies the bytes into a typed record instead of casting the pointer, because LoadLayoutBinary
// passes a plain byte buffer with no promise of alignment. The caller must supply at least
// sizeof(Record) bytes.
template <class Record>
Record ReadRecord(const void* pRecord) {
    Record record;
    std::memcpy(&record, pRecord, sizeof(record));
    return record;
}

// Positions and sizes in the records are 32-bit while the controls take 16-bit ones; MakeControl
// narrows them all here, so the way it is done can be changed in one place.
int16_t Coord(int32_t value) {
    return ToControlCoord(value);
}

void MarkSprite(UISprite& sprite) {
    sprite.bShowWhenHidden = 1;
}

// Sets the always-drawn flag of the records a control of the type draws.
void MarkAlwaysDrawn(int nType, SControl* pControl) {
    // The casts are unchecked: nType must be the type that MakeControl built pControl from.
    // Buttons, list boxes and both progress bars are reached as SPanel and share its one sprite,
    // while SPanel2 needs its own cast.
    switch (nType) {
        case kLayoutPanel:
        case kLayoutButton:
        case kLayoutListBox:
        case kLayoutProgressBar:
        case kLayoutProgressBar2:
            MarkSprite(static_cast<SPanel*>(pControl)->m_Sprite);
            break;
        case kLayoutPanel2:
            MarkSprite(static_cast<SPanel2*>(pControl)->m_Sprite);
            break;
        case kLayoutPanel3: {
            // A frame draws its own sprite and those of its parts, so each part is marked too; a
            // slot without a part is skipped.
            auto* frame = static_cast<SPanel3*>(pControl);
            MarkSprite(frame->m_Sprite);
            for (SPanel* part : frame->m_pParts) {
                if (part != nullptr) MarkSprite(part->m_Sprite);
            }
            break;
        }
        case kLayoutText:
            MarkSprite(static_cast<SText*>(pControl)->m_TextSprite);
            MarkSprite(static_cast<SText*>(pControl)->m_BackgroundSprite);
            break;
        case kLayoutEditBox:
            MarkSprite(static_cast<SEditableText*>(pControl)->m_TextSprite);
            MarkSprite(static_cast<SEditableText*>(pControl)->m_BackgroundSprite);
            // The caret is a separate record from the text and background, and would vanish with
            // the hidden interface if it were left out.
            MarkSprite(static_cast<SEditableText*>(pControl)->m_CaretSprite);
            break;
        case kLayoutGridBox:
            MarkSprite(static_cast<SGridBox*>(pControl)->m_Highlight);
            break;
        case kLayoutColorText:
            for (UISprite& run : static_cast<SMulitColorText*>(pControl)->m_Runs) MarkSprite(run);
            break;
        default:
            // Scroll bars and model views never stay.
            break;
    }
}

// The control of one record with its ids; null for an unknown type or a failed allocation.
struct MadeControl {
    // The caller owns this pointer until it links the control into the container or a parent.
    // After a failed allocation the ids below are still filled in, so test this pointer and not
    // the ids.
    SControl* control = nullptr;
    int32_t id = 0;
    // Zero means no parent: AddLayoutControl then puts the control at the top level of the
    // container.
    int32_t parent = 0;
    // Tells AddLayoutControl to give the control the container's listener. Panels of the first and
    // third kind decide by a flag in their record; for the other types it is fixed by the case in
    // MakeControl.
    bool reports = false;
};

// Each case copies the record into its own type, builds the control and hands back the ids for
// AddLayoutControl to apply. Nothing is linked here. The record must be as long as
// LayoutRecordSize gives for the type.
MadeControl MakeControl(int nType, const void* pRecord) {
    MadeControl made;
    switch (nType) {
        case kLayoutPanel:
        case kLayoutPanel3: {
            const auto r = ReadRecord<LayoutPanelRecord>(pRecord);
            // Both kinds share one record layout and the same arguments; the type word alone picks
            // the class.
            if (nType == kLayoutPanel) {
                made.control = new (std::nothrow)
                    SPanel(r.nImage, Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight), r.dwColor,
                           r.nSpriteType, r.bInteractive, r.nFlags);
            } else {
                made.control = new (std::nothrow)
                    SPanel3(r.nImage, Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight), r.dwColor,
                            r.nSpriteType, r.bInteractive, r.nFlags);
            }
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = (r.nFlags & kPanelReportsFlag) != 0;
            break;
        }
        case kLayoutPanel2: {
            const auto r = ReadRecord<LayoutPanel2Record>(pRecord);
            made.control = new (std::nothrow)
                SPanel2(r.nImage, r.nTag, Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight),
                        r.dwColor, r.nSpriteType, r.bInteractive, r.bDraggable);
            made.id = r.nId;
            made.parent = r.nParentId;
            break;
        }
        case kLayoutButton: {
            const auto r = ReadRecord<LayoutButtonRecord>(pRecord);
            const FieldText caption(r.szCaption);
            const FieldText hover(r.szHoverText);
            // One field carries two meanings. Up to 2 it is the balloon mode and goes to the
            // constructor; above 2 it is a caption offset, and the balloon mode becomes 0.
            const int balloon = r.nCaptionMode > kCaptionOffsetModes ? 0 : r.nCaptionMode;
            // An empty hover field is passed as null, not as an empty string.
            auto* button = new (std::nothrow)
                SButton(1, r.nImage, Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight), r.dwColor,
                        r.nClickSound, caption.text, r.dwCaptionColor, balloon,
                        hover.text[0] != '\0' ? hover.text : nullptr);
            // The offset is set after construction, as the constructor has no argument for it.
            // Mode 14 gives 14 - 2 = 12 pixels; mode 200 would give 198 and is held at 127, the
            // most an int8_t can take.
            if (button != nullptr && r.nCaptionMode > kCaptionOffsetModes)
                button->m_Sprite.cCaptionOffsetX =
                    static_cast<int8_t>(std::min(r.nCaptionMode - kCaptionOffsetModes, 127));
            made.control = button;
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = true;
            break;
        }
        case kLayoutListBox: {
            const auto r = ReadRecord<LayoutListBoxRecord>(pRecord);
            made.control =
                new (std::nothrow) SListBox(r.nImage, r.nCapacity, r.nVisibleRows, Coord(r.nX), Coord(r.nY),
                                            Coord(r.nWidth), Coord(r.nHeight), r.dwColor, r.nDrawType,
                                            r.bInteractive, static_cast<uint8_t>(r.nScrollBarPlacement),
                                            static_cast<uint8_t>(r.bMemoMode), r.nCapImage, r.nThumbImage);
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = true;
            break;
        }
        case kLayoutProgressBar: {
            const auto r = ReadRecord<LayoutProgressBarRecord>(pRecord);
            // Value and maximum are narrowed to 16 bits by a plain cast, not through Coord, so a
            // layout should keep both within 32767.
            made.control = new (std::nothrow)
                SProgressBar(r.nImage, static_cast<int16_t>(r.nValue), static_cast<int16_t>(r.nMax),
                             Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight), r.dwFillColor,
                             r.dwBackgroundColor, r.nFillMode);
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = true;
            break;
        }
        case kLayoutProgressBar2: {
            const auto r = ReadRecord<LayoutProgressBar2Record>(pRecord);
            made.control = new (std::nothrow) SProgressBar2(r.nImage, Coord(r.nX), Coord(r.nY),
                                                            Coord(r.nWidth), Coord(r.nHeight), r.dwColor);
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = true;
            break;
        }
        case kLayoutScrollBar: {
            const auto r = ReadRecord<LayoutScrollBarRecord>(pRecord);
            // The thumb picture is not read from the record: each scroll bar made here gets the
            // standard one.
            made.control = new (std::nothrow) SScrollBar(r.nCapImage, 0, r.nRange, Coord(r.nX), Coord(r.nY),
                                                         Coord(r.nWidth), Coord(r.nHeight), r.nOrientation,
                                                         r.dwThumbColor, r.dwCapColor, kStandardThumbImage);
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = true;
            break;
        }
        case kLayoutText: {
            const auto r = ReadRecord<LayoutTextRecord>(pRecord);
            const FieldText text(r.szText);
            made.control = new (std::nothrow)
                SText(r.nImage, text.text, r.dwColor, Coord(r.nX), Coord(r.nY), Coord(r.nWidth),
                      Coord(r.nHeight), static_cast<uint8_t>(r.bHasBackground), r.dwBackgroundColor, r.nStyle,
                      static_cast<uint8_t>(r.nAlignment));
            made.id = r.nId;
            made.parent = r.nParentId;
            break;
        }
        case kLayoutEditBox: {
            const auto r = ReadRecord<LayoutEditRecord>(pRecord);
            const FieldText text(r.szText);
            // The length limit is capped, so 300 becomes 255 while 20 stays 20.
            made.control = new (std::nothrow)
                SEditableText(r.nImage, text.text, std::min(r.nMaxLength, kMaxEditLength),
                              static_cast<uint8_t>(r.bPassword), r.dwColor, Coord(r.nX), Coord(r.nY),
                              Coord(r.nWidth), Coord(r.nHeight), static_cast<uint8_t>(r.bHasBackground),
                              r.dwBackgroundColor, r.nStyle, static_cast<uint8_t>(r.nAlignment));
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = true;
            break;
        }
        case kLayout3DObject: {
            const auto r = ReadRecord<Layout3DObjectRecord>(pRecord);
            made.control = new (std::nothrow)
                S3DObj(r.nMeshId, Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight));
            made.id = r.nId;
            made.parent = r.nParentId;
            break;
        }
        case kLayoutGridBox: {
            const auto r = ReadRecord<LayoutGridBoxRecord>(pRecord);
            made.control = new (std::nothrow)
                SGridBox(r.nColumns, r.nRows, Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight));
            made.id = r.nId;
            made.parent = r.nParentId;
            made.reports = true;
            break;
        }
        case kLayoutColorText: {
            const auto r = ReadRecord<LayoutColorTextRecord>(pRecord);
            const FieldText text(r.szText);
            made.control = new (std::nothrow)
                SMulitColorText(text.text, Coord(r.nX), Coord(r.nY), Coord(r.nWidth), Coord(r.nHeight),
                                r.nStyle, static_cast<uint8_t>(r.nAlignment));
            made.id = r.nId;
            made.parent = r.nParentId;
            break;
        }
        default:
            break;
    }
    return made;
}

}  // namespace

// Gives the length of the record that follows a type word, or 0 for an unknown type.
// LoadLayoutBinary reads by it and ReadLayoutSection writes by it, so both sides agree. A new type
// needs a case here and in MakeControl, one in MarkAlwaysDrawn if it can stay drawn, and
// kLayoutRecordMax must not be smaller than its record.
int LayoutRecordSize(int32_t nType) {
    switch (nType) {
        case kLayoutPanel:
        case kLayoutPanel3:
            return sizeof(LayoutPanelRecord);
        case kLayoutPanel2:
            return sizeof(LayoutPanel2Record);
        case kLayoutButton:
            return sizeof(LayoutButtonRecord);
        case kLayoutListBox:
            return sizeof(LayoutListBoxRecord);
        case kLayoutProgressBar:
            return sizeof(LayoutProgressBarRecord);
        case kLayoutProgressBar2:
            return sizeof(LayoutProgressBar2Record);
        case kLayoutScrollBar:
            return sizeof(LayoutScrollBarRecord);
        case kLayoutText:
            return sizeof(LayoutTextRecord);
        case kLayoutEditBox:
            return sizeof(LayoutEditRecord);
        case kLayout3DObject:
            return sizeof(Layout3DObjectRecord);
        case kLayoutGridBox:
            return sizeof(LayoutGridBoxRecord);
        case kLayoutColorText:
            return sizeof(LayoutColorTextRecord);
        default:
            return 0;
    }
}

// Builds one control and links it into the scene's tree. Returns 0 when there is no container or
// no control could be made, which stops the binary reader; a missing parent returns 1, so that the
// rest of the layout still loads. The parent is looked up at once, so its record must come before
// those of its children.
int JScene::AddLayoutControl(int nType, const void* pRecord) {
    if (m_pControlContainer == nullptr) return 0;
    const MadeControl made = MakeControl(nType, pRecord);
    SControl* control = made.control;
    if (control == nullptr) return 0;
    // The id is set before the control is linked, so a later record can name it as its parent.
    control->SetId(made.id);
    if (made.parent == 0) {
        m_pControlContainer->AddControl(control);
    } else if (SControl* parent = m_pControlContainer->FindControl(made.parent)) {
        parent->AddChild(control);
    } else {
        // A control nobody could reach (drawn, clicked or found) is not kept until the scene ends.
        DebugTrace("layout control %d: parent %d not found", made.id, made.parent);
        // Nothing has linked the control yet, so it is still owned here and can be deleted
        // directly.
        delete control;
        return 1;
    }
    if (IsAlwaysDrawn(made.id, made.parent)) MarkAlwaysDrawn(nType, control);
    // Without the listener the control is in the tree but has no link through which to report to
    // the scene.
    if (made.reports) control->SetListener(m_pControlContainer->Listener());
    return 1;
}

// Makes the container on first use, so several layouts loaded by one scene add up in the same
// container. If that allocation fails, the file is still opened, but its first record is refused
// by AddLayoutControl.
int JScene::LoadLayout(const char* szLayoutName) {
    if (m_pControlContainer == nullptr) m_pControlContainer = new (std::nothrow) SControlContainer(this);
    char name[kLayoutNameSize] = {};
    if (szLayoutName != nullptr) std::snprintf(name, sizeof(name), "%s", szLayoutName);
    // The text form's name ("x.txt") reads the binary file beside it; the old ending is not checked.
    const size_t length = std::strlen(name);
    // Overwrites the last three characters in place, so the length and the terminator stay as they
    // are: "main.txt" becomes "main.bin". A name of fewer than four characters is left unchanged.
    if (length >= 4) std::memcpy(name + length - 3, "bin", 3);
    return LoadLayoutBinary(name);
}

// Reads type word and record in turn until the file ends and returns 1 only then. On a refused
// record it returns 0, but the controls made before it stay in the container.
int JScene::LoadLayoutBinary(const char* szFileName) {
    if (szFileName == nullptr) return 0;
    std::FILE* file = platform::fs::OpenFile(szFileName, "rb");
    if (file == nullptr) {
        WriteLog("%s: missing, the scene has no controls from it\r\n", szFileName);
        return 0;
    }
    int result = 0;
    // Offset of the type word of the record being read. It moves on only after a record is
    // accepted, so the log points at the start of the refused one.
    long at = 0;
    const char* why = nullptr;
    int32_t type = 0;
    for (;;) {
        type = 0;
        // Reading with an element size of 1 makes the result a byte count, so a partial type word
        // can be told from a whole one.
        const size_t got = std::fread(&type, 1, sizeof(type), file);
        if (got < sizeof(type)) {
            // The end of the file (a few bytes short of a type word count as the end too).
            result = 1;
            break;
        }
        // Records carry no length of their own, so after an unknown type the start of the next one
        // cannot be found and reading has to stop.
        const int size = LayoutRecordSize(type);
        if (size == 0) {
            why = "holds a record of an unknown type";
            break;
        }
        // Sized for the largest record, since the type is known only at run time; the read below
        // fills just the first `size` bytes.
        unsigned char record[kLayoutRecordMax];
        if (std::fread(record, 1, static_cast<size_t>(size), file) != static_cast<size_t>(size)) {
            why = "ends inside a record";
            break;
        }
        if (!AddLayoutControl(type, record)) {
            why = "holds a record whose control cannot be made";
            break;
        }
        at += static_cast<long>(sizeof(type)) + size;
    }
    std::fclose(file);
    // What the scene then lacks may leave the player with no way on: the log names the file.
    if (why != nullptr)
        WriteLog(
            "%s: its content was refused, it %s (type %d at byte %ld); the controls after it are "
            "missing\r\n",
            szFileName, why, type, at);
    return result;
}

// Turns a symbolic name into its number by a linear, case-sensitive search in which the first
// match wins. 0 is returned for null, for "NONE", without a table and for a name not found, so a
// caller cannot tell these apart.
int JScene::ResolveResourceId(const char* szName) {
    if (szName == nullptr || std::strcmp(szName, "NONE") == 0) return 0;
    const LayoutResourceEntry* entries = LayoutResources();
    if (entries == nullptr) return 0;
    const size_t length = std::strlen(szName);
    for (int i = 0; i < kResourceEntryCount; ++i) {
        const LayoutResourceEntry& entry = entries[i];
        // A name that fills its field has no terminator, hence strnlen. Comparing the lengths
        // first keeps "BTN" from matching "BTN_OK" and keeps memcmp inside both texts.
        if (strnlen(entry.szName, sizeof(entry.szName)) == length &&
            std::memcmp(entry.szName, szName, length) == 0)
            return entry.nId;
    }
    return 0;
}
