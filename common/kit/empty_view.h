#pragma once
// The one line an empty list, table or chart shows about why it is empty.
#include <string>
#include <string_view>

class QWidget;

// The one line an empty list, table or chart shows about why it is empty, centred over it: the
// request failed (FailedLoadNote) or the day has no rows (kNoDataNote). "" removes it. Over a list or a
// table the line shows only while it has no rows (whileEmpty; a grid that keeps its layout of empty
// cells passes false and decides itself); a chart shows it until it is removed. No message box.
inline constexpr std::string_view kNoDataNote = "无数据";
std::string FailedLoadNote(std::string_view day = {});  // "数据获取失败" and the day, when there is one
void SetEmptyViewNote(QWidget* view, const std::string& note, bool whileEmpty = true);
// After a load: the failed-load note with the day when the request failed, else kNoDataNote.
void NoteLoadOutcome(QWidget* view, bool failed, std::string_view day = {}, bool whileEmpty = true);
// The line set on `view` ("" when none); whether it shows now.
std::string EmptyViewNote(const QWidget* view);
bool EmptyViewNoteShown(const QWidget* view);
