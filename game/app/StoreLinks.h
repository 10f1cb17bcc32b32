#pragma once

namespace zx::game {

// The web addresses the game opens or shares, in one place. Each is an https
// address; Commons::OpenURL hands the host nothing but web addresses
// (isWebAddress), so an address can never make the host open a file or run
// a program.
struct StoreLinks final {
    // The game's own store page (the review buttons).
    static constexpr const char* kGamePage = "https://zumbrelix.app/store";
    // The maker's other titles (the pause panel).
    static constexpr const char* kOtherTitles = "https://zumbrelix.app/games";
    // Another title of the maker, the one the title scene's nudge shows.
    static constexpr const char* kPromotedTitle = "https://zumbrelix.app/games/undead-nine";
    // The two other titles of ours that the deck's windows promote.
    static constexpr const char* kPromotedTitle1 = "https://zumbrelix.app/games/undead-tower";
    static constexpr const char* kPromotedTitle2 = "https://zumbrelix.app/games/ghost-runner";
    // The download link appended to share texts.
    static constexpr const char* kDownLink = "https://zumbrelix.app/zombie_downlink.php";
};

} // namespace zx::game
