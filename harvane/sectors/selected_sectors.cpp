#include "harvane/sectors/selected_sectors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <unordered_set>

#include "common/datetime.h"
#include "common/http_request.h"
#include "common/json_reader.h"
#include "common/kit/controls.h"
#include "common/kit/empty_view.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/list_rows.h"
#include "common/threads.h"
#include "harvane/boards/cache_days.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/boards/plate_directory.h"
#include "harvane/sectors/plate_kline.h"
#include "harvane/sectors/plate_lists.h"
#include "harvane/sectors/plate_stock_query.h"
#include "harvane/sectors/sector_dates.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/theme_list_view.h"
#include "harvane/state/globals.h"

namespace {

constexpr double kMargin = 1e-7;
constexpr int kLabelLeft = 12, kLabelTop = 36, kLabelWidth = 300, kLabelHeight = 24;
constexpr const char* kLabelPlacerName = "selected_sectors_label_placer";

// Where 标签_爆量板块 stands over the plate list: the progress texts at its top, as they always were, a
// run's closing note at its bottom edge over the list's own background (no row shows through it),
// kept there as the list changes size.
class LabelPlacer : public QObject {
  public:
    explicit LabelPlacer(KitLabel* label) : QObject(label), label_(label) {
        setObjectName(QString::fromLatin1(kLabelPlacerName));
        label->parentWidget()->installEventFilter(this);
    }
    void SetAtBottom(bool atBottom) {
        atBottom_ = atBottom;
        Place();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_->parentWidget() && event->type() == QEvent::Resize) Place();
        return QObject::eventFilter(watched, event);
    }

  private:
    void Place() {
        const QWidget* list = label_->parentWidget();
        label_->setAutoFillBackground(atBottom_);
        if (atBottom_) {
            QPalette palette = label_->palette();
            palette.setColor(QPalette::Window, list->palette().color(QPalette::Base));
            label_->setPalette(palette);
            // Above the list's scroll bar.
            label_->setGeometry(kLabelLeft, list->height() - kLabelHeight - 20,
                                std::max(kLabelWidth, list->width() - 2 * kLabelLeft), kLabelHeight);
        } else {
            label_->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight);
        }
    }
    KitLabel* label_;
    bool atBottom_ = false;
};

void PlaceLabel(KitLabel& label, bool atBottom) {
    auto* placer = static_cast<LabelPlacer*>(
        label.findChild<QObject*>(QString::fromLatin1(kLabelPlacerName), Qt::FindDirectChildrenOnly));
    if (!placer) placer = new LabelPlacer(&label);
    placer->SetAtBottom(atBottom);
}
constexpr std::uint32_t kRowGrey = 0xFFC0C0C0u;

double Rounded(double value) {
    return std::round(value * 100) / 100;
}

// The codes of a candidate text.
std::unordered_set<std::string> CandidateCodes(std::string_view candidates) {
    std::unordered_set<std::string> codes;
    std::size_t start = 0;
    while (start < candidates.size()) {
        std::size_t end = candidates.find("\r\n", start);
        if (end == std::string_view::npos) end = candidates.size();
        const std::string_view line = candidates.substr(start, end - start);
        codes.emplace(line.substr(0, line.find('|')));
        start = end + 2;
    }
    return codes;
}

// Adds the sub-plates above the strength bar; `onlyNew` skips codes already listed.
void AddStrongSubPlates(const std::string& plateCode, const SubPlateSource& subPlates, bool onlyNew,
                        std::string& candidates) {
    for (const SubPlateItem& sub : ParseSubPlateItems(subPlates(plateCode))) {
        if (TextToNumber(sub.strength) - kStrongPlate <= kMargin) continue;
        if (onlyNew && CandidateCodes(candidates).count(sub.code)) continue;
        candidates += sub.code + "|" + sub.name + "\r\n";
    }
}

// One daily bar: its day ("yyyy-MM-dd"), close and volume (none where the answer lacks them).
struct Bar {
    std::string day;
    std::optional<double> close, volume;
};
std::vector<Bar> ReadBars(std::string_view answer) {
    std::vector<Bar> bars;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return bars;
    const int n = reader.GetCount(JsonPath().Key("x"));
    for (int k = 0; k < n; ++k) {
        const std::size_t i = std::size_t(k);
        bars.push_back({ReformatDateText(reader.GetText(JsonPath().Key("x").Index(i)), 1),
                        reader.FindNumber(JsonPath().Key("y").Index(i).Index(1)),
                        reader.FindNumber(JsonPath().Key("vol").Index(i))});
    }
    return bars;
}

// The jump of `now` over `before`; nullopt when a divisor is 0 or missing, or `now` has no volume. A
// close `now` lacks gives no change.
std::optional<VolumeJump> JumpOf(const Bar& now, const Bar& before) {
    const double beforeVolume = before.volume.value_or(0), beforeClose = before.close.value_or(0);
    if (beforeVolume == 0 || beforeClose == 0 || !now.volume) return std::nullopt;
    VolumeJump jump{Rounded(*now.volume / beforeVolume), std::nullopt};
    if (now.close) jump.change = Rounded((*now.close - beforeClose) / beforeClose * 100);
    return jump;
}

// The run's steps on its worker: the candidates, then each candidate's check; it stops early once
// superseded.
// Returns the run's failure note when it kept rows (see SelectedSectorsFailureNote), else "".
std::string RunSelectedSectors(const std::string& day, const std::string& tradingDate,
                               const std::function<bool()>& superseded,
                               const std::function<void(const std::string&)>& progress,
                               const std::function<void(std::function<void(SectorWindow&)>)>& post) {
    post([](SectorWindow& w) {
        if (auto* list = w.Control<SuperList>("超级列表框_题材列表")) list->DeleteAllRows();
    });
    progress("正在整理精选板块...");
    selectedSectorCandidates.Set({});
    const SubPlateSource subPlates = [&](const std::string& code) {
        return superseded() ? std::string() : HttpRequest(ThemeSubPlateUrl(code, day, tradingDate));
    };
    std::string candidates;
    SelectedSectorFailures failures;
    failures.strengthRanking = !CollectStrengthCandidates(
        HttpRequest(ThemeRankingUrl(day, tradingDate, kSelectedSectorRankingRows)), subPlates, candidates);
    progress("精选板块整理完毕...");
    const std::string changes =
        superseded() ? std::string()
                     : HttpRequest(PlateChangeRankingUrl(day, tradingDate, kSelectedSectorRankingRows));
    progress("开始整理涨幅板块...");
    failures.changeRanking = !CollectChangeCandidates(changes, subPlates, candidates);
    selectedSectorCandidates.Set(candidates);
    progress("涨幅板块整理完毕...");
    progress("准备插入题材列表...");

    const bool live = IsSectorDayLive(day, tradingDate);
    int kept = 0;
    std::size_t start = 0;
    while (start < candidates.size() && !superseded()) {
        std::size_t end = candidates.find("\r\n", start);
        if (end == std::string::npos) end = candidates.size();
        const std::string line = candidates.substr(start, end - start);
        start = end + 2;
        const std::string code = line.substr(0, line.find('|'));
        const std::string name = line.substr(line.find('|') + 1);
        bool klineFailed = false;
        const auto jump = PlateVolumeJump(HttpRequest(KLineTodayUrl(code)),
                                          HttpRequest(KLineHistoryUrl(code)), day, tradingDate, &klineFailed);
        // A plate the list never shows is no plate left unchecked.
        if (IsHiddenRankingPlate(name)) continue;
        if (klineFailed) ++failures.klinePlates;
        if (!jump || jump->ratio - kVolumeJump <= kMargin) continue;
        const std::string stocks =
            KaiPanLaGet(live ? KaiPanLaHost::kLive : KaiPanLaHost::kHistory,
                        PlateStockListQuery(live, code, day, "5", "1", kRankLimitUpsFirst));
        if (!AnswerHoldsArray(stocks, "list")) ++failures.stockPlates;
        if (!PlateHasLimitUp(stocks)) continue;
        progress("正在插入" + name);
        post([row = BuildSelectedSectorRow(kept++, code, name, *jump, day)](SectorWindow& w) {
            if (auto* list = w.Control<SuperList>("超级列表框_题材列表")) AddThemeListRow(*list, row);
        });
    }
    progress("插入完毕");
    // A list left empty says why: the failed-load note with the day when any part of the run failed,
    // else the no-data note. One with rows names in the progress label what failed.
    post([failed = failures.Any(), day](SectorWindow& w) {
        NoteLoadOutcome(w.Control<SuperList>("超级列表框_题材列表"), failed, day);
    });
    return kept > 0 ? SelectedSectorsFailureNote(failures, day) : std::string();
}

}  // namespace

// ---- plain parts ---------------------------------------------------------------------------------------

std::vector<SubPlateItem> ParseSubPlateItems(std::string_view answer) {
    std::vector<SubPlateItem> items;
    JsonReader reader;
    if (!reader.ParseJsonText(answer)) return items;
    const JsonPath list = JsonPath().Key("List");
    const int n = std::min(reader.GetCount(list), int(kSubPlateRows));
    std::unordered_set<std::string> codes;
    for (int j = 0; j < n; ++j) {
        const auto at = [&](int k) {
            return reader.GetText(JsonPath(list).Index(std::size_t(j)).Index(std::size_t(k)));
        };
        SubPlateItem item{at(0), at(1), at(2)};
        if (item.code.empty() || item.name.empty()) continue;  // no plate: no candidate, no request for it
        if (!codes.insert(item.code).second) continue;         // the same sub-plate again
        items.push_back(std::move(item));
    }
    return items;
}

bool CollectStrengthCandidates(std::string_view rankingAnswer, const SubPlateSource& subPlates,
                               std::string& candidates) {
    const auto plates = ParseThemeRanking(rankingAnswer, kSelectedSectorRankingRows);
    for (const ThemeRankingItem& plate : plates ? *plates : std::vector<ThemeRankingItem>{}) {
        AddStrongSubPlates(plate.code, subPlates, false, candidates);
        if (TextToNumber(plate.strength) - kStrongPlate < -kMargin) break;
        candidates += plate.code + "|" + plate.name + "\r\n";
    }
    return plates.has_value();
}

bool CollectChangeCandidates(std::string_view changeAnswer, const SubPlateSource& subPlates,
                             std::string& candidates) {
    const auto plates = ParsePlateChangeRanking(changeAnswer, kSelectedSectorRankingRows);
    for (const RankingItem& plate : plates ? *plates : std::vector<RankingItem>{}) {
        AddStrongSubPlates(plate.code, subPlates, true, candidates);
        if (TextToNumber(plate.change) - kRisingPlate < -kMargin) break;
        if (!CandidateCodes(candidates).count(plate.code))
            candidates += plate.code + "|" + plate.name + "\r\n";
    }
    return plates.has_value();
}

std::optional<VolumeJump> PlateVolumeJump(std::string_view todayAnswer, std::string_view dailyAnswer,
                                          std::string_view day, std::string_view tradingDate, bool* failed) {
    if (failed) *failed = !AnswerHoldsArray(dailyAnswer, "x");
    const std::vector<Bar> bars = ReadBars(dailyAnswer);
    const int n = int(bars.size());
    if (n == 0) return std::nullopt;
    if (day == tradingDate) {
        if (bars.back().day != tradingDate) {
            // The day has no daily bar yet: today's live candle against the newest bar.
            JsonReader today;
            if (!ReadListAnswer(today, todayAnswer, "vol")) {  // today's candle did not come
                if (failed) *failed = true;
                return std::nullopt;
            }
            const Bar now{std::string(tradingDate), today.FindNumber(JsonPath().Key("y").Index(0).Index(1)),
                          today.FindNumber(JsonPath().Key("vol").Index(0))};
            return JumpOf(now, bars.back());
        }
        return n >= 2 ? JumpOf(bars[std::size_t(n - 1)], bars[std::size_t(n - 2)]) : std::nullopt;
    }
    for (int k = n - 1; k >= 0; --k)
        if (bars[std::size_t(k)].day == day)
            return k >= 1 ? JumpOf(bars[std::size_t(k)], bars[std::size_t(k - 1)]) : std::nullopt;
    return std::nullopt;
}

bool PlateHasLimitUp(std::string_view stockListAnswer) {
    JsonReader reader;
    if (!reader.ParseJsonText(stockListAnswer)) return false;
    const JsonPath first = JsonPath().Key("list").Index(0);
    if (!reader.HasPath(first)) return false;
    return IsSealedAtLimitUp(reader.GetText(JsonPath(first).Index(plate_stock_field::kSealAmount)));
}

void ShowPlateListPartNote(SectorWindow& window, const std::string& note) {
    auto* label = window.Control<KitLabel>("标签_爆量板块");
    if (!label) return;
    if (note.empty()) {
        label->hide();
        return;
    }
    label->SetText(note);
    PlaceLabel(*label, true);
    label->show();
    label->raise();
}

std::string SelectedSectorsFailureNote(const SelectedSectorFailures& failures, std::string_view day) {
    std::vector<std::string> parts;
    if (failures.strengthRanking) parts.push_back("强度排行");
    if (failures.changeRanking) parts.push_back("涨幅排行");
    if (failures.klinePlates > 0) parts.push_back(std::to_string(failures.klinePlates) + "个板块的K线");
    if (failures.stockPlates > 0) parts.push_back(std::to_string(failures.stockPlates) + "个板块的个股");
    if (parts.empty()) return {};
    std::string note;
    for (const std::string& part : parts) note += (note.empty() ? "" : "、") + part;
    return note + " " + FailedLoadNote(day);
}

ThemeListRow BuildSelectedSectorRow(int index, const std::string& code, const std::string& name,
                                    const VolumeJump& jump, const std::string& day) {
    ThemeListRow r;
    r.row.height = kThemeListRowHeight;
    r.row.Set(0, std::to_string(index), kRowGrey);
    r.row.Set(1, name + "\r\n\r\n", kCellDarkOrange);
    r.row.Set(2, RoundedText(jump.ratio, 2), kRowGrey);
    r.row.Set(3, jump.change ? RoundedText(*jump.change, 2) + "%" : std::string(), kCellRed);
    r.row.Set(4, day, kRowGrey);
    r.row.Set(5, code);
    r.code = code;
    return r;
}

// ---- the load ----------------------------------------------------------------------------------------

void LoadSelectedSectors(SectorWindow& window) {
    CheckWindowThread("LoadSelectedSectors");
    auto* dayButton = window.Control<KitMultiButton>("多功能按钮_时间");
    const std::string day = dayButton ? dayButton->Caption() : std::string();
    const std::string tradingDate = LatestTradingDate();
    SetEmptyViewNote(window.Control<SuperList>("超级列表框_题材列表"), "");  // not this run's
    // The run is a load of the plate list: another tab's load, or a newer run, supersedes it. The
    // progress label belongs to the newest run, which hides it when it ends, superseded or not.
    static std::atomic<std::uint64_t> newestRun{0};
    const std::uint64_t run = ++newestRun;
    LoadGeneration loads = window.PlateListLoads();
    const LoadGeneration::Token load = loads.Begin();
    const QPointer<SectorWindow> target(&window);
    StartThread([day, tradingDate, run, loads, load, target](int) {
        const auto post = [&](std::function<void(SectorWindow&)> work) {
            PostToSectorWindow(target, loads, load, std::move(work));
        };
        const auto superseded = [&] { return !loads.IsCurrent(load); };
        const auto progress = [&](const std::string& text) {
            post([text](SectorWindow& w) {
                if (auto* label = w.Control<KitLabel>("标签_爆量板块")) {
                    PlaceLabel(*label, false);
                    label->SetText(text);
                    label->show();
                    label->raise();
                }
            });
        };
        const std::string note = RunSelectedSectors(day, tradingDate, superseded, progress, post);
        RunOnWindowThread(QCoreApplication::instance(), [target, run, loads, load, note] {
            if (!target || newestRun.load() != run) return;
            // The rows of a run that failed in part stay under the label that says which part. A run
            // superseded on this tab hides its progress; another tab's list has a note of its own.
            auto* tabs = target->Control<KitTabs>("选择夹_连板标识");
            if (loads.IsCurrent(load))
                ShowPlateListPartNote(*target, note);
            else if (!tabs || tabs->Current() == 3)
                ShowPlateListPartNote(*target, {});
        });
    });
}
