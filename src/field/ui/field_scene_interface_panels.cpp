// The screen-wide panels of the Pran interaction mode (sized and placed from the screen), the
// edition ornament, the battle room window, the war and territory windows, the item service windows
// that the server opens, and the last windows of the build: 115, 24673 and the PIN window 28800.
#include <cstdio>
#include <cstring>

#include "base/edition.h"
#include "base/login_state.h"
#include "data/battle_tables.h"
#include "data/skill_record.h"
#include "data/strdef_table.h"
#include "data/text_tables.h"
#include "data/ui_tables.h"
#include "field/core/field_scene.h"
#include "field/ui/interface_steps.h"
#include "render/text_measure.h"
#include "ui/sbutton.h"
#include "ui/slist_box.h"
#include "ui/slist_box_item.h"
#include "ui/spanel.h"
#include "ui/stext.h"
#include "ui/war_info_row.h"

namespace field_ui {
namespace {

void PranCaptionBand(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* band = b.Bind(w.m_pPranCaptionBand, 20224);
    if (band == nullptr) return;
    const bool wide = screen.W >= 1024;
    if (SControl* caption = b.Bind(w.m_pControl20285, 20285)) {
        Place(caption, static_cast<int>(static_cast<float>(1024 - caption->m_sW) * screen.sx), 13);
        Hide(caption);
    }
    const int band_height = Scaled(210, screen.s);
    Resize(band, screen.W, band_height);
    Place(band, 0, screen.H - band_height);
    Hide(band);
    if (SControl* top = b.Find(20226)) Place(top, (screen.W - top->m_sW) / 2, -top->m_sH / 2);
    for (int k = 0; k < 4; ++k) {
        SControl* line = b.Bind(w.m_pPranCaptionLines[k], 20239 + k);
        Resize(line, screen.W - 20, 16);
        Place(line, 10, Scaled(50, screen.s) + k * Scaled(25, screen.s));
    }
    if (SControl* title = b.Find(20228)) {
        Resize(title, screen.W - 80, Scaled(20, screen.s));
        Place(title, 40, Scaled(160, screen.s));
        SetCaptionStyle(title, 2);
    }
    SControl** parts = w.m_pPranCaptionParts;
    b.BindIds(w.m_pPranCaptionParts, {20263, 20262, 20264, 20261, 20288, 20289});
    SControl *back = parts[0], *middle = parts[1], *front = parts[2], *side = parts[3], *mark = parts[4],
             *mark2 = parts[5];
    if (!wide) {
        Hide(mark);
        Hide(mark2);
    }
    // The mark keeps its layout offset from the back part, scaled with it on wide screens.
    int dx = 0, dy = 0;
    OffsetFrom(mark, back, wide, screen.u, &dx, &dy);
    if (back != nullptr && middle != nullptr) {
        const int d = back->m_sH - middle->m_sH;
        if (wide) {
            ResizeBy(back, screen.u);
            Place(back, 0, band_height - back->m_sH);
        } else {
            Hide(back);
        }
        for (SControl* part : {middle, front}) {
            if (part == nullptr) continue;
            if (wide) {
                ResizeBy(part, screen.u);
                Place(part, 0, back->m_sY);
            } else {
                Hide(part);
            }
        }
        Place(front, 0, Scaled(d, screen.u) + back->m_sY);
        SetFrame(front, 1);
    }
    if (side != nullptr) {
        if (wide) {
            Place(side, Scaled(side->m_sX, screen.u), Scaled(side->m_sY, screen.u) + (back ? back->m_sY : 0));
            ResizeBy(side, screen.u);
        } else {
            Hide(side);
        }
    }
    const int base_x = back != nullptr ? back->m_sX : 0;
    const int base_y = back != nullptr ? back->m_sY : 0;
    if (mark != nullptr) {
        if (wide) ResizeBy(mark, screen.u);
        Place(mark, base_x + dx, base_y + dy);
    }
    if (mark2 != nullptr) {
        SetFrame(mark2, 1);
        if (wide) ResizeBy(mark2, screen.u);
        Place(mark2, base_x + dx, base_y + dy);
    }
}

void PranInteractPanels(JFieldScene& w, const Binder& b, const Screen& screen) {
    Hide(b.Find(25521));
    Hide(b.Find(25524));
    SControl* panel = b.Bind(w.m_pPranInteractPanel, 20229);
    w.m_pPranInteractControls[0] = b.Find(20267);
    w.m_pPranInteractControls[1] = b.Find(20268);
    if (panel != nullptr) {
        const int x0 = panel->m_sX, y0 = panel->m_sY;
        w.m_nPranInteractX0 = x0;
        w.m_nPranInteractY0 = y0;
        Place(panel, Scaled(x0, screen.sx), Scaled(y0, screen.s));
        Hide(panel);
        w.m_pPranInteractControls[2] = b.Find(20230);
        w.m_pPranInteractControls[3] = b.Find(20232);
        for (SControl* control : {w.m_pPranInteractControls[0], w.m_pPranInteractControls[1]}) {
            if (control == nullptr) continue;
            Hide(control);
            Place(control, control->m_sX - x0 + Scaled(x0, screen.sx),
                  control->m_sY - y0 + Scaled(y0, screen.s));
        }
    }
    for (int c = 0; c < 6; ++c) {
        if (SControl* entry = b.Bind(w.m_pPranEntries[c], 20243 + c)) {
            // The last three keep their distance from the right edge.
            if (c < 3)
                Place(entry, Scaled(entry->m_sX, screen.sx), Scaled(entry->m_sY, screen.s));
            else
                Place(entry, screen.W - (Scaled(1024 - entry->m_sX - entry->m_sW, screen.sx) + entry->m_sW),
                      Scaled(entry->m_sY, screen.s));
            Hide(entry);
        }
        w.m_pPranEntryIcons[c] = b.Find(20233 + c);
        w.m_pPranEntryPairs[c][0] = b.Find(20249 + 2 * c);
        w.m_pPranEntryPairs[c][1] = b.Find(20250 + 2 * c);
    }
    if (SControl* zoom = b.Bind(w.m_pPranZoomPanel, 20265)) {
        Hide(zoom);
        Place(zoom, static_cast<int>(zoom->m_sX * screen.sx + (zoom->m_sW * screen.sx - zoom->m_sW) / 2),
              static_cast<int>(zoom->m_sY * screen.s + (zoom->m_sH * screen.s - zoom->m_sH) / 2));
        Hide(b.Bind(w.m_pControl20266, 20266));
    }
}

void PranModeScreen(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* top = b.Bind(w.m_pPranTopBand, 18705);
    if (top == nullptr) return;
    b.Bind(w.m_pPranBottomBand, 18721);
    SControl** rows = w.m_pPranTopRows;
    rows[0] = b.Find(18706);
    rows[2] = b.Find(18708);
    rows[3] = b.Find(18709);
    rows[1] = b.Find(18707);
    Resize(top, screen.W, Scaled(150, screen.s));
    static constexpr int kRowHeights[4] = {16, 18, 16, 16};
    static constexpr int kRowY[4] = {20, 50, 75, 100};
    for (int r = 0; r < 4; ++r) {
        Resize(rows[r], screen.W, kRowHeights[r]);
        Place(rows[r], 0, Scaled(kRowY[r], screen.s));
    }
    const int bottom_height = Scaled(210, screen.s);
    if (SControl* bottom = w.m_pPranBottomBand) {
        Resize(bottom, screen.W, bottom_height);
        Place(bottom, 0, screen.H - bottom_height);
        Hide(bottom);
    }
    Hide(top);
    SControl** controls = w.m_pPranScreenControls;
    controls[0] = b.Find(18722);
    controls[1] = b.Find(18710);
    if (SControl* c = controls[0]) Place(c, (screen.W - c->m_sW) / 2, -c->m_sH / 2);
    if (SControl* c = controls[1]) Place(c, (screen.W - c->m_sW) / 2, top->m_sH - c->m_sH / 2 - 2);
    for (int k = 0; k < 3; ++k) {
        SControl* button = b.Find(18724 + k);
        w.m_pPranScreenButtons[k] = button;
        if (button == nullptr) continue;
        Resize(button, screen.W - 80, Scaled(20, screen.s));
        Place(button, 40, Scaled(50, screen.s) + k * Scaled(30, screen.s));
        SetCaptionStyle(button, 2);
    }
    SControl* panel = b.Bind(w.m_pPranScreenPanel, 18737);
    controls[8] = b.Find(18706);
    SControl* c18739 = controls[2] = b.Find(18739);
    SControl* c18741 = controls[3] = b.Find(18741);
    SControl* c18742 = controls[4] = b.Find(18742);
    SControl* c18743 = controls[5] = b.Find(18743);
    SControl* c18738 = controls[6] = b.Find(18738);
    SControl* c18740 = controls[7] = b.Find(18740);
    const int gap = screen.H - top->m_sH - bottom_height;
    Place(panel, 0, 0);
    Resize(panel, screen.W, screen.H - bottom_height);
    if (c18741 != nullptr) Place(c18741, (screen.W - c18741->m_sW) / 2, top->m_sH + gap - 40);
    if (c18739 != nullptr) Place(c18739, screen.W / 4, top->m_sH + gap / 2);
    if (c18738 != nullptr && c18739 != nullptr)
        Place(c18738, c18739->m_sX - (c18738->m_sW - c18739->m_sW) / 2, c18739->m_sY - 30);
    if (c18740 != nullptr && c18741 != nullptr) Place(c18740, c18741->m_sX, c18741->m_sY - 30);
    if (c18742 != nullptr && c18739 != nullptr) Place(c18742, c18739->m_sX - 5, c18739->m_sY - 5);
    if (c18743 != nullptr && c18741 != nullptr) Place(c18743, c18741->m_sX - 2, c18741->m_sY - 5);
    Hide(panel);
}

void BattleRoomWindow(JFieldScene& w, const Binder& b, const Screen& screen) {
    SControl* room = b.Bind(w.m_pBattleRoomWnd, 17665);
    if (room == nullptr) return;
    Hide(room);
    Centre(room, screen);
    if (SControl* dialog = b.Bind(w.m_pBattleRoomDlg, 17841)) {
        b.BindIds(w.m_pBattleRoomDlgControls, {17842, 17843});
        Hide(dialog);
        RegisterSlot(w.m_pControlContainer, dialog, 22);
    }
    b.BindIds(w.m_pBattleRoomPages, {17666, 17697, 17745, 17777});
    for (SControl* page : w.m_pBattleRoomPages) Hide(page);
    w.m_nBattleRoomPage = 0;
    Show(w.m_pBattleRoomPages[0], 1);

    // The singles in the order they are bound; their index in the member array is their place here.
    SControl** controls = w.m_pBattleRoomControls;
    int count = 0;
    auto bind = [&](int id) {
        SControl* control = b.Find(id);
        if (count < static_cast<int>(std::size(w.m_pBattleRoomControls))) controls[count++] = control;
        return control;
    };
    bind(17674);
    bind(17679);
    for (int k = 0; k < 6; ++k) {
        SControl** selector = w.m_pBattleRoomSelectors[k];
        selector[0] = b.Find(16777216 + k);
        selector[1] = b.Find(16777264 + k);
        selector[2] = b.Find(16777248 + k);
        selector[3] = b.Find(16777232 + k);
        selector[4] = b.Find(17713 + k);
        Hide(selector[2]);
        SetHoverSelection(selector[1]);
    }
    bind(17700);
    bind(17759);
    bind(17820);
    if (bind(17703) != nullptr) bind(17705);
    for (int k = 0; k < 3; ++k) {
        Disable(bind(16777280 + k));
        Disable(bind(16777296 + k));
    }
    // One row per active battle record, each named by its text.
    if (auto* list = dynamic_cast<SListBox*>(w.m_pBattleRoomSelectors[0][1])) {
        int row = 0;
        for (const BattlefieldRecord& record : g_Battlefield) {
            if (record.nField36[0] == 0) continue;
            list->AddItem(
                new SListBoxItem(StrDef(958 + row), 0xFFF0F0F0, 0, 0, 126, 19, 0, 0xFF535353, 0, kAlignLeft));
            ++row;
        }
    }
    w.m_nBattleRoomSelected = 0;
    bind(17701);
    bind(17702);
    w.RefreshBattleRoomList(-1);
    for (SControl** selector : w.m_pBattleRoomSelectors) {
        Hide(selector[2]);
        auto* list = dynamic_cast<SListBox*>(selector[1]);
        if (list == nullptr) continue;
        int selected = list->m_nSelection;
        if (selected < 0 || selected >= list->m_sCount) selected = 0;
        if (SListBoxItem* item = list->GetItem(selected)) SetText(selector[0], item->GetText());
    }
    for (int id : {17708, 17738, 17740,    17741,    17743,    17744,    17747,    17748,    17751, 17752,
                   17753, 17754, 17755,    17756,    17757,    17758,    17770,    17771,    17773, 17772,
                   17776, 17819, 16777472, 16777473, 16777474, 16777475, 16777476, 16777477, 21760, 17779,
                   17780, 17793, 17794,    17797,    17800,    17801,    17802,    17803,    17804, 17786,
                   17787, 17791, 17792,    21761,    21762,    21763,    21764,    17811,    17813, 17810,
                   17812, 17815, 17814,    17816,    17817,    17818})
        bind(id);
    if (const SControl* row = b.Find(17819)) w.m_wBattleRoomRowY = row->m_sY;
    Hide(b.Find(21760));
    for (int id : {17793, 17794}) {
        if (auto* list = b.Find<SListBox>(id)) list->m_bySortMode = 1;
    }
    for (int k = 0; k < 2; ++k) {
        Hide(bind(21771 + k));
        for (int id : {21765 + k, 21767 + k, 21769 + k}) {
            SControl* part = bind(id);
            SetFrame(part, k);
            Hide(part);
        }
    }
    for (int k = 0; k < 2; ++k) {
        if (SControl* control = bind(21776 + k)) {
            Hide(control);
            control->m_bInteractive = 0;
        }
        SetFrame(bind(21778 + k), k);
        bind(21782 + k);
        bind(21784 + k);
    }
    if (SControl* bar = b.Bind(w.m_pBattleRoomBar, 17809)) {
        Place(bar, (screen.W - bar->m_sW) / 2, 0);
        Hide(bar);
    }
}

void WarWindows(JFieldScene& w, const Binder& b, const Screen& screen) {
    // Two windows that start hidden and stay unbound; the minimap of the AB layer places the first.
    SControl* minimap = w.m_pBottomBar;
    if (SControl* c19344 = b.Find(19344)) {
        Hide(c19344);
        PlaceLeftOf(c19344, minimap);
        if (minimap != nullptr) Place(c19344, c19344->m_sX, c19344->m_sY + 10);
    }
    if (SControl* c19361 = b.Find(19361)) {
        Hide(c19361);
        Centre(c19361, screen);
    }

    if (SControl* info = b.Bind(w.m_pWarInfoWnd, 22864)) {
        SControl** controls = w.m_pWarInfoControls;
        controls[0] = b.Find(22933);
        controls[1] = b.Find(22934);
        Hide(controls[1]);
        Hide(info);
        Centre(info, screen);
        controls[2] = b.Find(22914);
        if (g_nEdition == 4) {
            Resize(controls[2], 233, 54);
            Place(controls[2], 88, 94);
            SetImage(controls[0], 501);
            Resize(controls[0], 1, 54);
            Show(controls[1], 1);
        }
        for (int n = 0; n < 5; ++n) {
            SControl* label = w.m_pWarInfoRows[n][0] = b.Find(22901 + n);
            SControl* frame = w.m_pWarInfoRows[n][1] = b.Find(22896 + n);
            if (g_nEdition == 11) {
                if (n >= 1 && n <= 3) {
                    Hide(label);
                    Hide(frame);
                }
                if (n == 0) {
                    Resize(frame, 311, 65);
                    Place(label, 28, 107);
                }
                if (n == 4) {
                    Place(label, 36, 164);
                    Place(frame, 14, 155);
                    Resize(frame, 311, 37);
                }
            }
            if (n == 4) continue;
            SControl* value = w.m_pWarInfoLabels[n] = b.Find(22917 + n);
            if (g_nEdition == 11) {
                if (n == 0) {
                    Place(value, 88, 159);
                    Resize(value, 233, 30);
                    if (auto* text = dynamic_cast<SText*>(value)) text->SetColor(0xFF81DDB5);
                    SetText(value, StrDef(1940));
                } else {
                    Hide(value);
                }
            }
        }
        for (int n = 0; n < 4; ++n) {
            char text[129];
            std::snprintf(text, sizeof(text), "%.*s", 128, reinterpret_cast<const char*>(g_BKT) + 128 * n);
            SetText(w.m_pWarInfoTexts[n] = b.Find(22921 + n), text);
        }
        if (SListBox* list = b.Bind(w.m_pWarInfoList, 22944)) {
            for (int j = 0; j < 4; ++j) {
                if (g_BK[24 * j] == 0) continue;
                list->AddItem(new SListBoxLeoWarInfo(j, 0, 0, 82, 16, 0, 0xFF535353, 0, kAlignLeft));
            }
        }
    }

    if (SControl* status = b.Bind(w.m_pWarStatusWnd, 24576)) {
        Hide(status);
        if (minimap != nullptr) Place(status, minimap->m_sX - status->m_sW - 20, minimap->m_sY);
        for (int k = 0; k < 3; ++k) {
            w.m_pWarStatusControls[0][k] = b.Find(24581 + k);
            w.m_pWarStatusControls[1][k] = b.Find(24586 + k);
            SetFrame(w.m_pWarStatusControls[1][k], k);
        }
        const bool extra = EditionSwitches[9] != 0;
        for (int t = 0; t < 5; ++t) {
            SControl** row = w.m_pWarStatusRows[t];
            char name[40];
            ServerGroupName(t, name, sizeof(name));
            row[0] = b.Find(24597 + t);
            SetText(row[0], name);
            row[1] = b.Find(24608 + t);
            row[2] = b.Find(24613 + t);
            row[3] = b.Find(24618 + t);
            if (!extra) Hide(row[3]);
            if (g_nEdition == 11 && t >= 1 && t <= 3) {
                Hide(row[0]);
                Hide(row[1]);
                Hide(row[2]);
                if (extra) Hide(row[3]);
            }
            if (g_nEdition == 11 && t == 4) Place(row[0], 3, 62);
            // The gauge follows the measured name.
            auto* label = dynamic_cast<SText*>(row[0]);
            if (label == nullptr) continue;
            const int width = GetTextWidth(label->GetText(), label->m_Font.nTextStyle);
            Place(row[1], width + label->m_sX + 5, label->m_sY + 4);
            if (extra) {
                if (auto* gauge = dynamic_cast<SPanel*>(row[1])) gauge->SetImageSize(110, 6);
            }
            if (row[1] != nullptr) Place(row[2], row[1]->m_sX + row[1]->m_sW - 11, label->m_sY);
            if (extra && row[2] != nullptr) Place(row[3], row[2]->m_sX + 40, row[2]->m_sY);
        }
    }

    if (SControl* timer = b.Bind(w.m_pWarTimerPanel, 24624)) {
        SetFrame(timer, 1);
        Hide(timer);
        const int bar_height = w.m_pMenuBar != nullptr ? w.m_pMenuBar->m_sH : 0;
        Place(timer, (screen.W - timer->m_sW) / 2, screen.H - timer->m_sH - bar_height);
        b.BindIds(w.m_pWarTimerControls, {24625, 24626, 24629, 24630});
        SetFrame(w.m_pWarTimerControls[0], 1);
    }

    if (SControl* map_panel = b.Bind(w.m_pWnd19424, 19424)) {
        Hide(map_panel);
        if (const SControl* world_map = w.m_pWorldMapControls[kWorldMapArea])
            Place(map_panel, 20, world_map->m_sH - map_panel->m_sH - 20);
        b.BindIds(w.m_pWnd19424Controls, {19429, 19430, 19431, 19427, 19426, 19428, 19425});
        SetText(w.m_pWnd19424Controls[4], StrDef(1904));
        SetText(w.m_pWnd19424Controls[6], StrDef(EditionSwitches[9] ? 1961 : 871));
    }

    if (SControl* owner = b.Bind(w.m_pWnd19434, 19434)) {
        Hide(owner);
        Centre(owner, screen);
        for (int n = 0; n < 5; ++n) {
            w.m_pWnd19434Rows[n][0] = b.Find(19451 + n);
            w.m_pWnd19434Rows[n][1] = b.Find(19456 + n);
        }
        for (int k = 0; k < 3; ++k) {
            int32_t frame = 0;
            std::memcpy(&frame, reinterpret_cast<const uint8_t*>(&g_SkillData[8094 + k]) + 304,
                        sizeof(frame));
            SetFrame(w.m_pWnd19434Icons[k] = b.Find(19463 + k), frame);
        }
    }
}

void ItemServiceWindows(JFieldScene& w, const Binder& b) {
    if (SControl* window = b.Bind(w.m_pItemWnd20784, 20784)) {
        Hide(window);
        b.BindIds(w.m_pItemWnd20784Controls,
                  {20786, 20787, 20788, 20789, 20790, 20791, 20792, 20795, 20796, 20797, 20793});
        w.m_wItemWnd20784Slot = -1;
    }
    if (SControl* window = b.Bind(w.m_pItemWnd27008, 27008)) {
        Hide(window);
        b.BindIds(w.m_pItemWnd27008Controls,
                  {27009, 27010, 27011, 27012, 27013, 27014, 27015, 27016, 27020, 27021, 27022,
                   27023, 27024, 27025, 27026, 27027, 27028, 27017, 27018, 27019, 27029, 27030});
        w.m_wItemWnd27008Slot = -1;
        if (g_nEdition == 6) {
            Resize(window, 320, 481);
            Resize(b.Find(27009), 320, 18);
            Place(b.Find(27010), 34, 38);
            Place(b.Find(27018), 31, 238);
            Place(b.Find(27019), 31, 310);
            Place(b.Find(27029), 110, 443);
            Place(b.Find(27030), 290, 6);
        }
    }
    if (SControl* window = b.Bind(w.m_pItemWnd28999, 28999)) {
        Hide(window);
        b.BindIds(w.m_pItemWnd28999Controls,
                  {29005, 29006, 29007, 29009, 29010, 29011, 29012, 29015, 29016, 29021, 29022});
        for (int32_t& slot : w.m_nItemWnd28999Slots) slot = -1;
        SetText(b.Find(29016), " ");
    }
    if (SControl* window = b.Bind(w.m_pItemWnd29024, 29024)) {
        Hide(window);
        b.BindIds(w.m_pItemWnd29024Controls,
                  {29030, 29031, 29032, 29033, 29034, 29035, 29040, 29038, 29049, 29050});
        for (int32_t& slot : w.m_nItemWnd29024Slots) slot = -1;
    }
    if (SControl* window = b.Bind(w.m_pItemWnd28673, 28673)) {
        Hide(window);
        b.BindIds(w.m_pItemWnd28673Controls,
                  {28675, 28676, 28677, 28678, 28681, 28682, 28683, 28684, 28686, 28687, 28688, 28689, 28690,
                   28691, 28692, 28693, 28694, 28695, 28680});
        w.m_wItemWnd28673Slot = -1;
        w.m_wItemWnd28673Value = 0;
    }
    if (SControl* window = b.Bind(w.m_pItemWnd28835, 28835)) {
        Hide(window);
        b.BindIds(w.m_pItemWnd28835Controls,
                  {28847, 28849, 28850, 28842, 28843, 28844, 28845, 28846, 28851, 28852});
        if (const SControl* bar = w.m_pItemWnd28835Controls[0]) w.m_nItemWnd28835BarWidth = bar->m_sW;
    }
    if (SControl* window = b.Bind(w.m_pItemWnd28967, 28967)) {
        Hide(window);
        b.BindIds(w.m_pItemWnd28967Controls, {28989, 28991, 28992, 28979, 28980, 28981, 28982, 28983, 28984,
                                              28985, 28986, 28987, 28988, 28993, 28994, 28995, 28996, 28997});
        if (const SControl* bar = w.m_pItemWnd28967Controls[0]) w.m_nItemWnd28967BarWidth = bar->m_sW;
    }
}

}  // namespace

void BuildScreenPanels(JFieldScene& w, const Binder& b, const Screen& screen) {
    PranCaptionBand(w, b, screen);
    PranInteractPanels(w, b, screen);
    PranModeScreen(w, b, screen);
    b.Bind(w.m_pEditionOrnament, 18757);
    if (g_nEdition == 2) SetImage(w.m_pEditionOrnament, 503);
    if (g_nEdition == 3) SetImage(w.m_pEditionOrnament, 522);
}

void BuildBattleAndWar(JFieldScene& w, const Binder& b, const Screen& screen) {
    BattleRoomWindow(w, b, screen);
    WarWindows(w, b, screen);
    ItemServiceWindows(w, b);
    w.InitChoiceWindow();
    w.InitStatusPanel();
    w.InitProgressPanels();
    w.InitCountdownWindow();
}

void BuildLastWindows(JFieldScene& w, const Binder& b, const Screen& screen) {
    b.Bind(w.m_pWnd115, 115);
    b.BindRange(w.m_pWnd115Controls, 116);
    if (w.m_pWnd115 != nullptr) {
        Centre(w.m_pWnd115, screen);
        Hide(w.m_pWnd115);
    }
    b.Bind(w.m_pWnd24673, 24673);
    SControl** controls = w.m_pWnd24673Controls;
    controls[0] = b.Find(24676);
    if (SControl* window = w.m_pWnd24673) {
        Hide(window);
        w.m_byWnd24673State = 0;
        controls[1] = b.Find(24707);
        for (int k = 0; k < 25; ++k) controls[2 + k] = b.Find(24681 + k);
        Hide(controls[27] = b.Find(24706));
        controls[28] = b.Find(24725);
        Hide(controls[29] = b.Find(24729));
        int index = 30;
        for (int id : {24708, 24677, 24726, 24727}) controls[index++] = b.Find(id);
    }
    SControl* pin = b.Bind(w.m_pPinPadWnd, 28800);
    if (pin == nullptr) return;
    RegisterSlot(w.m_pControlContainer, pin, 34, false);
    Hide(pin);
    for (int k = 0; k < 10; ++k) {
        SetCaptionStyle(w.m_pPinDigitButtons[0][k] = b.Find(28802 + k), 2);
        SetCaptionStyle(w.m_pPinDigitButtons[1][k] = b.Find(28817 + k), 16);
    }
    SetCaptionStyle(w.m_pPinControls[0] = b.Find(28827), 16);
    w.m_pPinControls[1] = b.Find(28812);
    b.BindRange(w.m_pPinDisplays, 28828);
    for (SControl* display : w.m_pPinDisplays) Hide(display);
}

}  // namespace field_ui
