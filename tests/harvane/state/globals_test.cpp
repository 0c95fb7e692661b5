#include "harvane/state/globals.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <thread>

namespace {

void ExpectSizesOfEmptyTexts(const std::vector<TextList>& members, const std::vector<size_t>& sizes) {
    ASSERT_EQ(members.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(members[i].size(), sizes[i]) << "member " << i;
        for (const auto& t : members[i]) EXPECT_TRUE(t.empty());
    }
}

TEST(Globals, StartValues) {
    InitGlobals();
    EXPECT_TRUE(moodDayList.Get().empty());
    EXPECT_TRUE(themeDayList.Get().empty());
    EXPECT_TRUE(moodDayLeaderNames.Get().empty());
    auto ladder = ladderGroups.Get();
    ExpectSizesOfEmptyTexts({ladder.begin(), ladder.end()}, {50, 30, 20, 10});
    auto theme = themeStockGroups.Get();
    ExpectSizesOfEmptyTexts({theme.begin(), theme.end()}, {50, 15, 10, 10, 10, 50});
    auto history = themeHistoryGroups.Get();
    ExpectSizesOfEmptyTexts({history.begin(), history.end()}, {50, 15, 10, 10, 10, 50});
    auto icons = toastIcons.Get();
    EXPECT_TRUE(icons[0].empty() && icons[1].empty());
    EXPECT_TRUE(plateListText.Get().Empty());
    EXPECT_EQ(currentTradingDate.Get(), "");
    EXPECT_EQ(tradingDaysText.Get(), "");
    EXPECT_EQ(extraFeaturesFlag.load(), 0);

    InitMainWindowGlobals();
    EXPECT_EQ(extraFeaturesFlag.load(), 0);
    EXPECT_EQ(selectedMoodDayIndex.load(), 0);  // the grid's column: none picked
    EXPECT_EQ(boardOverlayButton.load(), 1);
    EXPECT_EQ(navPageIndex.load(), 0);
}

TEST(Globals, InitGlobalsRestoresStartValues) {
    currentTradingDate.Set("2024-05-10");
    moodDayList.Set({"2024-05-09", "2024-05-10"});
    ladderGroups.Update([](TextRecord<4>& r) { r[0].clear(); });
    InitGlobals();
    EXPECT_EQ(currentTradingDate.Get(), "");
    EXPECT_TRUE(moodDayList.Get().empty());
    EXPECT_EQ(ladderGroups.Get()[0].size(), 50u);
}

TEST(Globals, ReadersSeeOnlyWholeLists) {
    InitGlobals();
    const TextList a(22, "2024-05-10"), b(500, "2023-01-03");
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) moodDayList.Set(i % 2 ? a : b);
        stop = true;
    });
    int bad = 0;
    while (!stop) {
        TextList seen = moodDayList.Get();
        if (!seen.empty() && seen != a && seen != b) ++bad;
    }
    writer.join();
    EXPECT_EQ(bad, 0);
}

TEST(Globals, KitHandlesFollowTheirControl) {
    InitGlobals();
    EXPECT_FALSE(statusLabelObjects[0].IsBound());
    auto* label = new QLabel;
    statusLabelObjects[0].Bind(label);
    EXPECT_EQ(statusLabelObjects[0].As<QLabel>(), label);
    delete label;
    EXPECT_EQ(statusLabelObjects[0].Get(), nullptr);
}

}  // namespace
