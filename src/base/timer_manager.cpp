#include "base/timer_manager.h"

#include "platform/system/system.h"

TimerManager* g_pTimerManager = nullptr;
std::atomic<int> g_nCurrentTime{0};

TimerManager::TimerManager() : m_nBaseTime(0), m_dwBaseTick(0), m_nCurrentTime(0), m_fSpeed(1.0f) {
    g_pTimerManager = this;
}

TimerManager::~TimerManager() {
    // The pointer must not outlive the clock it names.
    if (g_pTimerManager == this) g_pTimerManager = nullptr;
}

int TimerManager::ComputeTime() const {
    // Unsigned arithmetic: the tick difference stays right across the tick counter's wrap, and
    // the sum wraps instead of overflowing.
    uint32_t elapsed = platform::GetTickMs() - m_dwBaseTick;
    return static_cast<int>(static_cast<uint32_t>(m_nBaseTime) + elapsed);
}

void TimerManager::Update() {
    int now = ComputeTime();
    m_nCurrentTime.store(now, std::memory_order_relaxed);
    g_nCurrentTime.store(now, std::memory_order_relaxed);
}

int TimerManager::SetServerTime(int nServerTime) {
    m_nBaseTime = nServerTime;
    m_dwBaseTick = platform::GetTickMs();
    Update();
    return m_nCurrentTime.load(std::memory_order_relaxed);
}

int TimerManager::GetTime() {
    return m_nCurrentTime.load(std::memory_order_relaxed);
}

void TimerManager::SetSpeed(float fSpeed) {
    m_fSpeed = fSpeed > 0.0f ? fSpeed : 1.0f;
}
