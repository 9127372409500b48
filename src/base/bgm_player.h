// The DirectShow music and sound player: graph 0 plays background music from its own music list and
// loops it; the other graphs are taken in turn for further sound files. The client does not create
// one (music is played by FModManager).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/dshow.h"
#include "platform/win/win_types.h"

inline constexpr int kBgmPlayerListCount = 22;
// The window message a graph posts when something happened (the end of its file).
inline constexpr UINT kBgmGraphMessage = 0x465;
inline constexpr long kBgmSilentVolume = -10000;

// One graph slot.
struct BgmGraph {
    explicit BgmGraph(HWND hNotifyWindow);
    ~BgmGraph();
    BgmGraph(const BgmGraph&) = delete;
    BgmGraph& operator=(const BgmGraph&) = delete;

    IGraphBuilder* m_pGraph = nullptr;
    IMediaControl* m_pControl = nullptr;
    IMediaSeeking* m_pSeeking = nullptr;
    IBasicAudio* m_pAudio = nullptr;
    IMediaEventEx* m_pEvent = nullptr;
    BOOL m_bValid = FALSE;  // every interface was obtained and the notification set up
};

// Which graphs Run, Pause and Stop act on.
enum BgmGraphSet { BGM_MUSIC_GRAPH, BGM_ALL_GRAPHS, BGM_SOUND_GRAPHS };

class BgmPlayer {
public:
    // `hWnd` receives the graphs' notifications; `lVolume` becomes the process-wide music volume.
    BgmPlayer(int nSlots, long lVolume, HWND hWnd);
    ~BgmPlayer();
    BgmPlayer(const BgmPlayer&) = delete;
    BgmPlayer& operator=(const BgmPlayer&) = delete;

    int LoadList();
    // Returns 0 for music, the slot used for a sound, -1 on any failure.
    int Open(const char* szFile, BOOL bMusic);
    void Play(int nIndex);
    void PlayAndRemember(int nIndex);
    void OnGraphEvent();
    void Run(BgmGraphSet set = BGM_MUSIC_GRAPH);
    void Pause(BgmGraphSet set = BGM_MUSIC_GRAPH);
    void Stop(BgmGraphSet set = BGM_MUSIC_GRAPH);
    // nGraph -1: every graph.
    void SetVolume(long lVolume, int nGraph = -1);
    void SetBalance(long lBalance, int nGraph = -1);
    OAFilterState GetState();
    long GetVolume(int nGraph);
    BOOL HasFilter(const char* szName);

    std::vector<BgmGraph*> m_apGraphs;
    int m_nSlots = 0;
    int m_nNext = 1;
    BOOL m_bValid = FALSE;
    char m_szList[kBgmPlayerListCount][256] = {};

private:
    BgmGraph* Slot(int n) const;
};

extern BgmPlayer* g_pBgmPlayer;
// Hundredths of a decibel; -10000 is silent.
extern long g_lBgmVolume;
// The list index PlayAndRemember last played (-1 none).
extern int g_nBgmIndex;
