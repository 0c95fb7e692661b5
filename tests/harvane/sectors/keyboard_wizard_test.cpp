#include "harvane/sectors/keyboard_wizard.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>

#include "harvane/boards/plate_directory.h"
#include "harvane/sectors/plate_views.h"
#include "sector_answers.h"
#include "sector_test_env.h"

namespace {

const char* const kDirectory =
    "801001|半导体#BDT@半导体\r\n"
    "801002|半导体设备#BDTSB@半导体\r\n"
    "801003|机器人#JQR@机器人\r\n"
    "801004|BDT概念#BDTGN@BDT概念\r\n"
    "80105|短码#DM@短码\r\n";

TEST(KeyboardWizardTest, FindsEachLineOnceAndAtMostThirty) {
    const std::string directory = "\r\n" + std::string(kDirectory) + "\r\n";
    const std::vector<WizardRow> rows = FindWizardPlates(directory, "BDT");
    ASSERT_EQ(rows.size(), 3u) << "801004 holds BDT three times";
    EXPECT_EQ(rows[0], (WizardRow{"BDT", "801001|半导体", "半导体"}));
    EXPECT_EQ(rows[1], (WizardRow{"BDTSB", "801002|半导体设备", "半导体"}));
    EXPECT_EQ(rows[2], (WizardRow{"BDTGN", "801004|BDT概念", "BDT概念"}));
    EXPECT_EQ(FindWizardPlates(directory, "JQR").size(), 1u);
    EXPECT_TRUE(FindWizardPlates(directory, "bdt").empty()) << "a case-sensitive byte search";
    EXPECT_TRUE(FindWizardPlates(directory, "").empty());

    std::string many;
    for (int i = 0; i < 40; ++i) many += "\r\n8020" + std::to_string(10 + i) + "|板块#BK@板块";
    EXPECT_EQ(FindWizardPlates(many + "\r\n", "BK").size(), 30u);
}

TEST(KeyboardWizardTest, KeyCodesOfQtKeys) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code, state;
    } cases[] = {
        {Qt::Key_B, Qt::NoModifier, 66, 0},        {Qt::Key_7, Qt::NoModifier, 55, 0},
        {Qt::Key_7, Qt::KeypadModifier, 103, 0},   {Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Qt::Key_Backspace, Qt::NoModifier, 8, 0}, {Qt::Key_Down, Qt::NoModifier, 40, 0},
        {Qt::Key_Semicolon, Qt::NoModifier, 0, 0}, {Qt::Key_C, Qt::ControlModifier | Qt::AltModifier, 67, 5},
        {Qt::Key_F1, Qt::ShiftModifier, 0, 2},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(WizardKeyCode(event), c.code) << c.key;
        EXPECT_EQ(WizardModifierState(event), c.state) << c.key;
    }
}

class KeyboardWizardWindowTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        ASSERT_TRUE(WriteDataFile(DataFilePath(kPlateDirectoryFile), kDirectory));
        sectorWindowOpenMode.store(2);
        window_ = OpenSectorWindow();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        currentPlateCode.Set("801009");
        currentPlateName.Set("旧板块");
    }
    QWidget* Panel() const { return window_->Control<QWidget>("分组框EX1"); }
    KitEdit* Box() const { return window_->Control<KitEdit>("编辑框EX1"); }
    SuperList* Results() const { return window_->Control<SuperList>("超级列表框_键盘精灵"); }
    SuperList* Stocks() const { return window_->Control<SuperList>("超级列表框_涨停"); }
    // Types with the stock list focused: each key goes where the focus is at that moment.
    void TypeIntoTheWindow(const char* keys) {
        Stocks()->setFocus();
        for (const char* k = keys; *k; ++k) {
            QWidget* focus = window_->focusWidget();
            QTest::keyClick(focus ? focus : Stocks(), *k);
        }
    }
    bool Asked(const std::string& part) const {
        for (const RecordedRequest& r : server_.Requests())
            if (r.query.find(part) != std::string::npos) return true;
        return false;
    }

    SectorWindow* window_ = nullptr;
};

TEST_F(KeyboardWizardWindowTest, TypingAnywhereSearchesThePlates) {
    EXPECT_TRUE(Panel()->isHidden());
    TypeIntoTheWindow("bdt");
    EXPECT_FALSE(Panel()->isHidden());
    EXPECT_EQ(window_->focusWidget(), Box());
    EXPECT_EQ(Box()->Text(), "BDT");
    ASSERT_EQ(Results()->RowCount(), 3);
    EXPECT_EQ(Results()->Text(0, 0), "BDT");
    EXPECT_EQ(Results()->Text(0, 1), "801001|半导体");
    EXPECT_EQ(Results()->Text(0, 2), "");
    EXPECT_EQ(Results()->Text(0, 3), "半导体");
    EXPECT_EQ(Results()->RowHeight(0), 25);
    EXPECT_EQ(Results()->TextColor(0, 1), 0xFFC0C0C0u);
    EXPECT_EQ(Results()->CurrentRow(), 0);

    // Down wraps from the last row to the first; Up stops at the first.
    for (int row : {1, 2, 0}) {
        QTest::keyClick(Box(), Qt::Key_Down);
        EXPECT_EQ(Results()->CurrentRow(), row);
    }
    QTest::keyClick(Box(), Qt::Key_Up);
    EXPECT_EQ(Results()->CurrentRow(), 0);

    // Emptying the input hides the panel; Backspace in the empty box keeps it hidden.
    for (int i = 0; i < 3; ++i) QTest::keyClick(Box(), Qt::Key_Backspace);
    EXPECT_TRUE(Panel()->isHidden());
}

TEST_F(KeyboardWizardWindowTest, WhichKeysOpenThePanel) {
    const struct {
        int key, modifiers;
        bool shows;
    } cases[] = {{66, 0, true},
                 {97, 0, true},
                 {27, 0, false},
                 {112, 2, true},
                 {67, 5, true} /* a letter shows it, Ctrl+Alt or not */,
                 {112, 5, false},
                 {112, 1, true},
                 {112, 4, true}};
    for (const auto& c : cases) {
        Panel()->hide();
        OnSectorWindowKeyDown(*window_, c.key, c.modifiers);
        EXPECT_EQ(!Panel()->isHidden(), c.shows) << c.key << " " << c.modifiers;
    }
    Panel()->hide();
    QTest::keyClick(Stocks(), Qt::Key_Escape);
    EXPECT_TRUE(Panel()->isHidden());
    QTest::keyClick(window_->Control<QWidget>("搜索框"), Qt::Key_A);
    EXPECT_TRUE(Panel()->isHidden()) << "another edit box keeps its keys";
}

TEST_F(KeyboardWizardWindowTest, AnInputMethodComposesInTheBox) {
    QInputMethodEvent composing(QStringLiteral("xin"), {});
    QApplication::sendEvent(Stocks(), &composing);
    EXPECT_EQ(window_->focusWidget(), Box());
    EXPECT_TRUE(Panel()->isHidden()) << "a composition only focuses the box";
    EXPECT_EQ(imeKeyCode.load(), kImeKeyCode);

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("半导"));
    QApplication::sendEvent(Box(), &commit);
    EXPECT_FALSE(Panel()->isHidden());
    EXPECT_EQ(Box()->Text(), "半导");
    EXPECT_EQ(imeKeyCode.load(), 0);
    EXPECT_EQ(Results()->RowCount(), 2);
    EXPECT_EQ(currentPlateCode.Get(), "801009") << "the commit picks nothing";

    // An Enter that ends a composition picks nothing either.
    imeKeyCode.store(kImeKeyCode);
    PickWizardStockOnEnter(*window_, 13);
    EXPECT_EQ(imeKeyCode.load(), 0);
    EXPECT_FALSE(Panel()->isHidden());
    EXPECT_EQ(currentPlateCode.Get(), "801009");
}

TEST_F(KeyboardWizardWindowTest, EnterPicksThePlateAndLoadsItsViewsOfTheTradingDate) {
    window_->Control<KitMultiButton>("多功能按钮_时间")->SetCaption("2024-02-01");
    stockListPage.store(5);
    TypeIntoTheWindow("jqr");
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_TRUE(Panel()->isHidden());
    EXPECT_EQ(currentPlateCode.Get(), "801003");
    EXPECT_EQ(currentPlateName.Get(), "机器人");
    EXPECT_EQ(window_->Control<KitLabel>("标签_爆发原因")->Text(), "机器人");
    EXPECT_EQ(Stocks()->HeaderText(2, 1), "02-08");
    EXPECT_EQ(stockListPage.load(), 1);
    EXPECT_EQ(Box()->Text(), "");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Asked("a=ZhiShuStockList_W8") && Asked("a=SonPlate_Info") && Asked("StockID=801003"); },
        5000));
    for (const RecordedRequest& r : server_.Requests())
        if (r.query.find("a=ZhiShuStockList_W8") != std::string::npos) {
            EXPECT_NE(r.query.find("PlateID=801003&"), std::string::npos)
                << "the live list of the trading date";
        }

    // A code that is not six characters changes the plate but loads nothing.
    TypeIntoTheWindow("dm");
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(currentPlateCode.Get(), "80105");
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_FALSE(Asked("80105"));

    // Enter without a result keeps the plate.
    TypeIntoTheWindow("zzz");
    QTest::keyClick(Box(), Qt::Key_Return);
    EXPECT_EQ(currentPlateCode.Get(), "80105");
    EXPECT_TRUE(Panel()->isHidden());

    // A click on a row picks it whatever its code.
    TypeIntoTheWindow("bdt");
    PickWizardStock(*window_, 1);
    EXPECT_EQ(currentPlateCode.Get(), "801002");
    EXPECT_EQ(currentPlateName.Get(), "半导体设备");
}

TEST_F(KeyboardWizardWindowTest, AClickElsewhereOnceThePanelLostTheFocusHidesIt) {
    TypeIntoTheWindow("bd");
    ASSERT_FALSE(Panel()->isHidden());
    EXPECT_EQ(wizardFocusLeft.load(), 0);
    // The click gives the stock list the focus first, so the panel has lost it.
    QTest::mouseClick(Stocks()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(Panel()->isHidden());
    EXPECT_EQ(Box()->Text(), "");
    EXPECT_EQ(wizardFocusLeft.load(), 1);
}

}  // namespace
