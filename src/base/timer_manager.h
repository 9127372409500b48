// The game clock: server time as last set plus the system ticks since then, in milliseconds,
// computed once a frame so that every reader within the frame sees the same time.
#pragma once

#include <atomic>
#include <cstdint>

class TimerManager {
public:
    // Registers this instance as the one clock.
    TimerManager();
    virtual ~TimerManager();
    // Sets the base to the server's time and recomputes the current time; returns it.
    virtual int SetServerTime(int nServerTime);
    // The time as last computed; no system call.
    virtual int GetTime();

    // Recomputes the current time; the application calls it at the start of every frame.
    void Update();
    // Stored only (0 or below stores 1.0); the time does not depend on it.
    void SetSpeed(float fSpeed);

    int m_nBaseTime;
    uint32_t m_dwBaseTick;
    // The loader threads read the time while the main thread moves it on.
    std::atomic<int> m_nCurrentTime;
    float m_fSpeed;

private:
    int ComputeTime() const;
};

// The one clock (null until created).
extern TimerManager* g_pTimerManager;
// The current time as last computed by the clock; the message framing stamps messages with it.
extern std::atomic<int> g_nCurrentTime;
