#include "base/bgm_player.h"

#include <cstdio>
#include <cstring>

#include "platform/fs/path_resolver.h"

BgmPlayer* g_pBgmPlayer = nullptr;
long g_lBgmVolume = 0;
int g_nBgmIndex = -1;

namespace {

template <typename T>
void ReleaseInto(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

// Releases every filter of a graph; a graph never holds more than a few.
void RemoveAllFilters(IGraphBuilder* graph) {
    IBaseFilter* filters[16];
    int count = 0;
    while (SUCCEEDED(graph->EnumFilters(filters, 16, &count)) && count > 0) {
        for (int i = 0; i < count; ++i) {
            graph->RemoveFilter(filters[i]);
            filters[i]->Release();
        }
    }
}

}  // namespace

BgmGraph::BgmGraph(HWND hNotifyWindow) {
    CoInitialize(nullptr);
    if (FAILED(CreateFilterGraph(&m_pGraph))) return;
    bool ok = SUCCEEDED(m_pGraph->GetMediaControl(&m_pControl)) &&
              SUCCEEDED(m_pGraph->GetMediaSeeking(&m_pSeeking)) &&
              SUCCEEDED(m_pGraph->GetBasicAudio(&m_pAudio)) && SUCCEEDED(m_pGraph->GetMediaEvent(&m_pEvent));
    if (ok) ok = SUCCEEDED(m_pEvent->SetNotifyWindow(hNotifyWindow, kBgmGraphMessage, 0));
    m_bValid = ok ? TRUE : FALSE;
}

BgmGraph::~BgmGraph() {
    if (m_pControl) m_pControl->Stop();
    if (m_pGraph) RemoveAllFilters(m_pGraph);
    ReleaseInto(m_pEvent);
    ReleaseInto(m_pAudio);
    ReleaseInto(m_pSeeking);
    ReleaseInto(m_pControl);
    ReleaseInto(m_pGraph);
    CoUninitialize();
}

BgmPlayer::BgmPlayer(int nSlots, long lVolume, HWND hWnd) {
    m_nSlots = nSlots > 0 ? nSlots : 0;
    for (int i = 0; i < m_nSlots; ++i) m_apGraphs.push_back(new BgmGraph(hWnd));
    g_lBgmVolume = lVolume;
    std::strcpy(m_szList[0], "bgm\\C3M001.mp3");
    m_bValid = m_nSlots > 0 ? TRUE : FALSE;
    g_pBgmPlayer = this;
}

BgmPlayer::~BgmPlayer() {
    for (BgmGraph* g : m_apGraphs) delete g;
    m_apGraphs.clear();
    if (g_pBgmPlayer == this) g_pBgmPlayer = nullptr;
}

BgmGraph* BgmPlayer::Slot(int n) const {
    if (n < 0 || n >= static_cast<int>(m_apGraphs.size())) return nullptr;
    BgmGraph* g = m_apGraphs[static_cast<size_t>(n)];
    return g && g->m_bValid ? g : nullptr;
}

int BgmPlayer::LoadList() {
    FILE* f = platform::fs::OpenFile("bgm\\bgmlist.bin", "rb");
    if (!f) return 0;
    size_t read = std::fread(m_szList, 1, sizeof(m_szList), f);
    std::fclose(f);
    if (read < sizeof(m_szList))
        std::memset(reinterpret_cast<char*>(m_szList) + read, 0, sizeof(m_szList) - read);
    // A name that fills its whole field is no name.
    for (auto& name : m_szList) {
        if (!std::memchr(name, 0, sizeof(name))) std::memset(name, 0, sizeof(name));
    }
    return 1;
}

int BgmPlayer::Open(const char* szFile, BOOL bMusic) {
    int slot = 0;
    if (!bMusic) {
        if (m_nSlots < 2) return -1;
        slot = m_nNext;
        m_nNext = m_nNext + 1 >= m_nSlots ? 1 : m_nNext + 1;
    }
    BgmGraph* g = Slot(slot);
    if (!g || !szFile || !platform::fs::Exists(szFile)) return -1;
    g->m_pControl->Stop();
    RemoveAllFilters(g->m_pGraph);
    IBaseFilter* source = nullptr;
    if (FAILED(g->m_pGraph->AddSourceFilter(szFile, szFile, &source))) return -1;
    IPin* pin = nullptr;
    HRESULT hr = source->FindPin("Output", &pin);
    source->Release();
    if (FAILED(hr)) return -1;
    hr = g->m_pGraph->Render(pin);
    pin->Release();
    if (FAILED(hr)) return -1;
    LONGLONG start = 0;
    if (FAILED(g->m_pSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                           AM_SEEKING_NoPositioning))) {
        return -1;
    }
    if (FAILED(g->m_pControl->Run())) return -1;
    return slot;
}

void BgmPlayer::Play(int nIndex) {
    BgmGraph* g = Slot(0);
    if (!g || nIndex < 0 || nIndex >= kBgmPlayerListCount) return;
    g->m_pControl->Stop();
    Open(m_szList[nIndex], TRUE);
    long volume = 0;
    if (SUCCEEDED(g->m_pAudio->get_Volume(&volume)) && volume != kBgmSilentVolume) {
        g->m_pAudio->put_Volume(g_lBgmVolume);
    }
}

void BgmPlayer::PlayAndRemember(int nIndex) {
    if (nIndex < 0 || nIndex >= kBgmPlayerListCount) return;
    Play(nIndex);
    g_nBgmIndex = nIndex;
}

void BgmPlayer::OnGraphEvent() {
    BgmGraph* g = Slot(0);
    if (!g) return;
    long code = 0;
    LONG_PTR p1 = 0, p2 = 0;
    if (FAILED(g->m_pEvent->GetEvent(&code, &p1, &p2, 0))) return;
    if (code == EC_COMPLETE) {
        g->m_pControl->Stop();
        LONGLONG start = 0;
        g->m_pSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr,
                                    AM_SEEKING_NoPositioning);
        g->m_pControl->Run();
    }
    g->m_pEvent->FreeEventParams(code, p1, p2);
}

namespace {

template <typename F>
void ForGraphs(const std::vector<BgmGraph*>& graphs, BgmGraphSet set, F f) {
    for (size_t i = 0; i < graphs.size(); ++i) {
        if ((set == BGM_MUSIC_GRAPH && i != 0) || (set == BGM_SOUND_GRAPHS && i == 0)) continue;
        if (graphs[i] && graphs[i]->m_bValid) f(*graphs[i]);
    }
}

}  // namespace

void BgmPlayer::Run(BgmGraphSet set) {
    ForGraphs(m_apGraphs, set, [](BgmGraph& g) { g.m_pControl->Run(); });
}

void BgmPlayer::Pause(BgmGraphSet set) {
    ForGraphs(m_apGraphs, set, [](BgmGraph& g) { g.m_pControl->Pause(); });
}

void BgmPlayer::Stop(BgmGraphSet set) {
    ForGraphs(m_apGraphs, set, [](BgmGraph& g) { g.m_pControl->Stop(); });
}

void BgmPlayer::SetVolume(long lVolume, int nGraph) {
    if (nGraph >= 0) {
        if (BgmGraph* g = Slot(nGraph)) g->m_pAudio->put_Volume(lVolume);
        return;
    }
    ForGraphs(m_apGraphs, BGM_ALL_GRAPHS, [&](BgmGraph& g) { g.m_pAudio->put_Volume(lVolume); });
}

void BgmPlayer::SetBalance(long lBalance, int nGraph) {
    if (nGraph >= 0) {
        if (BgmGraph* g = Slot(nGraph)) g->m_pAudio->put_Balance(lBalance);
        return;
    }
    ForGraphs(m_apGraphs, BGM_ALL_GRAPHS, [&](BgmGraph& g) { g.m_pAudio->put_Balance(lBalance); });
}

OAFilterState BgmPlayer::GetState() {
    OAFilterState state = State_Stopped;
    if (BgmGraph* g = Slot(0)) g->m_pControl->GetState(0, &state);
    return state;
}

long BgmPlayer::GetVolume(int nGraph) {
    long volume = kBgmSilentVolume;
    if (BgmGraph* g = Slot(nGraph)) g->m_pAudio->get_Volume(&volume);
    return volume;
}

BOOL BgmPlayer::HasFilter(const char* szName) {
    BgmGraph* g = Slot(0);
    if (!g || !szName) return FALSE;
    IBaseFilter* filter = nullptr;
    if (FAILED(g->m_pGraph->FindFilterByName(szName, &filter))) return FALSE;
    filter->Release();
    return TRUE;
}
