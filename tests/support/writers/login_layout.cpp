/*
 * Builds the bytes of a small login screen layout through one chain of LayoutWriter calls, where
 * the order of the calls is the order of the entries.
 */
#include "support/writers/login_layout.h"

#include "scene/login_scene.h"
#include "support/writers/layout_writers.h"

namespace test_support {

std::vector<uint8_t> SmallLoginLayout() {
    LayoutWriter w;
    // Each panel comes before the controls that name it as their parent; keep that order when
    // adding one. The exit button has parent 0, so it hangs from the root and not from the login
    // form.
    w.Panel(kLoginForm, 0, -1, LayoutRect{0, 0, 300, 200}, 0xFFFFFFFF)
        .Edit(kLoginAccount, kLoginForm, LayoutRect{10, 10, 200, 20}, 40)
        .Edit(kLoginPassword, kLoginForm, LayoutRect{10, 40, 200, 20}, 40, {}, 1)
        .Button(kLoginSignIn, kLoginForm, -1, LayoutRect{10, 70, 80, 20}, 0xFFFFFFFF, "Sign in")
        .Button(kLoginRemember, kLoginForm, -1, LayoutRect{10, 100, 20, 20}, 0xFFFFFFFF, "")
        .Button(kLoginExit, 0, -1, LayoutRect{900, 700, 80, 20}, 0xFFFFFFFF, "Exit")
        .Panel(kLoginLogo, 0, -1, LayoutRect{0, 0, 300, 100}, 0xFFFFFFFF)
        .Panel(kLoginServerPanel, 0, -1, LayoutRect{0, 0, 200, 200}, 0xFFFFFFFF)
        .ListBox(kLoginServerList, kLoginServerPanel, -1, 16, 7, LayoutRect{0, 0, 180, 112})
        .Panel(kLoginGroupPanel, 0, -1, LayoutRect{0, 0, 200, 90}, 0xFFFFFFFF)
        .ListBox(kLoginGroupList, kLoginGroupPanel, -1, 8, 3, LayoutRect{0, 0, 180, 90})
        .Panel(kLoginChannelPanel, 0, -1, LayoutRect{0, 0, 200, 90}, 0xFFFFFFFF)
        .ListBox(kLoginChannelList, kLoginChannelPanel, -1, 16, 3, LayoutRect{0, 0, 180, 90});
    return w.Bytes();
}

}  // namespace test_support
