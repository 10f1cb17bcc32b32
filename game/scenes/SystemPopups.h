#pragma once

#include <string>

namespace zx {
class MenuItem;
class Node;
class Ref;
} // namespace zx

namespace zx::game {

class ParentScene;
class SocialManager;

// The hero of the current weapon, standing: the icon of the message popups
// and the review prompt, and the heading of the pause panel.
std::string HeroStandPicture();

// The system popups both scenes carry, written once: the one-button message
// popup, the game-service menu, and on the title the cloud menu, the review
// prompt and closing the app. Each scene owns one (by composition) and
// forwards its operations of the same names to it; the panels are added to
// the scene's own layer (the host), message popups and menus with tag 70 at
// z 10, the review prompt with tag 30 at z 8.
//
// Every panel is modal (see ModalGuard): while it shows GameHelper's
// bPopupOpen is set and no touch reaches the scene under it. At most one
// panel with tag 70 shows: a message asked for while one shows replaces it,
// and so does the play scene's game-service menu; on the title the menus are
// not opened over a popup.
class SystemPopups final {
public:
    static constexpr int kTagPopup = 70;
    static constexpr int kTagPopupExtra = 71;
    static constexpr int kTagReview = 30;
    static constexpr int kZPopup = 10;
    static constexpr int kZReview = 8;

    // title: the title scene (its menus check bPopupOpen; it alone has the
    // cloud menu and the review prompt).
    SystemPopups(Node& host, ParentScene& parent, bool title)
        : host_(host), parent_(parent), title_(title) {}
    SystemPopups(const SystemPopups&) = delete;
    SystemPopups& operator=(const SystemPopups&) = delete;

    // --- the message popup ---------------------------------------------------------------
    // text: a localisation key (its text is shown) or a text already localised.
    void ShowPopup(const std::string& text);
    void PopupClose(Ref* sender);

    // --- the game-service menu ------------------------------------------------------------
    void AndroidGamePopup();
    void GoAchieve(Ref* sender);
    void GoRank(Ref* sender);
    void GoGoogleLogInOut(Ref* sender);
    // The close button of the game-service and cloud menus (the title names
    // it AndroidGameClose2, the play scene AndroidGameClose).
    void AndroidGameClose(Ref* sender);

    // --- the title's cloud menu, review prompt and quitting -------------------------------
    void CloudPopup();
    void GoSaveCloud(Ref* sender);
    void GoLoadCloud(Ref* sender);
    void ReviewPopup();
    void GoReview(Ref* sender);
    void ReviewClose(Ref* sender);
    void GoFinishClose(Ref* sender);
    bool bReviewPopup = false; // the review prompt is showing

    // The back key's share of the popups: closes the review prompt (answered
    // as Cancel answers it, without the click: it is never offered again and
    // the title runs on) or the panel with tag 70. False when neither shows.
    bool CloseFromBackKey();

private:
    // Centres the panel on the screen and adds it (replacing one of the tag).
    void Present(Node* panel, int tag, int z);
    MenuItem* MenuButton(const std::string& normal, const std::string& selected,
                         void (SystemPopups::*action)(Ref*));
    MenuItem* SignInButton(float captionSize);
    void CloseMenu();
    void FinishReview(bool fullVolumeClick);
    // Sends the cloud request and closes the cloud menu.
    void FinishCloudMenu(void (SocialManager::*request)());

    Node& host_;
    ParentScene& parent_;
    bool title_;
};

} // namespace zx::game
