#pragma once
// Tab 3 of the plate lists, the selected sectors (精选板块) of the day D on 多功能按钮_时间: strong
// plates and sub-plates of D whose volume jumped to more than 1.5 times the day before and that hold a
// limit-up stock. Candidates come from two passes (the strength ranking, then the change ranking,
// each with the strong sub-plates of its plates); each is then checked against its daily candles and
// its stock list. 标签_爆量板块 tells the progress.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harvane/sectors/theme_list.h"  // ThemeListRow

class SectorWindow;

// ---- plain parts ---------------------------------------------------------------------------------------

inline constexpr double kStrongPlate = 1000;
inline constexpr double kRisingPlate = 2;  // percent
inline constexpr double kVolumeJump = 1.5;
// The rows both rankings are asked for (st=) and read up to.
inline constexpr int kSelectedSectorRankingRows = 100;

struct SubPlateItem {
    std::string code, name, strength;
};
// The sub-plates of a sub-plate answer, in answer order (List[j] elements 0, 1, 2), at most
// kSubPlateRows; an entry without a code or a name is left out.
std::vector<SubPlateItem> ParseSubPlateItems(std::string_view answer);

// The sub-plate answer of a plate code (a request on a worker; tests answer from a table).
using SubPlateSource = std::function<std::string(const std::string& plateCode)>;
// Pass 1 over a strength-ranking answer: per plate its sub-plates above 1000, then the plate itself
// unless its strength is below 1000, which ends the pass. Lines "code|name" CRLF; no duplicate test.
// False when the answer holds no ranking (it did not come).
bool CollectStrengthCandidates(std::string_view rankingAnswer, const SubPlateSource& subPlates,
                               std::string& candidates);
// Pass 2 over a change-ranking answer: the same with codes not listed yet; a plate whose change is
// below 2 % ends the pass. False when the answer holds no ranking.
bool CollectChangeCandidates(std::string_view changeAnswer, const SubPlateSource& subPlates,
                             std::string& candidates);

struct VolumeJump {
    double ratio = 0;              // volume of D / volume of the day before, 2 places
    std::optional<double> change;  // change of the close on D in percent, 2 places; none without a close
};
// The jump of a plate on D from its daily candles (and, for D = the trading date before the day's bar
// exists, today's candle against the newest daily bar); nullopt when D has no bar, no bar before it,
// D's bar has no volume, or a divisor is 0 or missing. D's bar without a close gives no change.
// `failed`, when given, tells whether an answer the jump needs did not come (no list of days `x` in
// the daily answer, no volumes `vol` in today's): no jump then.
std::optional<VolumeJump> PlateVolumeJump(std::string_view todayAnswer, std::string_view dailyAnswer,
                                          std::string_view day, std::string_view tradingDate,
                                          bool* failed = nullptr);
// Whether the first stock of a limit-ups-first stock list answer is sealed (IsSealedAtLimitUp); false
// for a failed answer, one without stocks, or a first stock without its seal amount.
bool PlateHasLimitUp(std::string_view stockListAnswer);
// What of a run did not come: either ranking, and the plates whose candles or stock list could not be
// had (each a candidate left unchecked; plates the list never shows are not counted).
struct SelectedSectorFailures {
    bool strengthRanking = false, changeRanking = false;
    int klinePlates = 0, stockPlates = 0;
    bool Any() const { return strengthRanking || changeRanking || klinePlates > 0 || stockPlates > 0; }
};
// Shows `note` on 标签_爆量板块 at the foot of the plate list, over rows that came while another part of
// their load failed; "" hides it. Another tab's list or a new load of the list keeps no such note.
// Window thread.
void ShowPlateListPartNote(SectorWindow& window, const std::string& note);
// The note that names what failed, "强度排行、3个板块的K线 数据获取失败 <day>"; "" when nothing did.
std::string SelectedSectorsFailureNote(const SelectedSectorFailures& failures, std::string_view day);
// The row of the `index`-th kept candidate (from 0); a jump without a change shows an empty cell.
ThemeListRow BuildSelectedSectorRow(int index, const std::string& code, const std::string& name,
                                    const VolumeJump& jump, const std::string& day);

// ---- the load ----------------------------------------------------------------------------------------

// The whole run for the day on 多功能按钮_时间, on a worker: the progress texts in order, the rows as
// they pass; a newer plate-list load (another tab, another run) supersedes it. A list left empty says
// why: the failed-load note with the day when any part of the run did not come (a ranking, a plate's
// candles or stock list), else the no-data note. A list with rows of a run that failed in part keeps
// 标签_爆量板块 showing the note that names what failed; otherwise the label hides at the end.
// Window thread.
void LoadSelectedSectors(SectorWindow& window);
