#include "support/writers/field_interface_layouts.h"

#include <initializer_list>
#include <string>
#include <unordered_set>

namespace test_support {
namespace {

using K = FieldControlKind;

class Manifest {
public:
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
    Manifest& Range(int32_t parent, int32_t first, int32_t count, K kind = K::kPanel, int32_t w = 60,
                    int32_t h = 16) {
        for (int32_t i = 0; i < count; ++i) Child(parent, first + i, kind, w, h);
        return *this;
    }

    std::vector<FieldLayoutEntry> entries;

private:
    void Child(int32_t parent, int32_t id, K kind, int32_t w, int32_t h) {
        const int32_t index = static_cast<int32_t>(entries.size()) % 20;
        entries.push_back({id, parent, kind, {4, 4 + 18 * index, w, h}});
    }
};

void HeadUpDisplay(Manifest& m) {
    m.entries.push_back({8192, 0, K::kPanel, {0, 0, 1024, 768}, 0x00000000});
    m.Window(8303, 20, 16, K::kText)
        .Window(8194, 420, 180)
        .Window(8193, 800, 60)
        .Window(8208, 10, 60)
        .Window(8209, 10, 60)
        .Window(8196, 420, 24)
        .At(8195, 8196, K::kEdit, {4, 4, 400, 16})
        .Window(8221, 300, 120, K::kList);
    m.Window(8498, 250, 90)
        .Children(8498, {8501, 8511, 8502, 8500, 8505, 8506, 8507, 8508})
        .Window(8513, 250, 90)
        .Children(8513, {8514, 8515, 8519, 8520, 8521, 8529, 8530, 8518, 8550, 8551})
        .Window(8517, 200, 100)
        .At(8524, 8517, K::kGrid, {4, 4, 160, 31});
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
    m.At(8334, 8193, K::kGrid, {100, 10, 410, 41}).At(8335, 8193, K::kGrid, {100, 10, 410, 41});
    m.At(18789, 8193, K::kGrid, {100, 10, 410, 41}).At(26452, 8193, K::kGrid, {100, 10, 410, 41});
    for (int32_t k = 0; k < 8; ++k)
        m.entries.push_back({4129 + 16 * k, 0, K::kPanel, {40 * k, -120, 100, 110}});
    m.Range(4129, 4130, 3, K::kButton).Range(4145, 4146, 3, K::kButton).Children(4145, {18640}, K::kButton);
    m.Range(4161, 4162, 2, K::kButton).Range(4177, 4178, 4, K::kButton).Range(4193, 4194, 2, K::kButton);
    m.Range(4209, 4210, 2, K::kButton).Range(4225, 4226, 5, K::kButton).Range(4241, 4242, 2, K::kButton);
    m.Window(8256, 40, 300)
        .Range(8256, 18433, 60, K::kPanel, 16, 16)
        .Range(8256, 18497, 60, K::kPanel, 16, 16);
    m.Range(8256, 26625, 60, K::kPanel, 16, 16).Children(8256, {8268}, K::kButton);
    m.Window(10576, 40, 300).Range(10576, 10577, 25, K::kPanel, 16, 16);
    m.Window(11135, 200, 160).Children(11135, {11137, 11138, 11140}).Children(11135, {11143}, K::kText);
    m.Children(11135, {11144}).At(11142, 11135, K::kList, {4, 40, 100, 90}).Children(11135, {11145, 11146});
    m.Window(18304, 40, 300).Range(18304, 18307, 25, K::kPanel, 16, 16).Children(18304, {18305});
    m.Window(11168, 40, 40).Window(18297, 40, 40);
    m.Window(11152, 200, 160).Children(11152, {11164, 11053, 11158, 11159, 11160});
}

void Dialogs(Manifest& m) {
    m.Window(8346, 260, 120).Children(8346, {8448, 8347, 8348, 8349, 8350});
    m.Window(8321, 260, 120).Children(8321, {8322, 8323, 8327, 8324, 8336});
    m.Window(8337, 260, 60).Children(8337, {8338, 8339}).Children(8337, {8316}, K::kText);
    m.Children(8337, {8343, 8341, 8344, 8342});
    m.Window(8449, 300, 400)
        .Children(8449,
                  {8453, 8455, 8457, 8459, 8461, 8463, 8465, 8467, 8541, 8469, 8543, 8497, 8584, 8471, 8473,
                   8475, 8477, 8479, 8481, 8483, 8485, 8487, 8489, 8490, 8491, 8533, 8535, 8537, 8973, 8974})
        .Range(8449, 8708, 14)
        .Range(8449, 17953, 5);
    m.Window(29585, 260, 400).Range(29585, 29588, 4, K::kButton).Children(29585, {29593, 29594});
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
    m.Window(10017, 300, 300).Range(10017, 10020, 4, K::kButton).Range(10017, 10024, 4, K::kList, 200, 120);
    m.Children(10017, {10029, 10031});
    m.Window(10654, 60, 200).Range(10654, 10657, 6).Range(10654, 10673, 6).Range(10654, 10689, 6);
    m.Window(15617, 200, 200).Children(15617, {15639, 15643}).Range(15617, 15621, 4).Range(15617, 15626, 4);
    m.Range(15617, 15631, 4);
    m.Window(15649, 200, 200).Window(15658, 40, 40);
    m.Window(15665, 300, 300)
        .Children(15665,
                  {15697, 15713, 15688, 15689, 15690, 15691, 15692, 15693, 15708, 15709, 15710, 15711, 15712,
                   15703, 15704, 15705, 15706, 15707, 15714, 15715, 15716, 15717, 15718, 15719, 15720})
        .Range(15665, 15674, 5)
        .Range(15665, 15669, 5)
        .Range(15665, 15698, 5)
        .Range(15665, 15679, 5);
    m.Window(15695, 120, 30).Children(15665, {15696}, K::kText);
    m.Window(15728, 300, 300).Range(15728, 15738, 10).Range(15728, 15763, 7).Range(15728, 15828, 5);
    m.Range(15728, 15734, 3).Range(15728, 15731, 3, K::kButton);
    m.Children(15728, {15761, 15762, 15758, 15759, 15755, 15756, 15757, 15748, 15770, 15833, 15750, 15772,
                       15835, 15752, 15774, 15837, 15754, 15777, 15839, 15760, 15784, 15785, 15787, 15789,
                       15788, 15790, 15793, 15799, 15801, 15821, 15812, 15810, 15815, 15816});
    m.Range(15728, 15817, 4, K::kList);
    m.Window(11009, 360, 300).Children(11009, {11070, 8531,  8562,  11038, 11028, 11027, 11042,
                                               11045, 11048, 11049, 11050, 11054, 11055, 11043,
                                               11051, 11052, 11033, 11034, 11035, 11036});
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
    m.Range(0, 11265, 4, K::kPanel, 160, 120);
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
    m.At(20263, 20224, K::kPanel, {0, 0, 1024, 120}).At(20262, 20224, K::kPanel, {0, 0, 1024, 80});
    m.At(20264, 20224, K::kPanel, {0, 0, 1024, 80}).At(20261, 20224, K::kPanel, {30, 12, 100, 60});
    m.At(20288, 20224, K::kPanel, {50, 20, 60, 30}).At(20289, 20224, K::kPanel, {50, 20, 60, 30});
    m.Window(25521, 40, 40).Window(25524, 40, 40);
    m.Window(20229, 400, 300).Children(20229, {20267, 20268, 20230, 20232});
    m.Range(0, 20243, 6, K::kPanel, 100, 40).Range(0, 20233, 6).Range(0, 20249, 12);
    m.Window(20265, 200, 200).Children(20265, {20266});
    m.Window(18705, 1024, 150).Children(18705, {18706, 18707, 18708, 18709, 18722, 18710});
    m.Window(18721, 1024, 210).Window(18737, 1024, 400);
    m.Range(18737, 18724, 3, K::kButton).Children(18737, {18739, 18741, 18742, 18743, 18738, 18740});
    m.Window(18757, 200, 40);
}

void BattleAndWar(Manifest& m) {
    m.Window(17665, 600, 450).Window(17841, 200, 100).Children(17841, {17842, 17843});
    m.Children(17665, {17666, 17697, 17745, 17777, 17674, 17679});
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
    m.Window(28915, 300, 80).Range(28915, 28916, 16);
    m.Window(28913, 200, 100).Window(28895, 200, 100).Children(28895, {28897, 28898, 28900, 28901, 28902});
    m.Window(28932, 200, 100).Children(28932, {28936, 28937, 28934});
    m.Window(115, 200, 100).Range(115, 116, 5);
    m.Window(24673, 300, 300).Children(24673, {24676, 24707}).Range(24673, 24681, 25);
    m.Children(24673, {24706, 24725, 24729, 24708, 24677, 24726, 24727});
    m.Window(28800, 200, 260).Range(28800, 28802, 10, K::kButton).Range(28800, 28817, 10, K::kText);
    m.Children(28800, {28827}, K::kText)
        .Children(28800, {28812}, K::kButton)
        .Range(28800, 28828, 4, K::kText);
}

}  // namespace

std::vector<FieldLayoutEntry> FieldInterfaceManifest() {
    Manifest m;
    HeadUpDisplay(m);
    Dialogs(m);
    ScreenPanels(m);
    BattleAndWar(m);
    return m.entries;
}

FieldLayoutEntry* FindFieldEntry(std::vector<FieldLayoutEntry>& manifest, int32_t id) {
    for (FieldLayoutEntry& entry : manifest) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

std::vector<uint8_t> FieldLayoutFile(const std::vector<FieldLayoutEntry>& entries) {
    LayoutWriter writer;
    std::unordered_set<int32_t> written = {0};
    for (const FieldLayoutEntry& e : entries) {
        if (written.count(e.parent) == 0) continue;
        written.insert(e.id);
        switch (e.kind) {
            case K::kPanel:
                writer.Panel(e.id, e.parent, e.image, e.rect, e.colour, 6, e.id == 8192 ? 0 : 1);
                break;
            case K::kButton:
                writer.Button(e.id, e.parent, e.image, e.rect, e.colour, std::to_string(e.id));
                break;
            case K::kText:
                writer.Text(e.id, e.parent, e.rect, "");
                break;
            case K::kList:
                writer.ListBox(e.id, e.parent, -1, 16, 5, e.rect, e.colour);
                break;
            case K::kGrid:
                writer.GridBox(e.id, e.parent, 10, 1, e.rect);
                break;
            case K::kEdit:
                writer.Edit(e.id, e.parent, e.rect, 100);
                break;
        }
    }
    return writer.Bytes();
}

std::vector<FieldLayoutEntry> SampleHudManifest() {
    constexpr int32_t kWhiteImage = 5;
    std::vector<FieldLayoutEntry> hud = {
        {8192, 0, K::kPanel, {0, 0, 1024, 768}, 0x00000000},
        {8193, 0, K::kPanel, {0, 0, 300, 40}, kMenuBarColour, kWhiteImage},
        {8208, 0, K::kPanel, {0, 0, 10, 40}, kFillerColour, kWhiteImage},
        {8209, 0, K::kPanel, {0, 0, 10, 40}, kFillerColour, kWhiteImage},
        {8334, 8193, K::kGrid, {40, 0, 205, 41}},
        {8335, 8193, K::kGrid, {40, 0, 205, 41}},
        {8194, 0, K::kPanel, {0, 0, 180, 120}, kChatColour, kWhiteImage},
        {8224, 8194, K::kList, {4, 4, 172, 100}, 0x00000000},
        {8196, 0, K::kPanel, {0, 0, 180, 20}, kChatColour, kWhiteImage},
        {8195, 8196, K::kEdit, {4, 2, 172, 16}},
        {8221, 0, K::kList, {0, 0, 120, 60}, 0x80101010},
        {8498, 0, K::kPanel, {0, 0, 150, 16}, 0xC0202830, kWhiteImage},
        {8545, 0, K::kPanel, {0, 0, 300, 60}, 0xC0202830, kWhiteImage},
        // The buff window (hidden until buffs show it) with its quick-item lock.
        {8256, 0, K::kPanel, {0, 0, 200, 60}, 0xC0202830, kWhiteImage},
        {8268, 8256, K::kButton, {4, 4, 40, 20}, 0xFF606060, kWhiteImage},
        // The friend window with the first chat room's line list and tab.
        {14081, 0, K::kPanel, {600, 300, 200, 140}, 0xC0202830, kWhiteImage},
        {14146, 14081, K::kButton, {4, 4, 40, 16}, 0xFF606060, kWhiteImage},
        {14130, 14081, K::kList, {4, 24, 192, 110}, 0x00000000},
    };
    // The chat's seven filter toggles under the right half of the chat list.
    for (int32_t i = 0; i < 7; ++i)
        hud.push_back({8285 + i, 8194, K::kButton, {100 + 11 * i, 106, 10, 10}, 0xFF606060, kWhiteImage});
    return hud;
}

}  // namespace test_support
