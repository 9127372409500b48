// The route navigator of the world map as the in-game scene owns it: started toward a point,
// stepped once a frame, stopped with zeros. The navigation subsystem builds the route behind these.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

class RouteNavigator {
public:
    RouteNavigator() = default;
    virtual ~RouteNavigator() = default;
    RouteNavigator(const RouteNavigator&) = delete;
    RouteNavigator& operator=(const RouteNavigator&) = delete;

    virtual void Update(DWORD /*dwTime*/) {}
    // Enabled flag, then the route's start and end; all zero stops the navigator.
    virtual void StartRoute(int /*bEnabled*/, float /*fromX*/, float /*fromZ*/, float /*toX*/,
                            float /*toZ*/) {}
    // The number of route points in a zone (its key: z zone in the high byte, x zone in the low
    // byte); 0 none.
    virtual int CountPointsInCell(uint16_t /*wZoneKey*/) const { return 0; }
};
