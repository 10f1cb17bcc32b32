#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"

namespace zx {
class HostBridge;
} // namespace zx

namespace zx::game {

// The game's application object: the engine calls it when the process has
// launched and each time the app leaves or returns to the foreground. It
// configures the display and resource lookup, creates and initialises every
// manager in a fixed order, sends the launch analytics, starts the first
// scene, and on the way to the background saves every record and schedules
// the treasure reminder. It owns no game state: everything lives in the
// manager singletons and their records.
//
// The host is handed in by the program (desktop, JNI or a test's) and is
// attached to the game's host wrappers for the life of this object.
class GameApp final : public Application {
public:
    explicit GameApp(HostBridge& host);
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Every manager, in the order of the record table; safe to run again (the
    // cloud restore does), which reloads every record from the store.
    static void InitMangerAll();
    // Every record's SaveData, in the order of the record table, as one write
    // of the store (RecordTable::SaveAll): all of them reach the disk or none.
    // Written behind, the write goes to the store's writer thread and the
    // call returns at once (see UserDefault::flushInBackground).
    static void SaveDataAll(bool writeBehind = false);
    // The usage analytics: day, play and social counters with their buckets.
    static void GameLog();
    // The six events GameLog sends for these counters, in order: each
    // counter's exact count, then its bucket (whose value is "-").
    static std::vector<std::pair<std::string, std::string>> UsageEvents(int dayCount, int gameCount,
                                                                        int socialCount);

    // The launch steps before the managers and the first scene (tests share
    // them with the launch callback).
    static void ConfigureEngine();
};

} // namespace zx::game
