/*
 * Builds lists of interface controls in code and turns such a list into the bytes of a layout
 * file. Two large lists name controls by id, parent and kind with mostly mechanical positions; the
 * second is the first plus further windows. A third, smaller list has hand-set rectangles and
 * colours. A parent has to stand before its children, because the file writer drops an entry whose
 * parent it has not yet written. The group functions append to one shared builder, so their order
 * sets the order of the entries and the rows of stacked controls.
 */
#include "support/writers/field_interface_layouts.h"

#include <initializer_list>
#include <string>
#include <unordered_set>

namespace test_support {
namespace {

using K = FieldControlKind;

// Chainable builder over one entry list; each call appends or edits and returns the builder.
// Nothing is checked: an id used twice gives two entries, and a parent that was never added shows
// only in FieldLayoutFile, which leaves its children out.
class Manifest {
public:
    // Parent 0 marks a top-level control. These all start at 100, 100 and differ just in size and
    // kind; a top-level control that needs another place is pushed to `entries` directly.
    Manifest& Window(int32_t id, int32_t w, int32_t h, K kind = K::kPanel) {
        entries.push_back({id, 0, kind, {100, 100, w, h}});
        return *this;
    }
    Manifest& At(int32_t id, int32_t parent, K kind, LayoutRect rect) {
        entries.push_back({id, parent, kind, rect});
        return *this;
    }
    // Children stacked down the parent, 18 pixels apart.
    Manifest& Children(int32_t parent, std::initializer_list<int32_t> ids, K kind = K::kPanel, int32_t w = 60,
                       int32_t h = 16) {
        for (int32_t id : ids) Child(parent, id, kind, w, h);
        return *this;
    }
    // The last id follows from the count: first 8285 and count 7 give 8285 to 8291. A count that
    // is too high runs into the ids of the next group without any message.
    Manifest& Range(int32_t parent, int32_t first, int32_t count, K kind = K::kPanel, int32_t w = 60,
                    int32_t h = 16) {
        for (int32_t i = 0; i < count; ++i) Child(parent, first + i, kind, w, h);
        return *this;
    }
    // A list's capacity and rows per page, or a grid's columns and rows.
    Manifest& Sized(int32_t id, int32_t capacity, int32_t rows) {
        for (FieldLayoutEntry& e : entries) {
            if (e.id != id) continue;
            e.capacity = capacity;
            e.rows = rows;
        }
        return *this;
    }

    std::vector<FieldLayoutEntry> entries;

private:
    // The row comes from the length of the whole list, not from the number of children the parent
    // has. With 25 entries present the index is 5 and y = 4 + 18 * 5 = 94. The range is 4 to 346,
    // which can lie below a small parent's edge. Adding or removing one entry moves the stacked
    // children after it by a row, so a control that needs a fixed position belongs in At.
    void Child(int32_t parent, int32_t id, K kind, int32_t w, int32_t h) {
        const int32_t index = static_cast<int32_t>(entries.size()) % 20;
        entries.push_back({id, parent, kind, {4, 4 + 18 * index, w, h}});
    }
};

// Controls for 8193 and 8194 are spread over several calls, which works because both windows are
// in the list by then. BLayerWindows relies on 8193, 8498 and 8513 from here as well, so they
// cannot be dropped without losing its controls too.
void HeadUpDisplay(Manifest& m) {
    // Pushed directly, since Window would put it at 100, 100. FieldLayoutFile singles out this id
    // and passes 0 instead of 1 as the panel's last argument.
    m.entries.push_back({8192, 0, K::kPanel, {0, 0, 1024, 768}, 0x00000000});
    m.Window(8303, 20, 16, K::kText)
        .Window(8194, 420, 180)
        .Window(8193, 800, 60)
        .Window(8208, 10, 60)
        .Window(8209, 10, 60)
        .Window(8196, 420, 24)
        .At(8195, 8196, K::kEdit, {4, 4, 400, 16})
        .Window(8221, 300, 120, K::kList);
    // 8498 is the tenth entry, so its first child 8501 gets index 10 and y = 4 + 18 * 10 = 184,
    // although the window is 90 high. The stacked rows do not follow the size of the parent.
    m.Window(8498, 250, 90)
        .Children(8498, {8501, 8511, 8502, 8500, 8505, 8506, 8507, 8508})
        .Window(8513, 250, 90)
        .Children(8513, {8514, 8515, 8519, 8520, 8521, 8529, 8530, 8518, 8550, 8551})
        .Window(8517, 200, 100)
        .At(8524, 8517, K::kGrid, {4, 4, 160, 31});
    // The run covers 26690 to 26749. Sixty children in a row pass through the twenty stacking rows
    // three times, so three of them share each position.
    m.Window(8545, 300, 60)
        .Children(8545, {8547, 8546, 8549, 8548, 26689})
        .Range(8545, 26690, 60, K::kPanel, 16, 16);
    m.Children(8193, {4099, 4100, 4103, 8504, 8503}, K::kButton)
        .Children(8193, {8243, 8241, 8242}, K::kButton)
        .Window(8304, 1024, 768);
    m.Children(8221, {8223, 8332, 8333});
    m.Window(8294, 120, 140).Children(8294, {8300, 8301, 8297, 8302}).Children(8294, {8293}, K::kText);
    m.Range(8294, 8285, 7, K::kButton).Children(8194, {8319}).At(8224, 8194, K::kList, {4, 4, 400, 150});
    m.Children(8194, {8225, 8198});
    m.Children(8193, {8244, 8245, 18790, 26453}, K::kButton).Range(8193, 8317, 2, K::kButton);
    // The grids 8334, 8335, 18789 and 26452 have the same rectangle on 8193 and lie exactly on top
    // of each other, so a change of place has to be made four times to keep them together.
    m.At(8334, 8193, K::kGrid, {100, 10, 410, 41}).At(8335, 8193, K::kGrid, {100, 10, 410, 41});
    m.At(18789, 8193, K::kGrid, {100, 10, 410, 41}).At(26452, 8193, K::kGrid, {100, 10, 410, 41});
    // The ids go from 4129 to 4241 in steps of 16, which leaves 15 ids after each panel; the Range
    // calls below start at parent + 1. With y = -120 and a height of 110 these top-level panels
    // end at -10, wholly above the upper edge. x grows by 40 while they are 100 wide, so
    // neighbours overlap by 60.
    for (int32_t k = 0; k < 8; ++k)
        m.entries.push_back({4129 + 16 * k, 0, K::kPanel, {40 * k, -120, 100, 110}});
    m.Range(4129, 4130, 3, K::kButton).Range(4145, 4146, 3, K::kButton).Children(4145, {18640}, K::kButton);
    m.Range(4161, 4162, 2, K::kButton).Range(4177, 4178, 4, K::kButton).Range(4193, 4194, 2, K::kButton);
    m.Range(4209, 4210, 2, K::kButton).Range(4225, 4226, 5, K::kButton).Range(4241, 4242, 2, K::kButton);
    // Three runs of 60 belong to 8256: 18433 to 18492, 18497 to 18556 and 26625 to 26684. The last
    // ends shortly before 26689 and 26690, which are children of 8545, so there is little room to
    // lengthen it.
    m.Window(8256, 40, 300)
        .Range(8256, 18433, 60, K::kPanel, 16, 16)
        .Range(8256, 18497, 60, K::kPanel, 16, 16);
    m.Range(8256, 26625, 60, K::kPanel, 16, 16).Children(8256, {8268}, K::kButton);
    m.Window(10576, 40, 300).Range(10576, 10577, 25, K::kPanel, 16, 16);
    m.Window(11135, 200, 160).Children(11135, {11137, 11138, 11140}).Children(11135, {11143}, K::kText);
    m.Children(11135, {11144}).At(11142, 11135, K::kList, {4, 40, 100, 90}).Children(11135, {11145, 11146});
    // The run goes from 18307 to 18331; 18305 is added on its own and 18306 gets no entry.
    m.Window(18304, 40, 300).Range(18304, 18307, 25, K::kPanel, 16, 16).Children(18304, {18305});
    m.Window(11168, 40, 40).Window(18297, 40, 40);
    m.Window(11152, 200, 160).Children(11152, {11164, 11053, 11158, 11159, 11160});
}

// Each window is added ahead of the children that name it. BLayerWindows later hangs a button on
// 29585, so that window has to stay in this list.
void Dialogs(Manifest& m) {
    m.Window(8346, 260, 120).Children(8346, {8448, 8347, 8348, 8349, 8350});
    m.Window(8321, 260, 120).Children(8321, {8322, 8323, 8327, 8324, 8336});
    m.Window(8337, 260, 60).Children(8337, {8338, 8339}).Children(8337, {8316}, K::kText);
    m.Children(8337, {8343, 8341, 8344, 8342});
    // The listed ids are followed by two runs, 8708 to 8721 and 17953 to 17957. The second stops
    // right before 17958, which PranAndSocialWindows adds as a window of its own.
    m.Window(8449, 300, 400)
        .Children(8449,
                  {8453, 8455, 8457, 8459, 8461, 8463, 8465, 8467, 8541, 8469, 8543, 8497, 8584, 8471, 8473,
                   8475, 8477, 8479, 8481, 8483, 8485, 8487, 8489, 8490, 8491, 8533, 8535, 8537, 8973, 8974})
        .Range(8449, 8708, 14)
        .Range(8449, 17953, 5);
    m.Window(29585, 260, 400).Children(29585, {29593, 29594});
    // The four bag pages: grids of 5 x 4 cells on top of each other.
    for (int32_t page = 29588; page <= 29591; ++page)
        m.At(page, 29585, K::kGrid, {4, 40, 235, 188}).Sized(page, 5, 4);
    m.At(29595, 29585, K::kGrid, {4, 40, 240, 240}).At(29596, 29585, K::kGrid, {4, 40, 240, 240});
    m.Children(29585, {29597}, K::kPanel, 240, 380).Children(29585, {29599}, K::kList);
    m.Window(8961, 40, 40).Window(9473, 40, 40);
    m.Window(9217, 260, 300).Range(9217, 9220, 4, K::kButton).Children(9217, {9224, 9227});
    m.At(9225, 9217, K::kGrid, {4, 40, 240, 240});
    m.Window(10961, 200, 200)
        .Children(10961, {10962, 10972, 10965, 10966, 10967, 10968, 10969, 10970, 10971});
    m.Window(10753, 300, 360)
        .Children(10753, {10757, 10759, 10761, 10763, 10819, 10843, 10822, 10823, 10824, 10768, 10770, 10821,
                          10842, 10771});
    m.At(10777, 10753, K::kList, {4, 60, 280, 200}).Children(10753, {10807, 10765});
    m.Window(10810, 120, 200)
        .Children(10810, {10811, 10812, 10813, 10814, 10815, 10816, 10817, 10844, 10845, 24751}, K::kButton);
    m.Window(10780, 150, 360).Children(10780, {10793, 10792, 10788, 10789, 10790, 10791});
    m.Window(10801, 200, 120).Range(10801, 10802, 3);
    m.Window(10913, 150, 360).Children(10913, {10955, 10926, 10867, 10868}).Range(10913, 10921, 4);
    m.Range(10913, 10917, 4, K::kButton).Range(10913, 10929, 8);
    m.Window(10849, 200, 120).Children(10849, {10856, 10855, 10854, 10858, 10859, 10860, 10861});
    m.Window(10833, 200, 120).Children(10833, {10834, 10836, 10846});
    m.Window(10751, 40, 40).Window(10750, 40, 40);
    // Buttons 10020 to 10023 and lists 10024 to 10027 are adjoining runs of equal length, so a
    // longer first run would reuse the ids of the second.
    m.Window(10017, 300, 300).Range(10017, 10020, 4, K::kButton).Range(10017, 10024, 4, K::kList, 200, 120);
    m.Children(10017, {10029, 10031});
    m.Window(10654, 60, 200).Range(10654, 10657, 6).Range(10654, 10673, 6).Range(10654, 10689, 6);
    // With the next line, runs of 4 start at 15621, 15626 and 15631, five ids apart, so one id
    // between the runs stays without an entry.
    m.Window(15617, 200, 200).Children(15617, {15639, 15643}).Range(15617, 15621, 4).Range(15617, 15626, 4);
    m.Range(15617, 15631, 4);
    m.Window(15649, 200, 200).Window(15658, 40, 40);
    // The runs 15669 to 15673, 15674 to 15678 and 15679 to 15683 join without a gap though they
    // are not called in that order, and 15698 to 15702 ends where the listed 15703 begins. An id
    // must not be added both in the list and by a run.
    m.Window(15665, 300, 300)
        .Children(15665,
                  {15697, 15713, 15688, 15689, 15690, 15691, 15692, 15693, 15708, 15709, 15710, 15711, 15712,
                   15703, 15704, 15705, 15706, 15707, 15714, 15715, 15716, 15717, 15718, 15719, 15720})
        .Range(15665, 15674, 5)
        .Range(15665, 15669, 5)
        .Range(15665, 15698, 5)
        .Range(15665, 15679, 5);
    m.Window(15695, 120, 30).Children(15665, {15696}, K::kText);
    // Each of these runs is continued by an id in the list below: 15738 to 15747 by 15748, 15763
    // to 15769 by 15770 and 15828 to 15832 by 15833. Raising a count by one would therefore add an
    // id that is already used.
    m.Window(15728, 300, 300).Range(15728, 15738, 10).Range(15728, 15763, 7).Range(15728, 15828, 5);
    m.Range(15728, 15734, 3).Range(15728, 15731, 3, K::kButton);
    m.Children(15728, {15761, 15762, 15758, 15759, 15755, 15756, 15757, 15748, 15770, 15833, 15750, 15772,
                       15835, 15752, 15774, 15837, 15754, 15777, 15839, 15760, 15784, 15785, 15787, 15789,
                       15788, 15790, 15793, 15799, 15801, 15821, 15812, 15810, 15815, 15816});
    m.Range(15728, 15817, 4, K::kList);
    m.Window(11009, 360, 300).Children(11009, {11070, 8531,  8562,  11038, 11028, 11027, 11042,
                                               11045, 11048, 11049, 11050, 11054, 11055, 11043,
                                               11051, 11052, 11033, 11034, 11035, 11036});
    // At keeps these five buttons side by side whatever the list length: x is 10, 70, 130, 190 and
    // 250 with a width of 56, which leaves 4 between them. Their ids end at 11016, and the panels
    // from 11017 follow directly.
    for (int32_t k = 0; k < 5; ++k) m.At(11012 + k, 11009, K::kButton, {10 + 60 * k, 20, 56, 20});
    m.Range(11009, 11017, 5).Range(11009, 11065, 5, K::kList, 150, 70).Children(11009, {20514});
    m.Window(11073, 200, 100).Children(11073, {11080, 11081});
    m.Window(11121, 200, 200).Children(11121, {11117}).Range(11121, 11098, 6).Range(11121, 11104, 6);
    m.Range(11121, 11090, 4).Children(11121, {11110, 11114, 11115, 11088, 11116, 11120});
    m.Window(11123, 40, 40).Window(11124, 40, 40);
    m.Window(14593, 200, 200).Children(14593, {14596, 14594, 14595});
    m.Window(16129, 300, 300)
        .Children(16129, {16147, 16146, 16143, 16144, 16135, 16140, 16137, 16142, 16134, 16139})
        .At(16136, 16129, K::kList, {4, 60, 104, 40})
        .At(16141, 16129, K::kList, {120, 60, 104, 70});
    // Parent 0 makes 11265 to 11268 top-level, but through Range rather than Window, so they take
    // x = 4 and a stacking row instead of 100, 100.
    m.Range(0, 11265, 4, K::kPanel, 160, 120);
    // Each of the four windows gets one button and three panels, and k picks one id from each
    // group of four: window 11267 gets button 11271 and panels 16167, 16171 and 16175. The groups
    // touch, so a fifth window would need new id bases.
    for (int32_t k = 0; k < 4; ++k) {
        m.Children(11265 + k, {11269 + k}, K::kButton).Children(11265 + k, {16165 + k, 16169 + k, 16173 + k});
    }
    m.Window(11282, 200, 200).Children(11282, {11297}, K::kButton).Range(11282, 11283, 8);
    m.Window(9729, 260, 300).Children(9729, {9741, 9742, 9739, 9736}).Children(9729, {9737}, K::kText);
    m.Children(9729, {9734, 9735, 9732, 9733});
    m.Window(9809, 200, 200).Children(9809, {9815, 9812});
    m.Window(9825, 200, 200).Children(9825, {9831, 9826, 9828});
    m.Window(9841, 200, 200).Children(9841, {9847, 9842, 9844});
    m.Window(29600, 200, 200).Children(29600, {29603, 29604}).Window(13217, 40, 40);
}

void ScreenPanels(Manifest& m) {
    m.Window(20224, 1024, 210)
        .Children(20224, {20285, 20226, 20228})
        .Range(20224, 20239, 4, K::kText, 400, 16);
    // These six controls overlap through their set rectangles: 20262 and 20264 share one, and so
    // do 20288 and 20289. Adding them with Children would put them in separate rows.
    m.At(20263, 20224, K::kPanel, {0, 0, 1024, 120}).At(20262, 20224, K::kPanel, {0, 0, 1024, 80});
    m.At(20264, 20224, K::kPanel, {0, 0, 1024, 80}).At(20261, 20224, K::kPanel, {30, 12, 100, 60});
    m.At(20288, 20224, K::kPanel, {50, 20, 60, 30}).At(20289, 20224, K::kPanel, {50, 20, 60, 30});
    m.Window(25521, 40, 40).Window(25524, 40, 40);
    m.Window(20229, 400, 300).Children(20229, {20267, 20268, 20230, 20232});
    // With parent 0, the runs 20243 to 20248, 20233 to 20238 and 20249 to 20260 become top-level
    // panels. The gap from 20239 to 20242 is filled by the four texts inside 20224, so
    // neighbouring ids do not mean the same parent.
    m.Range(0, 20243, 6, K::kPanel, 100, 40).Range(0, 20233, 6).Range(0, 20249, 12);
    m.Window(20265, 200, 200).Children(20265, {20266});
    m.Window(18705, 1024, 150).Children(18705, {18706, 18707, 18708, 18709, 18722, 18710});
    m.Window(18721, 1024, 210).Window(18737, 1024, 400);
    // The buttons 18724 to 18726 have lower ids than their parent 18737; the order in the list
    // matters, not the order of the numbers.
    m.Range(18737, 18724, 3, K::kButton).Children(18737, {18739, 18741, 18742, 18743, 18738, 18740});
    m.Window(18757, 200, 40);
}

// The AB layer's windows: skill, options, help and quest windows.
void SkillAndOptionWindows(Manifest& m) {
    // Four windows follow, each with a run of buttons and an equally long run of lists: 5, 8, 4
    // and 7 of each. The two runs touch, as with buttons 9988 to 9992 and lists 9993 to 9997. In
    // 10241 and 10512 the lists have the lower ids, so the order of the calls is not the order of
    // the ids.
    m.Window(9985, 300, 400).Range(9985, 9988, 5, K::kButton).Range(9985, 9993, 5, K::kList, 200, 120);
    m.Children(9985, {9999}, K::kText);
    m.Window(10065, 300, 400).Range(10065, 10068, 8, K::kButton).Range(10065, 10076, 8, K::kList, 200, 120);
    m.Children(10065, {10085}, K::kText);
    m.Window(10241, 300, 400).Range(10241, 10248, 4, K::kButton).Range(10241, 10244, 4, K::kList, 200, 120);
    m.Window(10512, 300, 400).Range(10512, 10522, 7, K::kButton).Range(10512, 10515, 7, K::kList, 200, 120);
    // The lists end at 18213, and 18214 is added apart as a panel. The two runs of 24 cover 18217
    // to 18240 and 18256 to 18279.
    m.Window(18203, 300, 400).Range(18203, 18210, 4, K::kList, 100, 40).Range(18203, 18217, 24);
    m.Range(18203, 18256, 24).Children(18203, {18214});
    // Two runs of 42 lie back to back, 19236 to 19277 and 19278 to 19319, so the first cannot grow
    // without moving the second.
    m.Window(19200, 300, 400).Range(19200, 19210, 7).Range(19200, 19236, 42).Range(19200, 19278, 42);
    m.Children(19200, {19233});
    m.Window(11521, 400, 500).Range(11521, 11761, 4).Range(11521, 11765, 4, K::kButton);
    // Each base gives a pair of buttons, base and base + 1, 36 in all. The bases go up by 5 except
    // from 11518 to 11529, and the window's own id 11521 falls into that gap.
    for (int32_t base : {11508, 11513, 11518, 11529, 11534, 11539, 11544, 11549, 11554, 11559, 11564, 11569,
                         11574, 11579, 11584, 11589, 11594, 11599})
        m.Range(11521, base, 2, K::kButton);
    m.Children(11521, {11716, 11756, 11758, 24978, 24980}).Children(11521, {8585, 8592}, K::kButton);
    // After the first four ids, the other twelve are continued in the next two calls: text n has
    // panel n + 2 and list n + 3, as in 11647, 11649 and 11650. The three calls keep the same
    // order, so a new set needs an id in each.
    m.Children(11521,
               {11652, 11655, 11653, 11656, 11647, 11607, 11632, 11617, 11622, 11642, 11637, 11602, 11612,
                11627, 11658, 25442},
               K::kText);
    m.Children(11521, {11649, 11609, 11634, 11619, 11624, 11644, 11639, 11604, 11614, 11629, 11660, 25444});
    m.Children(11521, {11650, 11610, 11635, 11620, 11625, 11645, 11640, 11605, 11615, 11630, 11661, 25445},
               K::kList);
    m.Window(14337, 300, 200).Window(14351, 200, 150).Range(14351, 14354, 8, K::kText, 180, 14);
    m.Window(22576, 800, 500).At(22578, 22576, K::kList, {10, 30, 200, 400}).Children(22576, {22582});
    m.Range(22576, 22592, 6);
    m.Window(12289, 400, 400).Range(12289, 12294, 2, K::kPanel, 380, 300).Range(12289, 12307, 2, K::kButton);
    m.Children(12289, {12296, 12297, 12299, 12301, 12304, 12305}).Children(12289, {12306}, K::kText, 120, 16);
    m.Children(12289, {12310});
    m.Window(12401, 200, 150).Children(12401, {12405, 12406, 12408, 12410});
    m.Window(12369, 200, 150).Children(12369, {12375});
}

// Item window 13153, the item processing windows, window 26548 and the option-change panels.
void ItemServiceWindows(Manifest& m) {
    // With the grids on the next line, ids 13157 to 13168 are covered by three runs of different
    // kinds: six panels, three lists and three grids. A run without a kind makes panels, so the
    // others have to name theirs.
    m.Window(13153, 300, 400).Range(13153, 13157, 6).Range(13153, 13163, 3, K::kList, 100, 80);
    m.Range(13153, 13183, 3).Range(13153, 13166, 3, K::kGrid, 200, 47).Children(13153, {13171, 13173, 13174});
    m.Children(13153, {13181, 13187, 13192}).Range(13153, 13188, 3, K::kButton);
    m.Range(13153, 13175, 4, K::kList, 100, 80);
    m.Window(13201, 300, 300).Children(13201, {13204}).Children(13201, {13205}, K::kText);
    m.Children(13201, {13206, 13207, 13214, 13216}).Range(13201, 13208, 4, K::kList, 100, 80);
    m.Window(13057, 300, 400).Children(13057, {13058, 13060, 13061, 13062, 13064, 13066, 13073,
                                               13085, 13087, 13089, 13090, 13104, 13105, 13117,
                                               13120, 13121, 13133, 13136, 13137, 13149, 13152});
    // The runs from 13074, 13106, 13122 and 13138 lie on a step of 16; at the step between the
    // first two, 13090, the list above makes a single control. The last run has 7 ids, not 8.
    m.Range(13057, 13070, 3).Range(13057, 13074, 8).Range(13057, 13106, 8).Range(13057, 13122, 8);
    m.Range(13057, 13138, 7);
    m.Window(26548, 300, 200).Children(26548, {26549, 26551}).Children(26548, {26550}, K::kText);
    m.At(26552, 26548, K::kList, {10, 40, 190, 28}).Range(26548, 26558, 4);
    struct First {
        int32_t window, first;
    };
    // Each first window holds ids first .. first + 18; each second window first .. first + 19.
    for (First p : {First{26501, 26506}, First{26882, 26887}, First{26931, 26936}, First{29537, 29543}}) {
        m.Window(p.window, 250, 300)
            .Range(p.window, p.first, 3, K::kText)
            .Range(p.window, p.first + 5, 3, K::kText);
        m.At(p.first + 3, p.window, K::kGrid, {10, 100, 150, 47}).Children(p.window, {p.first + 9});
        m.Range(p.window, p.first + 10, 2, K::kText).Range(p.window, p.first + 13, 6);
    }
    // These windows use fewer offsets: texts at 0, 1 and 17, a list at 3, a grid at 9, and panels
    // at 10 and 12 to 15. `first` is window + 2 in all four pairs, and each window id comes after
    // the last id of the matching pair above, as 26526 does after 26524.
    for (First p : {First{26526, 26528}, First{26907, 26909}, First{26956, 26958}, First{29563, 29565}}) {
        m.Window(p.window, 250, 300).Range(p.window, p.first, 2, K::kText);
        m.At(p.first + 3, p.window, K::kList, {10, 40, 200, 60})
            .At(p.first + 9, p.window, K::kGrid, {10, 100, 150, 47});
        m.Children(p.window, {p.first + 10})
            .Range(p.window, p.first + 12, 3)
            .Children(p.window, {p.first + 15});
        m.Children(p.window, {p.first + 17}, K::kText);
    }
}

// Service window 21841, the Pran windows, request buttons, community, friend, emotion, relic and
// ranking windows.
void PranAndSocialWindows(Manifest& m) {
    m.Window(21841, 300, 200).Children(21841, {21847, 21848, 21849}).Window(21873, 200, 100);
    m.Children(21873, {21876});
    m.Window(14849, 300, 200).Children(14849, {14852, 14853}).Range(14849, 14854, 8).Range(14849, 14866, 8);
    m.Children(14849, {29639, 29640});
    m.Window(14929, 200, 200).Children(14929, {14933}).Children(14929, {14935, 14941}, K::kText);
    m.At(14939, 14929, K::kGrid, {10, 60, 150, 47});
    m.Window(15105, 300, 400).Range(15105, 15121, 15).Range(15105, 15137, 5).Children(15105, {15143, 15144});
    m.At(15145, 15105, K::kGrid, {10, 200, 280, 94}).Window(15148, 200, 100);
    m.Window(15185, 200, 300).Children(15185, {15186, 15188}, K::kList);
    m.Window(18689, 40, 40).Window(13313, 200, 100).Window(13393, 200, 200);
    // These ids come from number ranges around other windows, such as 9738 among the children of
    // 9729 and 17296 just before window 17297. Only the parent argument ties them to 13393.
    m.Children(13393, {9738, 10794, 10809, 11281, 12303, 14336, 16148, 17296}, K::kButton)
        .Children(13393, {15881});
    m.Window(11949, 100, 16, K::kText).Window(11953, 200, 200).Children(11953, {11957, 11958, 11960});
    m.Window(15873, 300, 300)
        .Window(16065, 100, 100)
        .Range(16065, 16066, 5, K::kButton)
        .Window(16055, 150, 300);
    m.Window(14081, 300, 400)
        .Children(14081, {14084, 14097, 14098, 14113, 14114, 14115, 14122, 14123})
        .Children(14081, {14102, 14145}, K::kButton);
    m.At(14129, 14081, K::kList, {10, 60, 264, 200})
        .Range(14081, 14130, 6)
        .Range(14081, 14146, 6, K::kButton);
    // Ids 14162 to 14169 are children of 14081, although 14161, added next, is a window itself.
    m.Range(14081, 14162, 8);
    m.Window(14161, 200, 100).Window(14116, 200, 100).Children(14116, {14117});
    // At takes no columns and rows, so the entry is written out with colour 0, image -1, 5 columns
    // and 3 rows; 250 by 150 then makes cells of 50 by 50. push_back returns nothing, so it has to
    // end the chain.
    m.Window(16641, 260, 160).entries.push_back({16644, 16641, K::kGrid, {5, 5, 250, 150}, 0, -1, 5, 3});
    m.Window(17958, 200, 200).Children(17958, {17961, 17962, 17965, 17966, 17968});
    m.Window(17969, 300, 400).Children(17969, {17975, 17980, 17984}, K::kList, 140, 100);
    // Fifteen ids from 18007 end at 18021, right before window 18022.
    m.Children(17969, {17973, 17978}).Range(17969, 18007, 15);
    m.Window(17990, 200, 200)
        .At(17993, 17990, K::kGrid, {10, 30, 47, 47})
        .Children(17990, {17994, 17995}, K::kText);
    m.Window(17999, 200, 200).Children(17999, {18004}, K::kList);
    m.Window(18022, 200, 200).Children(18022, {18025, 18026, 18028, 18029, 18031});
    m.Window(18065, 200, 200).Range(18065, 18070, 4).Window(18078, 200, 200).Range(18078, 18177, 5);
}

// The spell bar, the bottom bar with the entry panels, the mini-map and the quest information.
void BarsAndMiniMap(Manifest& m) {
    m.Window(8577, 300, 30).Children(8577, {8578, 8579, 8581}).Children(8577, {8580}, K::kText);
    // The ids after 11777 change kind on the way: panels 11778 to 11782, texts 11786 and 11787,
    // panels 11788 to 11791. SampleHudManifest uses 11777, 11786 and 11787 again with set places.
    m.Window(11777, 200, 180)
        .Range(11777, 11778, 5)
        .Range(11777, 11788, 4)
        .Children(11777, {11786, 11787}, K::kText);
    m.Range(11777, 11841, 8);
    m.Window(29055, 100, 30);
    m.Window(26432, 300, 200).Children(26432, {26433, 26436, 26437, 26442, 26443, 26451});
    m.Window(26438, 300, 200).Children(26438, {26440, 26441}).Children(26438, {26444}, K::kText);
    m.Window(26445, 300, 200).Children(26445, {26446, 26447, 26448});
    m.Window(11793, 400, 400).Range(11793, 11794, 13);
    m.At(19650, 11793, K::kList, {10, 40, 150, 160}).Children(11793, {19648, 19649, 19651, 19652});
    m.Children(11793, {19653}, K::kEdit)
        .Children(11793, {19654})
        .Children(11793, {19655}, K::kList, 270, 112);
    m.Children(11793, {19656}).Range(11793, 20193, 5);
    // 11813 is a memo list, which FieldLayoutFile writes as a list box whose last argument is 1
    // instead of 0.
    m.Window(11825, 200, 100).Window(11809, 200, 200).Children(11809, {11813}, K::kMemoList, 180, 100);
    m.Range(11809, 11816, 8);
    // The fifty panels 19923 to 19972 are 18 high, the same as the stacking step, so neighbours
    // touch without overlap. After 20 of them the row repeats, and the next one lands on the
    // first.
    m.Window(19921, 300, 300).Children(19921, {19922}).Range(19921, 19923, 50, K::kPanel, 18, 18);
    m.Range(19921, 20128, 10, K::kPanel, 18, 18).Window(25504, 40, 40);
}

// The random board, the world map and schedule, pop-up menu 12545, the server list, the cinematic
// frames and the travel windows.
void BoardMapAndTravelWindows(Manifest& m) {
    m.Window(19713, 400, 400).At(19712, 19713, K::kList, {10, 10, 190, 28}).Children(19713, {19714});
    // The two button runs meet at 19725 and the panels go on at 19728, so ids 19720 to 19730 are
    // filled without a gap.
    m.Range(19713, 19720, 5, K::kButton).Range(19713, 19725, 3, K::kButton).Range(19713, 19728, 3);
    m.Range(19713, 19732, 4).Range(19713, 19741, 4).Range(19713, 19746, 2).Range(19713, 19748, 4);
    m.Children(19713, {19753}, K::kText);
    // Panel 11924 is 1024 by 815 at 4, 20 in a window of 1032 by 879: that leaves 4 at the left
    // and right, 20 at the top and 44 at the bottom. A new panel size needs a new window size to
    // keep these margins.
    m.Window(11921, 1032, 879)
        .Children(11921, {11922, 11923})
        .At(11924, 11921, K::kPanel, {4, 20, 1024, 815});
    m.Children(11921, {11925, 11927, 11929}).Children(11921, {11930}, K::kList, 130, 80);
    m.Children(11921, {11932, 11934}).Children(11921, {11935}, K::kList, 130, 80).Range(11921, 11937, 5);
    m.Range(11921, 12001, 5).Children(11921, {11986, 11988, 11990, 11992, 11994, 11995, 11996});
    // 11997 is a window of its own even though ids on both sides, up to 11996 and from 12001,
    // belong to 11921. Its children are 11998 and 12000.
    m.Window(11997, 200, 100).Children(11997, {11998, 12000});
    // Together with the next line these runs fill 26577 to 26609 without a gap: 5 panels, 5 texts,
    // 15 panels and 8 panels, 33 ids in all.
    m.Window(26576, 300, 200).Range(26576, 26577, 5).Range(26576, 26582, 5, K::kText).Range(26576, 26587, 15);
    m.Range(26576, 26602, 8);
    m.Window(12545, 120, 300).Range(12545, 12546, 9, K::kButton).Children(12545, {12560}, K::kText);
    m.Children(12545, {12561, 12562, 24750, 25089, 25104}, K::kButton);
    m.Window(12801, 300, 300);
    m.Window(12033, 1024, 210).Range(12033, 12034, 4, K::kText).Children(12033, {12038, 12046, 12047});
    m.Range(12033, 12049, 6, K::kText).Children(12033, {12055, 12056}, K::kText).Window(12057, 1024, 50);
    // The parent changes in the middle of the numbers: 12058 and 12059 go to 12057, while 12060 to
    // 12062 on the next line return to 12033.
    m.Range(12057, 12058, 2);
    m.Range(12033, 12060, 3)
        .At(12063, 12033, K::kPanel, {0, 0, 1024, 80})
        .At(12064, 12033, K::kPanel, {0, 0, 1024, 80});
    m.At(12065, 12033, K::kPanel, {30, 12, 100, 60}).At(12066, 12033, K::kPanel, {50, 20, 60, 30});
    m.At(12067, 12033, K::kPanel, {50, 20, 60, 30});
    m.Window(15380, 200, 100).Children(15380, {15382});
    m.Window(17825, 300, 200).Children(17825, {17826, 17833}).Range(17825, 17829, 4);
    m.Window(15361, 400, 400)
        .Children(15361, {15362, 15364, 15365, 15367, 15368, 15369, 15375, 15377, 15379});
    m.Range(15361, 15383, 4, K::kButton).Range(15361, 15370, 4);
    m.Window(16385, 200, 200).Children(16385, {16386, 16389});
    m.Window(16897, 300, 400)
        .Children(16897, {16900, 16901})
        .Range(16897, 28945, 20)
        .Range(16897, 28965, 2, K::kText);
    m.Window(25857, 200, 100).Children(25857, {25859}).Window(29632, 200, 100).Children(29632, {29634});
}

// The auction, the personal shop with its windows, the mailbox, window 18800 and the cash shop.
void TradeWindows(Manifest& m) {
    m.Window(17153, 500, 500).Range(17153, 17156, 3, K::kButton).Range(17153, 17159, 3);
    m.Children(17153, {17189, 17194, 17199, 17209, 17210, 17221, 17247, 17256}, K::kList, 100, 80);
    m.Children(17153, {17163, 17188, 17191, 17193, 17196, 17198, 17203, 17207, 17208, 17217,
                       17222, 17239, 17246, 17250, 17252, 17257, 17266, 17268, 17271, 17273});
    m.Children(17153, {17186, 17204, 17245}, K::kText).Children(17153, {17243}, K::kEdit);
    m.Window(18945, 500, 500).Range(18945, 18948, 2, K::kButton).Range(18945, 18951, 2);
    // A list of 20 entries with 5 rows per page has 4 pages, and so has 19017 below with 40 and
    // 10. FieldLayoutFile gives 16 entries and 5 rows to a list whose values are not positive.
    m.Children(18945, {18981}, K::kList, 100, 80).Sized(18981, 20, 5);
    m.Children(18945, {18986, 18991, 19001, 19002, 19007, 19012}, K::kList, 100, 80);
    m.Children(18945, {18980, 18985, 18990, 18999, 19000, 19006, 19011, 19015, 19016});
    m.Children(18945, {18978, 18983, 18988, 18995, 18996, 19004, 19009}, K::kText);
    m.Children(18945, {19017}, K::kList, 300, 200)
        .Sized(19017, 40, 10)
        .Children(18945, {19048}, K::kList, 300, 200);
    m.Children(18945, {19031, 19037, 19042, 19044, 18955, 19018, 19049}).Children(18945, {19035}, K::kEdit);
    m.Window(19038, 120, 100).Children(19038, {19039}, K::kList, 110, 80);
    m.Window(19073, 300, 200).Children(19073, {19075}, K::kEdit).Children(19073, {19076});
    // Sixteen entries at 10 rows per page need a second page for the last 6. List 20486 in window
    // 17409 has the same size and values.
    m.Children(19073, {19077}, K::kList, 270, 160).Sized(19077, 16, 10);
    m.Window(17297, 400, 400).Range(17297, 17299, 2, K::kButton).Children(17297, {17303}, K::kList, 300, 200);
    m.Children(17297, {17301, 17308, 17310, 17311, 17313, 17321, 17327, 17328, 17345, 17350, 17352, 17354,
                       17355, 17356, 17358, 17359, 17360, 17362, 17363});
    m.Children(17297, {17317, 17319, 17325}, K::kEdit).Children(17297, {17320}, K::kMemoList, 200, 60);
    m.Window(18800, 200, 100).Children(18800, {18802, 18803});
    // The ids 20480 to 20496 all belong to 17409 but are spread over five calls by kind: buttons
    // 20480 to 20483 and 20488 to 20494, edit 20484, list 20486, and panels 20485, 20487, 20495
    // and 20496.
    m.Window(17409, 700, 450).Range(17409, 20488, 7, K::kButton).Range(17409, 20480, 4, K::kButton);
    m.Children(17409, {17418, 17426, 17431, 17442, 17446, 20485, 20487, 20495, 20496, 17448});
    m.Children(17409, {17425}, K::kText).Children(17409, {17427, 17428}, K::kList, 230, 300);
    m.Children(17409, {17429, 17430}, K::kButton).Children(17409, {20484}, K::kEdit);
    m.Children(17409, {20486}, K::kList, 270, 160).Sized(20486, 16, 10);
    m.Window(17477, 300, 40).Range(17477, 17478, 4, K::kButton);
}

// The remaining windows of the AB layer and the two windows set up by routines of their own.
void RemainingWindows(Manifest& m) {
    // A chain has no current window: each call names its parent, so 17492 goes to 17489 and 17447
    // to 17473, wherever the calls stand after their window.
    m.Window(17489, 300, 300)
        .Children(17489, {17492})
        .Window(17473, 575, 685)
        .Children(17473, {17447, 17474, 17475});
    m.Window(13233, 300, 300).Children(13233, {13234}).Range(13233, 13236, 7);
    m.Window(26113, 300, 300).Children(26113, {26114, 26116, 26117, 26118, 26121, 26128, 26130});
    m.At(26120, 26113, K::kGrid, {10, 100, 150, 47}).Children(26113, {26129}, K::kList);
    // 17921 and 28855 on the next line are built alike: panels at window + 3 and window + 11, and
    // a list of 200 by 225 at window + 6. SampleHudManifest makes 28866, the + 11 control, a list
    // instead.
    m.Window(17921, 300, 300).Children(17921, {17924, 17932}).Children(17921, {17927}, K::kList, 200, 225);
    m.Window(28855, 300, 300).Children(28855, {28858, 28866}).Children(28855, {28861}, K::kList, 200, 225);
    m.Window(17936, 300, 300).Children(17936, {17939, 17950, 17951, 17952}).Range(17936, 17943, 4, K::kEdit);
    m.Children(17936, {17942}, K::kList, 200, 100);
    m.Window(18401, 200, 100).Children(18401, {18405, 18407, 18408});
    m.Window(18048, 400, 400).Range(18048, 18054, 5).Children(18048, {18060}, K::kList);
    m.Window(18192, 200, 100).Children(18192, {18196});
    m.Window(18350, 200, 100).Children(18350, {18353, 18365, 18367, 18369});
    m.Window(18620, 300, 300)
        .Range(18620, 18624, 3)
        .Range(18620, 18628, 4, K::kButton)
        .Range(18620, 18632, 4);
    m.Children(18620, {18637, 18638}, K::kList);
    m.Window(18618, 300, 60).At(18619, 18618, K::kGrid, {4, 4, 290, 47});
    // The run 24946 to 24948 ends right before window 24949, whose own runs 24950 to 24952 and
    // 24954 to 24956 leave 24953 out.
    m.Window(18645, 200, 100).Range(18645, 18647, 3).Window(24945, 200, 100).Range(24945, 24946, 3);
    m.Window(24949, 300, 100).Range(24949, 24950, 3).Range(24949, 24954, 3);
    m.Window(26369, 300, 100).Range(26369, 26370, 3);
    m.Window(18752, 40, 40).Window(18753, 40, 40).Window(18754, 40, 40);
    m.Window(10641, 200, 100).Children(10641, {10642}, K::kEdit);
    m.Window(18823, 200, 100).Children(18823, {18826, 18827}).Window(8240, 200, 40).Window(18833, 200, 100);
    m.Window(8199, 1024, 768).Children(8199, {8200}).Children(8199, {8201}, K::kList, 600, 80);
    m.Children(8199, {8202}, K::kText, 400, 16);
    m.Window(22433, 300, 300)
        .Range(22433, 22436, 8)
        .Children(22433, {22449}, K::kList)
        .Children(22433, {22455});
    m.Window(29626, 200, 100).Children(29626, {29627});
    m.Window(22048, 300, 60).Children(22048, {22049, 22050});
    // Grid 26421 stands between the run 26418 to 26420 and the run 26422 to 26430 on the next
    // line, so the 13 ids after the window are all used.
    m.Window(26417, 300, 300).Range(26417, 26418, 3).At(26421, 26417, K::kGrid, {10, 100, 150, 47});
    m.Range(26417, 26422, 9);
    m.Window(25088, 40, 40).Window(25554, 40, 40).Window(28704, 200, 100).Window(29621, 200, 100);
}

// Each of these functions adds its own windows before the children it hangs on them, so none needs
// an earlier one. A new order would still change the stacking rows, since Child counts the whole
// list.
void ABLayerWindows(Manifest& m) {
    SkillAndOptionWindows(m);
    ItemServiceWindows(m);
    PranAndSocialWindows(m);
    BarsAndMiniMap(m);
    BoardMapAndTravelWindows(m);
    TradeWindows(m);
    RemainingWindows(m);
}

void BattleAndWar(Manifest& m) {
    m.Window(17665, 600, 450).Window(17841, 200, 100).Children(17841, {17842, 17843});
    m.Children(17665, {17666, 17697, 17745, 17777, 17674, 17679});
    // The decimal ids are 0x1000000 + k and blocks of 16 above it: 16777232 is 0x1000010, 16777248
    // is 0x1000020 and 16777264 is 0x1000030. BattleRoomSample writes the same ids in hexadecimal.
    // Here they are all direct children of 17665, while there each list hangs on a panel inside a
    // tab.
    for (int32_t k = 0; k < 6; ++k) {
        m.Children(17665, {16777216 + k}, K::kText)
            .At(16777264 + k, 17665, K::kList, {10, 40, 126, 80})
            .Children(17665, {16777248 + k})
            .Children(17665, {16777232 + k}, K::kButton)
            .Children(17665, {17713 + k});
    }
    m.Children(17665, {17700, 17759, 17820, 17703, 17705});
    m.Range(17665, 16777280, 3, K::kButton)
        .Range(17665, 16777296, 3, K::kButton)
        .Children(17665, {17701, 17702});
    // 16777472 to 16777477 are 0x1000100 to 0x1000105, which BattleRoomSample adds as texts; here
    // the default kind makes them panels.
    m.Children(17665,
               {17708,    17738,    17740,    17741,    17743,    17744,    17747, 17748, 17751, 17752, 17753,
                17754,    17755,    17756,    17757,    17758,    17770,    17771, 17773, 17772, 17776, 17819,
                16777472, 16777473, 16777474, 16777475, 16777476, 16777477, 21760, 17779, 17780, 17797, 17800,
                17801,    17802,    17803,    17804,    17786,    17787,    17791, 17792, 21761, 21762, 21763,
                21764,    17811,    17813,    17810,    17812,    17815,    17814, 17816, 17817, 17818});
    m.Children(17665, {17793, 17794}, K::kList)
        .Range(17665, 21765, 8)
        .Range(17665, 21776, 4)
        .Range(17665, 21782, 4);
    m.Window(17809, 300, 30);
    m.Window(19344, 150, 60).Window(19361, 200, 100);
    m.Window(22864, 340, 260)
        .Children(22864, {22933, 22934, 22914})
        .Range(22864, 22896, 5)
        .Range(22864, 22901, 5);
    m.Range(22864, 22917, 4, K::kText)
        .Range(22864, 22921, 4, K::kText)
        .At(22944, 22864, K::kList, {4, 180, 330, 70});
    m.Window(24576, 250, 120).Range(24576, 24581, 3).Range(24576, 24586, 3);
    // Five sets share the offset t: the text at 24597 + t sits 20 lower each time, from y = 10 to
    // 90, while the panels 24608 to 24612 all lie at 0, 0. The bases 24608, 24613 and 24618 are 5
    // apart, so the loop cannot run further without repeating ids.
    for (int32_t t = 0; t < 5; ++t) {
        m.At(24597 + t, 24576, K::kText, {4, 10 + 20 * t, 60, 16})
            .At(24608 + t, 24576, K::kPanel, {0, 0, 100, 6})
            .Children(24576, {24613 + t, 24618 + t});
    }
    m.Window(24624, 300, 40).Children(24624, {24625, 24626, 24629, 24630});
    m.Window(19424, 200, 150)
        .Children(19424, {19429, 19430, 19431, 19427})
        .Children(19424, {19426}, K::kText);
    m.Children(19424, {19428}).Children(19424, {19425}, K::kText);
    m.Window(19434, 200, 200).Range(19434, 19451, 5).Range(19434, 19456, 5).Range(19434, 19463, 3);
    m.Window(20784, 200, 200)
        .Children(20784, {20786, 20787, 20788, 20789, 20790, 20791, 20792, 20795, 20796, 20797, 20793});
    m.Window(27008, 300, 400).Range(27008, 27009, 22);
    m.Window(28999, 200, 200)
        .Children(28999, {29005, 29006, 29007, 29009, 29010, 29011, 29012, 29015, 29021, 29022});
    m.Children(28999, {29016}, K::kText);
    m.Window(29024, 200, 200)
        .Children(29024, {29030, 29031, 29032, 29033, 29034, 29035, 29040, 29038, 29049, 29050});
    m.Window(28673, 200, 200).Range(28673, 28675, 4).Range(28673, 28681, 4).Range(28673, 28686, 10);
    m.Children(28673, {28680});
    m.Window(28835, 200, 200).Children(28835, {28847}, K::kPanel, 150, 10);
    m.Children(28835, {28849, 28850, 28842, 28843, 28844, 28845, 28846, 28851, 28852});
    m.Window(28967, 200, 200).Children(28967, {28989}, K::kPanel, 170, 10).Children(28967, {28991, 28992});
    m.Range(28967, 28979, 10).Range(28967, 28993, 5);
    m.Window(28870, 200, 100).Range(28870, 28871, 3).Window(28893, 200, 100);
    // Sixteen ids from 28916 end at 28931, right before window 28932 below.
    m.Window(28915, 300, 80).Range(28915, 28916, 16);
    m.Window(28913, 200, 100).Window(28895, 200, 100).Children(28895, {28897, 28898, 28900, 28901, 28902});
    m.Window(28932, 200, 100).Children(28932, {28936, 28937, 28934});
    m.Window(115, 200, 100).Range(115, 116, 5);
    m.Window(24673, 300, 300).Children(24673, {24676, 24707}).Range(24673, 24681, 25);
    m.Children(24673, {24706, 24725, 24729, 24708, 24677, 24726, 24727});
    // Buttons 28802 to 28811 are continued by 28812, and texts 28817 to 28826 by 28827 and then
    // 28828 to 28831, so an unbroken row of ids is split over several calls.
    m.Window(28800, 200, 260).Range(28800, 28802, 10, K::kButton).Range(28800, 28817, 10, K::kText);
    m.Children(28800, {28827}, K::kText)
        .Children(28800, {28812}, K::kButton)
        .Range(28800, 28828, 4, K::kText);
}

// The B layer's windows and the controls of the head-up display's B form.
void BLayerWindows(Manifest& m) {
    m.Window(19472, 200, 60).Children(19472, {19475}, K::kText);
    // Grid 19492 takes the default 60 by 16 and a stacking row from Children, while 19508 has a
    // set rectangle and gets 6 columns and 2 rows from Sized on the next line.
    m.Window(19488, 300, 300).Children(19488, {19492}, K::kGrid).At(19508, 19488, K::kGrid, {4, 60, 200, 70});
    m.Sized(19508, 6, 2).Children(19488, {19504}, K::kList).Children(19488, {19502}, K::kText);
    m.Window(20768, 400, 60).Children(20768, {20769}).Children(20768, {20771}, K::kText);
    m.Children(20768, {20772, 20773, 20770, 20774}).Children(20768, {20775, 20776}, K::kText);
    m.Children(20768, {20777});
    m.Window(20801, 200, 60).Children(20801, {20802, 20807});
    m.Window(20803, 260, 60).Children(20803, {20804, 20805}).Children(20803, {20806}, K::kText);
    // Seven lists, 20739 to 20745, and seven buttons, 20750 to 20756, leave 4 ids between the
    // runs.
    m.Window(20737, 266, 300).Range(20737, 20739, 7, K::kList).Range(20737, 20750, 7, K::kButton);
    m.Children(20737, {20760});
    m.Window(20992, 300, 300).Children(20992, {20996, 20993}).At(20995, 20992, K::kList, {4, 40, 267, 200});
    m.Sized(20995, 4, 4);
    m.Window(22016, 360, 60).Children(22016, {22017, 22020, 22018}).Children(22016, {22019}, K::kText);
    m.Children(22016, {22021});
    m.Window(22272, 500, 400).Children(22272, {22417, 22418, 22416}, K::kText);
    // With the next line, four kinds of three controls each start 16 ids apart: texts at 22304,
    // buttons at 22320, panels at 22336 and lists at 22352.
    m.Range(22272, 22352, 3, K::kList).Range(22272, 22304, 3, K::kText).Range(22272, 22336, 3);
    m.Range(22272, 22320, 3, K::kButton)
        .Range(22272, 22400, 4, K::kButton)
        .Children(22272, {22288}, K::kText);
    m.Range(22272, 22278, 4, K::kButton).Children(22272, {22273}).Range(22272, 22289, 9, K::kText);
    m.Children(22272, {22276, 22277}, K::kButton).Children(22272, {22784, 22787});
    m.Children(22272, {22795}, K::kList).Children(22272, {22791, 22792, 22797}, K::kButton);
    m.Children(22272, {22423}, K::kList);
    m.Window(22465, 200, 200).Children(22465, {22468, 22469}, K::kButton);
    // Window takes a kind, so 24640 becomes a top-level button without a panel around it.
    m.Window(24640, 60, 30, K::kButton).Window(24645, 200, 30).Window(24646, 60, 20);
    m.Window(24656, 200, 100).Range(24656, 24657, 3, K::kButton);
    m.Window(24665, 300, 400).Children(24665, {24669}).Children(24665, {24666, 24667}, K::kButton);
    m.Children(24665, {24668}, K::kList);
    m.Window(81, 200, 240).Children(81, {88, 89, 83}, K::kButton).Children(81, {87}, K::kText);
    m.Range(81, 96, 10, K::kButton, 30, 16);
    m.Window(24832, 300, 300).Children(24832, {24836, 24838, 24893, 24906});
    m.Window(29608, 200, 300).Range(29608, 29611, 4, K::kButton).Children(29608, {29616});
    m.At(29615, 29608, K::kGrid, {4, 100, 160, 40}).Children(29608, {29617});
    m.Window(24737, 300, 100).Children(24737, {24738, 24739, 24740, 24741, 24742}, K::kText);
    m.Window(24752, 300, 300).Children(24752, {24769, 24770, 24755, 24782});
    m.Window(22961, 300, 300).Children(22961, {22990, 22991, 22977, 22989});
    m.Window(25344, 200, 120).Range(25344, 25345, 6);
    m.Window(8523, 200, 60).Children(8523, {8528});
    m.Window(25360, 200, 60).At(25364, 25360, K::kGrid, {4, 4, 150, 31});
    m.Window(8499, 208, 75);
    // From here some controls go to windows that this function does not add: 8498, 8513 and 8193
    // come from HeadUpDisplay and 29585 from Dialogs. Run on an empty builder, these entries would
    // have no parent and FieldLayoutFile would drop them.
    m.Children(8498, {25376, 25377, 25378, 25379, 25382}, K::kButton);
    m.Children(8513, {25366, 25367, 25368, 25369, 25370, 25372, 25373, 25371});
    m.Children(8193, {4097, 4098, 4101, 4102, 4104}, K::kButton).Children(8193, {25397});
    m.Window(25409, 80, 60).Range(25409, 25414, 3, K::kButton).Children(29585, {29607}, K::kButton);
    m.Window(25440, 60, 20);
    m.Window(25472, 160, 40).Children(25472, {25477}).Children(25472, {25475}, K::kButton);
    m.Children(25472, {25474});
}

}  // namespace

// The list is built anew for each call, so a caller can edit its copy, for example through
// FindFieldEntry, without touching another one.
std::vector<FieldLayoutEntry> FieldInterfaceManifest() {
    Manifest m;
    HeadUpDisplay(m);
    Dialogs(m);
    ScreenPanels(m);
    ABLayerWindows(m);
    BattleAndWar(m);
    return m.entries;
}

// The first list has to be in place before BLayerWindows runs: it supplies the parents 8193, 8498,
// 8513 and 29585, and its length sets the stacking row of the first child added.
std::vector<FieldLayoutEntry> FieldInterfaceBManifest() {
    Manifest m;
    m.entries = FieldInterfaceManifest();
    BLayerWindows(m);
    return m.entries;
}

// Returns the first entry with the id, or null when there is none. The pointer leads into the
// vector itself, so writing through it changes the manifest, and adding or removing entries can
// leave it invalid.
FieldLayoutEntry* FindFieldEntry(std::vector<FieldLayoutEntry>& manifest, int32_t id) {
    for (FieldLayoutEntry& entry : manifest) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

std::vector<uint8_t> FieldLayoutFile(const std::vector<FieldLayoutEntry>& entries) {
    LayoutWriter writer;
    // Holds 0 from the start so that top-level entries count as having a written parent.
    std::unordered_set<int32_t> written = {0};
    for (const FieldLayoutEntry& e : entries) {
        // A skipped id is not recorded, so its own children are skipped too: in a list without
        // 17665, BattleRoomSample's tab 17666 goes, and then the list 17674 under it. There is
        // just one pass, so a parent that comes later in the list does not help.
        if (written.count(e.parent) == 0) continue;
        written.insert(e.id);
        switch (e.kind) {
            case K::kPanel:
                writer.Panel(e.id, e.parent, e.image, e.rect, e.colour, 6, e.id == 8192 ? 0 : 1);
                break;
            case K::kWindow:
                writer.Panel(e.id, e.parent, e.image, e.rect, e.colour, 6, 1, 1);
                break;
            case K::kButton:
                // The caption is the id in digits, so button 8268 reads "8268".
                writer.Button(e.id, e.parent, e.image, e.rect, e.colour, std::to_string(e.id));
                break;
            case K::kText:
                // Colour and image are not passed on for texts, nor for the grids and edits below;
                // setting them on such an entry has no effect on the file.
                writer.Text(e.id, e.parent, e.rect, "");
                break;
            case K::kList:
            case K::kMemoList:
                // A capacity of 0 or less becomes 16 and a row count of 0 or less becomes 5. The
                // entry's image is not used, as -1 goes in its place, and a memo list differs from
                // a plain one only in the last argument.
                writer.ListBox(e.id, e.parent, -1, e.capacity > 0 ? e.capacity : 16, e.rows > 0 ? e.rows : 5,
                               e.rect, e.colour, 6, 1, 0, e.kind == K::kMemoList ? 1 : 0);
                break;
            case K::kGrid:
                // For a grid the same two fields mean columns and rows, with 10 and 1 as the
                // fallback.
                writer.GridBox(e.id, e.parent, e.capacity > 0 ? e.capacity : 10, e.rows > 0 ? e.rows : 1,
                               e.rect);
                break;
            case K::kEdit:
                writer.Edit(e.id, e.parent, e.rect, 100);
                break;
        }
    }
    return writer.Bytes();
}

namespace {

// The battle-room window: its four tab panels over the whole window, the lobby's room list and
// page buttons, the form's name, six selectors (text, button, drop panel holding the list, label),
// option boxes, password and map, and the room view's title, team counts, the eight member lists,
// the chat and the room buttons; the host's member menu 17841.
void BattleRoomSample(std::vector<FieldLayoutEntry>& hud, int32_t nImage) {
    // Without K:: these names are colours, while K::kWindow, K::kButton and K::kList are control
    // kinds. Some entries below use both, as in K::kList for the kind and kList for the colour.
    constexpr uint32_t kWindow = 0xC0202830, kButton = 0xFF606060, kClear = 0x00000000, kList = 0x80101010;
    // Buttons made here share one colour and image, so just id, parent and place vary. The parent
    // has to be in `hud` before the call.
    auto button = [&](int32_t id, int32_t parent, LayoutRect rect) {
        hud.push_back({id, parent, K::kButton, rect, kButton, nImage});
    };
    hud.push_back({17665, 0, K::kPanel, {200, 100, 600, 420}, kWindow, nImage});
    // All four tabs lie at 0, 0 with the window's full 600 by 420 and a clear colour, so they
    // cover each other. Controls hang on their tab rather than on 17665, and 17777 gets none here.
    // The loop comes first because FieldLayoutFile needs the tabs ahead of their controls.
    for (int32_t tab : {17666, 17697, 17745, 17777})
        hud.push_back({tab, 17665, K::kPanel, {0, 0, 600, 420}, kClear});
    hud.push_back({17674, 17666, K::kList, {10, 10, 580, 360}, kList, -1, 10, 10});
    hud.push_back({17679, 17666, K::kText, {10, 380, 40, 16}});
    button(17675, 17666, {60, 380, 60, 20});
    button(17676, 17666, {130, 380, 60, 20});
    button(17677, 17666, {200, 380, 30, 20});
    button(17678, 17666, {240, 380, 30, 20});
    button(17690, 17666, {290, 380, 80, 20});

    hud.push_back({17708, 17697, K::kEdit, {10, 10, 200, 16}});
    // Row k starts at y = 40 + 30 * k, from 40 to 190. The drop panel begins 18 lower and is 80
    // high, so that of row 0 spans 58 to 138 and lies over the rows at 70, 100 and 130. The
    // hexadecimal id groups have bases 16 apart, enough for the six values of k.
    for (int32_t k = 0; k < 6; ++k) {
        const int32_t y = 40 + 30 * k;
        hud.push_back({0x1000000 + k, 17697, K::kText, {10, y, 126, 16}});
        button(0x1000010 + k, 17697, {140, y, 16, 16});
        hud.push_back({0x1000020 + k, 17697, K::kPanel, {10, y + 18, 126, 80}, kWindow, nImage});
        // The list hangs on the drop panel just pushed, not on the tab, and fills it from 0, 0.
        // Its 8 entries at 4 rows per page make two pages.
        hud.push_back({0x1000030 + k, 0x1000020 + k, K::kList, {0, 0, 126, 80}, kList, -1, 8, 4});
        hud.push_back({17713 + k, 17697, K::kText, {160, y, 60, 16}});
    }
    // Rows at y = 40, 60 and 80, each with a 16 by 16 button at x = 240 and its text at 260, clear
    // of the button.
    for (int32_t k = 0; k < 3; ++k) {
        button(0x1000040 + k, 17697, {240, 40 + 20 * k, 16, 16});
        hud.push_back({0x1000050 + k, 17697, K::kText, {260, 40 + 20 * k, 100, 16}});
    }
    button(17703, 17697, {240, 110, 16, 16});
    hud.push_back({17705, 17697, K::kEdit, {260, 110, 60, 16}});
    hud.push_back({17700, 17697, K::kPanel, {400, 10, 180, 120}, kButton, nImage});
    hud.push_back({17701, 17697, K::kText, {400, 135, 180, 16}});
    hud.push_back({17702, 17697, K::kList, {400, 155, 180, 150}, kList, -1, 9, 9});
    hud.push_back({17738, 17697, K::kList, {240, 140, 150, 100}, kList});
    // 17740 and 17743 share one place, and so do 17741 and 17744, so the two pairs cannot both be
    // seen at once.
    button(17740, 17697, {10, 380, 80, 20});
    button(17741, 17697, {100, 380, 80, 20});
    button(17743, 17697, {10, 380, 80, 20});
    button(17744, 17697, {100, 380, 80, 20});

    hud.push_back({17820, 17745, K::kText, {10, 10, 300, 16}});
    hud.push_back({17747, 17745, K::kText, {10, 30, 200, 16}});
    hud.push_back({17748, 17745, K::kText, {300, 30, 200, 16}});
    // The lists are 72 apart and 70 wide, so the eighth starts at 514 and ends at 584, still
    // inside the 600 wide tab.
    for (int32_t i = 0; i < 8; ++i)
        hud.push_back({17751 + i, 17745, K::kList, {10 + 72 * i, 50, 70, 140}, kList, -1, 6, 6});
    hud.push_back({17759, 17745, K::kPanel, {400, 200, 180, 100}, kButton, nImage});
    // The six texts are 12 apart from y = 305, so the last ends at 377, just above the buttons at
    // 380.
    for (int32_t k = 0; k < 6; ++k)
        hud.push_back({0x1000100 + k, 17745, K::kText, {400, 305 + 12 * k, 180, 12}});
    hud.push_back({17770, 17745, K::kList, {10, 200, 380, 140}, kList});
    hud.push_back({17771, 17745, K::kEdit, {10, 345, 380, 16}});
    button(17772, 17745, {10, 380, 60, 20});
    button(17773, 17745, {80, 380, 60, 20});
    button(17774, 17745, {150, 380, 60, 20});
    button(17776, 17745, {220, 380, 60, 20});
    hud.push_back({17819, 17745, K::kPanel, {290, 380, 20, 20}, kButton, nImage});
    button(21760, 17745, {320, 380, 60, 20});
    // 17841 has parent 0, so it is not tied to 17665 or its tabs. Its two buttons are 18 high at y
    // = 4 and 26, and the second ends at 44 in a height of 50.
    hud.push_back({17841, 0, K::kPanel, {0, 0, 100, 50}, kWindow, nImage});
    button(17842, 17841, {4, 4, 90, 18});
    button(17843, 17841, {4, 26, 90, 18});
}

}  // namespace

std::vector<FieldLayoutEntry> SampleHudManifest() {
    constexpr int32_t kWhiteImage = 5;
    // Each rectangle is written out, so unlike with the Manifest builder, adding an entry moves no
    // other. Order still matters, as parents have to come before their children. Kinds are set
    // afresh here and can differ from the large lists: 22468 is a list here but a button in
    // FieldInterfaceBManifest.
    std::vector<FieldLayoutEntry> hud = {
        {8192, 0, K::kPanel, {0, 0, 1024, 768}, 0x00000000},
        // The bottom bar, a thin strip over the menu bar's lower edge (a window read earlier is
        // drawn over the later ones).
        {11777, 0, K::kPanel, {0, 0, 100, 6}, kBottomBarColour, kWhiteImage},
        {11786, 11777, K::kText, {2, 0, 60, 6}},
        {11787, 11777, K::kText, {62, 0, 36, 6}},
        {8193, 0, K::kPanel, {0, 0, 300, 40}, kMenuBarColour, kWhiteImage},
        {8208, 0, K::kPanel, {0, 0, 10, 40}, kFillerColour, kWhiteImage},
        {8209, 0, K::kPanel, {0, 0, 10, 40}, kFillerColour, kWhiteImage},
        {8334, 8193, K::kGrid, {40, 0, 205, 41}},
        {8335, 8193, K::kGrid, {40, 0, 205, 41}},
        // The auto-attack toggle, left of the quick slots: on, an ordered attack goes on by itself.
        {8241, 8193, K::kButton, {4, 12, 32, 16}, 0xFF606060, kWhiteImage},
        {8194, 0, K::kPanel, {0, 0, 180, 120}, kChatColour, kWhiteImage},
        {8224, 8194, K::kList, {4, 4, 172, 100}, 0x00000000},
        {8196, 0, K::kPanel, {0, 0, 180, 20}, kChatColour, kWhiteImage},
        {8195, 8196, K::kEdit, {4, 2, 172, 16}},
        {8221, 0, K::kList, {0, 0, 120, 60}, 0x80101010},
        {8498, 0, K::kPanel, {0, 0, 150, 16}, 0xC0202830, kWhiteImage},
        {8545, 0, K::kPanel, {0, 0, 300, 60}, 0xC0202830, kWhiteImage},
        {8546, 8545, K::kText, {50, 6, 200, 16}},
        {8547, 8545, K::kPanel, {50, 30, 200, 10}, 0xFFD02020, kWhiteImage},
        // The buff window (hidden until buffs show it) with its quick-item lock.
        {8256, 0, K::kPanel, {0, 0, 200, 60}, 0xC0202830, kWhiteImage},
        {8268, 8256, K::kButton, {4, 4, 40, 20}, 0xFF606060, kWhiteImage},
        {11793, 0, K::kWindow, {0, 0, 160, 120}, kMiniMapColour, kWhiteImage},
        {11796, 11793, K::kPanel, {10, 20, 140, 90}, kMiniMapColour, kWhiteImage},
        {11794, 11793, K::kText, {10, 2, 140, 16}},
        // The memo editor: its lines and edit line.
        {11809, 0, K::kWindow, {0, 0, 200, 140}, kMiniMapColour, kWhiteImage},
        {11813, 11809, K::kMemoList, {10, 20, 180, 100}},
        // The friend window with the first chat room's line list and tab.
        {14081, 0, K::kPanel, {600, 300, 200, 140}, 0xC0202830, kWhiteImage},
        {14146, 14081, K::kButton, {4, 4, 40, 16}, 0xFF606060, kWhiteImage},
        {14130, 14081, K::kList, {4, 24, 192, 110}, 0x00000000},
        // The bag window with its first page grid of 5 x 4 cells.
        {29585, 0, K::kPanel, {300, 100, 260, 300}, 0xC0202830, kWhiteImage},
        {29588, 29585, K::kGrid, {10, 40, 235, 188}, 0, -1, 5, 4},
        // The storage window with its deposit button, and the amount dialog.
        {9217, 0, K::kPanel, {600, 100, 200, 160}, 0xC0202830, kWhiteImage},
        {29592, 9217, K::kButton, {4, 4, 60, 20}, 0xFF606060, kWhiteImage},
        {8321, 0, K::kPanel, {300, 300, 260, 120}, 0xF0C0C0C0, kWhiteImage},
        {8322, 8321, K::kText, {4, 4, 250, 16}},
        {8323, 8321, K::kText, {4, 22, 250, 16}},
        {8327, 8321, K::kText, {4, 40, 40, 16}},
        {8324, 8321, K::kEdit, {60, 60, 100, 20}},
        {8325, 8321, K::kButton, {60, 90, 60, 20}, 0xFF606060, kWhiteImage},
        {8336, 8321, K::kButton, {180, 60, 40, 20}, 0xFF606060, kWhiteImage},
        // The timed action's progress window with its title, text and prompt panel.
        {8337, 0, K::kPanel, {0, 0, 260, 60}, 0xF0C0C0C0, kWhiteImage},
        {8338, 8337, K::kText, {4, 4, 250, 16}},
        {8339, 8337, K::kText, {4, 22, 250, 16}},
        {8342, 8337, K::kPanel, {4, 40, 100, 16}, 0xFF606060, kWhiteImage},
        // The battle-position window: its caption, the region popup list and the destination list.
        {28855, 0, K::kPanel, {300, 200, 300, 260}, 0xC0202830, kWhiteImage},
        {28858, 28855, K::kText, {4, 4, 200, 16}},
        {28861, 28855, K::kList, {4, 22, 140, 225}, 0x80101010},
        {28866, 28855, K::kList, {150, 22, 140, 225}, 0x80101010},
        // The navigation window with its list of quest destinations, and the navigation button.
        {22465, 0, K::kPanel, {700, 200, 260, 300}, 0xC0202830, kWhiteImage},
        {22468, 22465, K::kList, {10, 10, 240, 280}, 0x80101010, -1, 16, 5},
        {22469, 0, K::kButton, {960, 180, 40, 16}, 0xFF606060, kWhiteImage},
    };
    // The chat's seven filter toggles under the right half of the chat list.
    for (int32_t i = 0; i < 7; ++i)
        hud.push_back({8285 + i, 8194, K::kButton, {100 + 11 * i, 106, 10, 10}, 0xFF606060, kWhiteImage});
    // Appended last, so by the draw order noted above the other windows lie over the battle room
    // where they overlap. The image is handed over so that its panels and buttons use the same
    // one.
    BattleRoomSample(hud, kWhiteImage);
    return hud;
}

}  // namespace test_support
