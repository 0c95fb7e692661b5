#pragma once
// The set-up every sector-window widget test shares: a program folder of its own with a 数据 folder,
// fresh globals and window state, the trading date and the clock on 2024-02-08 10:00, and a test
// server that every request goes to (no canned answer: 404).
#include <gtest/gtest.h>

#include <filesystem>

#include "common/clock.h"
#include "common/data_file.h"
#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/program_folder.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/state/globals.h"
#include "support/ended_workers.h"
#include "support/harvane_test.h"
#include "support/test_server.h"

// Empties what the company panels show, so that CompanyPanelsFilled tells when a new fetch has come.
inline void ClearCompanyPanels(SectorWindow& window) {
    window.Control<SuperList>("超级列表框_公司资料")->SetText(0, 1, "");
    window.Control<KitTable>("高级表格EX1")->DeleteAllColumns();
    window.Control<SuperList>("超级列表框_业务竞争力")->DeleteAllRows();
    window.Control<KitLabel>("标签_主营收入")->SetText("");
}
// All four company fetches of a stock with the recorded answers have been applied.
inline bool CompanyPanelsFilled(SectorWindow& window) {
    return !window.Control<SuperList>("超级列表框_公司资料")->Text(0, 1).empty() &&
           window.Control<KitTable>("高级表格EX1")->ColumnCount() > 0 &&
           window.Control<SuperList>("超级列表框_业务竞争力")->RowCount() > 0 &&
           !window.Control<KitLabel>("标签_主营收入")->Text().empty();
}

class SectorWindowFixture : public HarvaneTest {
  protected:
    void SetUp() override {
        HarvaneTest::SetUp();
        InitSectorState();
        currentTradingDate.Set("2024-02-08");
        SetTestClock(MakeDateTime(2024, 2, 8, 10, 0, 0));
        // The set-up's own workers would ask at unforeseen times: tests that want one start it.
        SetSectorFeedStarter([](SectorWindow&, SectorFeed) {});
    }
    void TearDown() override {
        delete SectorWindow::Current();
        // The window's workers end under this test's clock and hooks.
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of this test still runs";
        SetSectorSettingsOpener({});
        SetSectorFeedStarter({});
        ClearTestClock();
        HarvaneTest::TearDown();
    }

    // Opens the window with its set-up's own loads ended unseen: the theme-list load is superseded, and
    // the test starts once no worker of the set-up runs, so that no request of the set-up comes in
    // among the requests a test counts, however slowly the set-up's workers run.
    SectorWindow* OpenSettledSectorWindow() {
        SectorWindow* window = OpenSectorWindow();
        window->PlateListLoads().Begin();
        EXPECT_TRUE(WaitForWorkersToEnd()) << "a worker of the window's set-up still runs";
        return window;
    }

    // The newest request to `path` (a test's window asks this server for others too).
    RecordedRequest LastRequestTo(const std::string& path) const {
        RecordedRequest last;
        for (const RecordedRequest& r : server_.Requests())
            if (r.path == path) last = r;
        return last;
    }
};
