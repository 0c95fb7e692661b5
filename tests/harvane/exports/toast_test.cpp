#include "harvane/exports/toast.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/kit/controls.h"
#include "common/kit/kit.h"
#include "harvane/state/globals.h"

namespace {

class ToastTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitGlobals();
        saved_ = CurrentToastTimings();
        SetToastTimings({40, 1000, 40});
        window_.resize(800, 600);
        templateBox_ = Named(new KitGroupBox({}, &window_), "分组框_弹出提示1");
        templateBox_->hide();
        window_.show();
    }
    void TearDown() override { SetToastTimings(saved_); }

    QList<QWidget*> Notes() const { return window_.findChildren<QWidget*>(QStringLiteral("弹出提示")); }

    // Waits until no note is left (or the time is up).
    void WaitForAllGone(int ms = 3000) { QTRY_COMPARE_WITH_TIMEOUT(Notes().size(), 0, ms); }

    QWidget window_;
    KitGroupBox* templateBox_ = nullptr;
    ToastTimings saved_;
};

}  // namespace

TEST_F(ToastTest, WidthFollowsTheGbkLength) {
    EXPECT_EQ(ToastWidth("标记成功，重启通达信查看标记信息"), 306);
    EXPECT_EQ(ToastWidth("成功导入重启通达信查看自定义板块"), 306);
    EXPECT_EQ(ToastWidth(""), 50);
    EXPECT_EQ(ToastWidth("ok"), 66);
}

TEST_F(ToastTest, SlotsAreTheFirstFreeTops) {
    EXPECT_EQ(TakeToastSlot(), 20);
    EXPECT_EQ(TakeToastSlot(), 30);
    EXPECT_EQ(TakeToastSlot(), 40);
    EXPECT_TRUE(FindToastSlot(30, true));
    EXPECT_FALSE(FindToastSlot(30, false));
    EXPECT_EQ(TakeToastSlot(), 30);
    EXPECT_FALSE(FindToastSlot(55, true));
}

TEST_F(ToastTest, ThreeNotesStackAndGoAway) {
    QWidget* a = ShowToast("标记成功，重启通达信查看标记信息", templateBox_, &window_);
    QWidget* b = ShowToast("标记成功，重启通达信查看标记信息", templateBox_, &window_);
    QWidget* c = ShowToast("成功", templateBox_, &window_);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->y(), 10);  // each starts at 10 and slides down
    EXPECT_EQ(a->width(), 306);
    EXPECT_EQ(a->height(), 60);
    EXPECT_EQ(a->x(), (800 - 306) / 2);
    EXPECT_EQ(c->width(), 8 * 4 + 50);
    EXPECT_EQ(a->findChild<QLabel*>(QStringLiteral("弹出提示_文本"))->text(),
              QStringLiteral("标记成功，重启通达信查看标记信息"));
    EXPECT_FALSE(a->findChild<QLabel*>(QStringLiteral("弹出提示_图标"))->pixmap().isNull());
    EXPECT_TRUE(a->testAttribute(Qt::WA_TransparentForMouseEvents));

    QTRY_COMPARE_WITH_TIMEOUT(c->y(), 40, 900);  // the slides are over, the waits are not
    EXPECT_EQ(a->y(), 20);
    EXPECT_EQ(b->y(), 30);
    EXPECT_EQ(c->y(), 40);
    EXPECT_EQ(toastControls.Get(), (NumberList{20, 30, 40}));

    WaitForAllGone();
    EXPECT_TRUE(toastControls.Get().empty());
    EXPECT_FALSE(toastIcons.Get()[0].empty());  // the icon is kept for the run
}

TEST_F(ToastTest, WindowStaysResponsiveWhileANoteWaits) {
    auto* button = new QPushButton("x", &window_);
    button->setGeometry(10, 500, 80, 30);
    button->show();
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] {
        ++clicks;
        ShowToast("第二条", templateBox_, &window_);
    });
    QWidget* first = ShowToast("第一条", templateBox_, &window_);
    QTRY_COMPARE_WITH_TIMEOUT(first->y(), 20, 900);
    QTest::mouseClick(button, Qt::LeftButton);  // during the first note's wait
    EXPECT_EQ(clicks, 1);
    auto notes = Notes();
    ASSERT_EQ(notes.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(notes[1]->y(), 30, 900);
    EXPECT_EQ(first->y(), 20);
    WaitForAllGone();
}

TEST_F(ToastTest, ClosingNoteFreesItsSlot) {
    SetToastTimings({20, 100, 1500});
    QPointer<QWidget> first = ShowToast("一", templateBox_, &window_);
    QTRY_VERIFY_WITH_TIMEOUT(toastControls.Get().empty(), 900);  // the first note is closing now
    QWidget* second = ShowToast("二", templateBox_, &window_);
    QTRY_COMPARE_WITH_TIMEOUT(second->y(), 20, 900);
    EXPECT_EQ(Notes().size(), 2);
    ASSERT_TRUE(first);
    EXPECT_LT(first->y(), 20);
    WaitForAllGone();
}
