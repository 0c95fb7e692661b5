#pragma once
// The two controls of the leader-mining page that show a KaiPanLa theme day beside its limit-up list:
// the pullback list `超级列表框_大面` and the rise-reason label `标签_题材上涨理由`.
//
// The loaders (theme_limit_up_cache.h, boom_reason.h) return rows and texts; these routines take them
// from any thread and write them on the window thread (at once when called there), each into the
// control of that name inside `window` (the page or the main window holding it). A newer write
// supersedes an older one still waiting.
#include <string>
#include <vector>

#include "common/list_rows.h"

class QWidget;
class KitLabel;
class SuperList;

inline constexpr const char* kPullbackListName = "超级列表框_大面";
inline constexpr const char* kBoomReasonLabelName = "标签_题材上涨理由";

// `超级列表框_大面`: columns 编号, 股票 (name and code on two lines), 涨幅, 题材, 代码 (hidden); rows 40
// high.
SuperList* CreatePullbackList(QWidget* parent);
// `标签_题材上涨理由`: one line of text, empty at start.
KitLabel* CreateBoomReasonLabel(QWidget* parent);

// Empties `超级列表框_大面` and writes the rows. Without rows the list says why: "数据获取失败" and the
// day ("MM-dd") when its answer failed, else "无数据".
void ShowThemePullbackRows(QWidget* window, std::vector<ListRow> rows, bool failed = false,
                           std::string day = {});
// Sets the caption of `标签_题材上涨理由`.
void ShowBoomReason(QWidget* window, std::string reason);
