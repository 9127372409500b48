// The login scene as the scene manager and the message road reach it: the scene for state 30002,
// the receiver of every message of the login-server connection, and the result of the web account
// query the scene manager stores when it opens the scene. The scene subsystem builds the login
// form, the server list and the login messages on this class.
#pragma once

#include "scene/jscene.h"

class JLoginScene : public JScene {
public:
    JLoginScene();

    int OnControlEvent(int nControlId, int nEventCode) override;
    // Every message of the login-server connection while this scene is current.
    virtual int OnLoginServerReply(int nType, char* pMsg);

    int m_nWebAccountResult = 0;
    // The backdrop's own fog, which the sky applies in place of every zone's while this scene is
    // current.
    uint32_t m_dwFogColor = 0x1F233D;
    float m_fFogStart = 120.0f;
    float m_fFogEnd = 400.0f;
};
