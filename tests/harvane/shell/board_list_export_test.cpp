// The export button under the ladder list of the sentiment page, wired by the shell to the block export.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "common/kit/dialogs.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "harvane/sentiment/ladder_view.h"
#include "harvane/sentiment/sentiment_page.h"
#include "harvane/shell/page_handlers.h"
#include "harvane/state/globals.h"
#include "support/temp_folder.h"

TEST(BoardListExport, ButtonWritesTheLadderCodes) {
    InitGlobals();
    auto page = std::make_unique<SentimentPage>();
    AddLadderLists(page.get());
    ConnectTdxCommands(*page);
    auto* ladder = page->findChild<SuperList*>(QStringLiteral("超级列表框_连板"));
    auto* button = page->findChild<QPushButton*>(QStringLiteral("按钮_导出"));
    ASSERT_TRUE(ladder && button);
    ladder->AddRow({"贵州茅台\r\n600519", "3"});
    ladder->AddRow({"宁德时代\r\n300750", "2"});

    TempFolder dir;
    std::string title;
    SetFileDialogHook([&](const FileDialogRequest& request) {
        title = request.title;
        return dir.File("ladder.blk");
    });
    QTest::mouseClick(button, Qt::LeftButton);
    SetFileDialogHook(nullptr);
    EXPECT_EQ(title, "打开通达信自定义板块");
    EXPECT_EQ(dir.Read("ladder.blk"), "1600519\r\n0300750\r\n");
    page.reset();
    InitGlobals();
}
