#pragma once
// The 板块异动 view: the latest XuanGuBao newsflash messages of the sector-move channel.
#include <string>
#include <string_view>
#include <vector>

#include "common/list_rows.h"

class QWidget;

// GET of the newsflash host: 20 messages of subject 35.
std::string NewsflashUrl();

// Elements of an item of 列表框_板块异动.
enum NewsflashElement { kNewsflashTime = 0, kNewsflashTitle = 1 };
inline constexpr int kNewsflashItemHeight = 70;

// The messages the request asks for ("limit=20").
inline constexpr int kNewsflashMessagesAsked = 20;
// One row per message of the first 20 of data.messages, in answer order: its time of day and title
// (white). A title holding "资金流向" or "上午复盘" anywhere is left out, and so is a message without
// its id or title or with the id of an earlier message.
std::vector<ListRow> NewsflashRows(std::string_view answer);

// Worker: newsflashText replaced by the answer.
void FetchSectorNewsflash();
// Window creation: the item template of 列表框_板块异动.
void LayoutNewsflashList(QWidget& window);
// Window thread, on view 2: the list rebuilt from newsflashText.
void ShowSectorNewsflash(QWidget& window);
