#include "harvane/sectors/company_panels.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <algorithm>

#include "common/client_link.h"
#include "common/http_request.h"
#include "common/kit/charts.h"
#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/kit/super_list.h"
#include "common/kit/widgets.h"
#include "common/threads.h"
#include "harvane/sectors/company_profile.h"
#include "harvane/sectors/plate_stocks.h"
#include "harvane/sectors/sector_state.h"
#include "harvane/sectors/sector_window.h"
#include "harvane/sectors/stock_profile_tip.h"
#include "harvane/sectors/window_companion.h"
#include "harvane/state/settings.h"

namespace {

constexpr int kTipMs = 10000;
constexpr std::uint32_t kTipText = 0xFF000000u;
constexpr std::uint32_t kTipBack = 0xFFFFFFFFu;
constexpr std::uint32_t kBusinessText = 0xFFF5F5F5u;
constexpr std::uint32_t kBusinessBack = 0xFF0A2C2Au;
constexpr int kBusinessRowHeight = 35;

// The loads of each panel and what the competitor list shows, kept with the window. The window's
// first activation lays out the panels.
class PanelState : public QObject {
  public:
    explicit PanelState(QObject* window) : QObject(window) { window->installEventFilter(this); }
    LoadGeneration baseInfo, businesses, competitors, mainBusiness;
    std::string competitorsCode;  // the stock whose competitors the list shows (or is about to)
    std::vector<int> sliceRows;   // the main-business row of each slice of the pie

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parent() && event->type() == QEvent::WindowActivate && !activated_) {
            activated_ = true;
            if (auto* window = dynamic_cast<SectorWindow*>(watched)) ApplyCompanyPanelLayout(*window);
        }
        return false;
    }

  private:
    bool activated_ = false;
};

PanelState& StateOf(SectorWindow& window) {
    return WindowCompanion<PanelState>(window);
}

void ShowPanelTip(const std::string& text, QWidget* owner) {
    ShowTip(text, kTipMs, std::nullopt, owner, kTipText, kTipBack);
}

// The line a panel left empty by a load shows: the answer failed, or it held nothing.
std::string LoadNote(bool failed, bool empty) {
    if (failed) return FailedLoadNote();
    return empty ? std::string(kNoDataNote) : std::string();
}

// Each apply below also takes the line its panel shows while empty ("" for none): a load begins by
// emptying its panel without a line, so that nothing of the stock or the choice before stays.

void ApplyCompanyInfo(SectorWindow& window, const std::array<ListCell, 8>& cells, const std::string& note) {
    auto* list = window.Control<SuperList>("超级列表框_公司资料");
    if (!list) return;
    for (int row = 0; row < int(cells.size()) && row < list->RowCount(); ++row) {
        list->SetText(row, 1, cells[std::size_t(row)].text);
        list->SetTextColor(row, 1, cells[std::size_t(row)].colour);
    }
    SetEmptyViewNote(list, note, false);  // the list keeps its row titles
}

void ApplyCompetitors(SectorWindow& window, const CompetitorList& competitors, const std::string& note) {
    auto* list = window.Control<SuperList>("超级列表框_业务竞争力");
    if (!list) return;
    list->DeleteAllRows();
    SetEmptyViewNote(list, note);
    for (const ListRow& row : competitors.rows) AddListRow(*list, row);
    if (!competitors.rows.empty()) list->ScrollToRow(competitors.shownRow);
}

void ApplyBusinesses(SectorWindow& window, const std::vector<CompanyBusiness>& businesses,
                     const std::string& note) {
    companyBusinessLines.Set(CompanyBusinessLinesText(businesses));
    auto* table = window.Control<KitTable>("高级表格EX1");
    if (!table) return;
    SetEmptyViewNote(table, note);
    table->DeleteAllRows();
    table->DeleteAllColumns();
    for (std::size_t i = 0; i < businesses.size(); ++i) {
        const int column = table->AddColumn(BusinessColumnWidth(businesses[i].name));
        if (i == 0) table->SetRowHeight(table->AddRow(), kBusinessRowHeight);
        table->SetText(0, column, businesses[i].name);
        table->SetTextColor(0, column, kBusinessText);
        table->SetCellColor(0, column, kBusinessBack);
    }
    if (!businesses.empty()) table->setCurrentCell(0, 0);
}

void ApplyMainBusiness(SectorWindow& window, const MainBusinessStructure& structure,
                       const std::string& note) {
    auto* list = window.Control<SuperList>("超级列表框_主营结构");
    auto* pie = window.Control<PieChart>("饼型图_主营结构");
    if (list) {
        list->DeleteAllRows();
        SetEmptyViewNote(list, note);
    }
    if (pie) pie->ClearSlices();
    for (std::size_t i = 0; i < structure.rows.size(); ++i)
        if (list) list->SetCellSlotColor(AddListRow(*list, structure.rows[i]), 0, 0, structure.colours[i]);
    StateOf(window).sliceRows = structure.sliceRows;
    for (std::size_t s = 0; s < structure.sliceRows.size() && pie; ++s) {
        const std::size_t row = std::size_t(structure.sliceRows[s]);
        pie->AddSlice(structure.rows[row].Text(0), structure.sliceValues[s], structure.colours[row]);
    }
    if (auto* total = window.Control<KitLabel>("标签_主营收入")) total->SetText(structure.totalCaption);
}

}  // namespace

// ---- fetchers ------------------------------------------------------------------------------------------

void FetchCompanyPanels(SectorWindow& window, const std::string& code) {
    FetchCompanyBaseInfo(window, code);
    FetchBusinessCompetitiveness(window, code);
    auto* bar = window.Control<KitToolBar>("工具条_主营结构");
    if (bar && bar->Pressed() >= 0) FetchMainBusinessStructure(window, code, bar->Pressed() + 1);
}

void FetchCompanyBaseInfo(SectorWindow& window, const std::string& code) {
    CheckWindowThread("FetchCompanyBaseInfo");
    if (code.empty()) return;
    ApplyCompanyInfo(window, CompanyInfoCells({}), {});
    StartSectorLoad(window, StateOf(window).baseInfo, [code](const SectorPost& post) {
        const std::string answer = HttpRequest(CompanyBaseInfoUrl(code));
        const auto cells = CompanyInfoCells(answer);
        const bool empty =
            std::all_of(cells.begin(), cells.end(), [](const ListCell& c) { return c.text.empty(); });
        post([cells, note = LoadNote(CompanyInfoAnswerFailed(answer), empty)](SectorWindow& w) {
            ApplyCompanyInfo(w, cells, note);
        });
    });
}

void FetchBusinessCompetitiveness(SectorWindow& window, const std::string& code) {
    CheckWindowThread("FetchBusinessCompetitiveness");
    if (code.empty()) return;
    PanelState& state = StateOf(window);
    const int pressed = businessToolbarIndex.load();
    const int mode = pressed == 0 ? kCompetitorsByIncome : pressed == 1 ? kCompetitorsByGrossProfit : 0;
    // A new stock never keeps the competitors of the one before: without a query of its own the list
    // is emptied.
    const bool newStock = code != state.competitorsCode;
    LoadGeneration competitorLoads = state.competitors;
    const LoadGeneration::Token competitorToken = mode || newStock ? competitorLoads.Begin() : 0;
    if (competitorToken) {
        state.competitorsCode = code;
        ApplyCompetitors(window, {}, {});
    }
    ApplyBusinesses(window, {}, {});
    const std::string currentName = currentStockName.Get();
    const QPointer<SectorWindow> target(&window);
    StartSectorLoad(window, state.businesses, [=](const SectorPost& post) {
        const std::string answer = HttpRequest(CompanyBusinessListUrl(code));
        const auto businesses = ParseCompanyBusinesses(answer);
        const bool failed = BusinessListAnswerFailed(answer);
        post([businesses, note = LoadNote(failed, businesses.empty())](SectorWindow& w) {
            ApplyBusinesses(w, businesses, note);
        });
        if (!competitorToken || !competitorLoads.IsCurrent(competitorToken)) return;
        CompetitorList competitors;
        std::string note;  // without a ranking asked for (a new stock under 业务毛利率) the list stays empty
        if (mode && !businesses.empty()) {
            competitors = BuildCompetitorList(
                HttpRequest(CompetitorCompaniesUrl(code, mode, businesses.front().id)), mode, currentName);
            note = LoadNote(competitors.failed, competitors.rows.empty());
        } else if (mode) {
            note = LoadNote(failed, true);  // no business to rank the competitors in: why, as the table says
        }
        PostToSectorWindow(target, competitorLoads, competitorToken,
                           [competitors, note](SectorWindow& w) { ApplyCompetitors(w, competitors, note); });
    });
}

void FetchCompetitorCompanies(SectorWindow& window, const std::string& code, int mode,
                              const std::string& businessId) {
    CheckWindowThread("FetchCompetitorCompanies");
    PanelState& state = StateOf(window);
    state.competitorsCode = code;
    ApplyCompetitors(window, {}, {});
    const std::string currentName = currentStockName.Get();
    StartSectorLoad(window, state.competitors, [=](const SectorPost& post) {
        CompetitorList competitors;
        std::string note;
        if (mode == kCompetitorsByIncome || mode == kCompetitorsByGrossProfit) {
            competitors = BuildCompetitorList(HttpRequest(CompetitorCompaniesUrl(code, mode, businessId)),
                                              mode, currentName);
            note = LoadNote(competitors.failed, competitors.rows.empty());
        }
        post([competitors, note](SectorWindow& w) { ApplyCompetitors(w, competitors, note); });
    });
}

void FetchMainBusinessStructure(SectorWindow& window, const std::string& code, int category) {
    CheckWindowThread("FetchMainBusinessStructure");
    if (code.empty()) return;
    ApplyMainBusiness(window, {}, {});
    StartSectorLoad(window, StateOf(window).mainBusiness, [code, category](const SectorPost& post) {
        auto structure = BuildMainBusinessStructure(HttpRequest(MainBusinessStructureUrl(code)), category);
        post([structure, note = LoadNote(structure.failed, structure.rows.empty())](SectorWindow& w) {
            ApplyMainBusiness(w, structure, note);
        });
    });
}

// ---- handlers ----------------------------------------------------------------------------------------

void ShowBusinessCompetitiveness(SectorWindow& window, int button) {
    if (auto* bar = window.Control<KitToolBar>("工具条_业务竞争力")) bar->SetPressed(button);
    businessToolbarIndex.store(button);
    FetchBusinessCompetitiveness(window, currentStockCode.Get());
}

void ShowCompetitorsOfBusiness(SectorWindow& window, int column) {
    FetchCompetitorCompanies(window, currentStockCode.Get(), kCompetitorsByIncome,
                             BusinessIdOfColumn(companyBusinessLines.Get(), column));
}

void ShowMainBusinessStructure(SectorWindow& window, int button) {
    FetchMainBusinessStructure(window, currentStockCode.Get(), button + 1);
    if (auto* bar = window.Control<KitToolBar>("工具条_主营结构")) bar->SetPressed(button);
    mainBusinessToolbarIndex.store(button);
}

void ShowMainBusinessSliceTip(SectorWindow& window, int code, int slice) {
    if (code == kSliceLeft) {
        HideTip();
        return;
    }
    auto* list = window.Control<SuperList>("超级列表框_主营结构");
    auto* total = window.Control<KitLabel>("标签_主营收入");
    // A slice is the row it was made of: a row without its income has none.
    const std::vector<int>& sliceRows = StateOf(window).sliceRows;
    if (!list || !total || slice < 0 || slice >= int(sliceRows.size())) return;
    const int row = sliceRows[std::size_t(slice)];
    if (row >= list->RowCount()) return;
    ShowPanelTip(MainBusinessSliceTip(list->Text(row, 0), list->Text(row, 1), total->Text()),
                 window.Control<PieChart>("饼型图_主营结构"));
}

void ShowCompanyInfoTip(SectorWindow& window, int row) {
    auto* list = window.Control<SuperList>("超级列表框_公司资料");
    if (!list || row < 0 || row >= list->RowCount()) return;
    ShowPanelTip(list->Text(row, 1), list);
}

void HideCompanyInfoTip(SectorWindow&) {
    HideTip();
}

void LinkCompetitorStockToTdx(SectorWindow& window, int row, int clickCode) {
    auto* list = window.Control<SuperList>("超级列表框_业务竞争力");
    if (clickCode != SuperList::kLeftClick || !list || row < 0 || row >= list->RowCount()) return;
    if (ReadSettingFlag(settings::kLinkTongDaXin)) SendCodeToTongDaXin(list->Text(row, 3));
}

void ApplyCompanyPanelLayout(SectorWindow& window) {
    if (ReadSetting(settings::kSectorShowProfile) != "假") return;
    // The panels' column is the one that holds the stock's name.
    if (auto* name = window.Control<KitLabel>("标签_股票名称"))
        if (QWidget* column = name->parentWidget(); column && column != &window) column->hide();
    if (QLayout* layout = window.layout()) layout->activate();  // the narrower minimum width now
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    SizeWindowInScreen(window, QSize(kNarrowSectorWindowWidth, window.height()));
    if (QScreen* screen = window.screen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
}

// ---- wiring ------------------------------------------------------------------------------------------

void ConnectCompanyPanels(SectorWindow& window) {
    StateOf(window);
    SectorWindow* w = &window;
    if (auto* bar = window.Control<KitToolBar>("工具条_业务竞争力")) {
        bar->SetPressed(0);
        QObject::connect(bar, &KitToolBar::ButtonClicked, w,
                         [w](int button) { ShowBusinessCompetitiveness(*w, button); });
    }
    if (auto* bar = window.Control<KitToolBar>("工具条_主营结构")) {
        bar->SetPressed(0);
        QObject::connect(bar, &KitToolBar::ButtonClicked, w,
                         [w](int button) { ShowMainBusinessStructure(*w, button); });
    }
    if (auto* table = window.Control<KitTable>("高级表格EX1"))
        QObject::connect(table, &KitTable::CellEvent, w, [w](int, int column, int click) {
            if (click == KitTable::kLeftClick) ShowCompetitorsOfBusiness(*w, column);
        });
    if (auto* competitors = window.Control<SuperList>("超级列表框_业务竞争力"))
        QObject::connect(competitors, &SuperList::ItemEvent, w,
                         [w](int row, int, int click) { LinkCompetitorStockToTdx(*w, row, click); });
    if (auto* pie = window.Control<PieChart>("饼型图_主营结构")) {
        pie->SetLabelsVisible(false);
        pie->SetLegendVisible(false);
        QObject::connect(pie, &PieChart::SliceHovered, w, [w](int slice, bool entering) {
            ShowMainBusinessSliceTip(*w, entering ? kSliceEntered : kSliceLeft, slice);
        });
    }
    if (auto* profile = window.Control<SuperList>("超级列表框_公司资料")) {
        QObject::connect(profile, &SuperList::CellHovered, w,
                         [w](int row, int) { ShowCompanyInfoTip(*w, row); });
        QObject::connect(profile, &SuperList::PointerLeft, w, [w] { HideCompanyInfoTip(*w); });
    }
    if (auto* stocks = window.Control<SuperList>("超级列表框_涨停")) {
        QObject::connect(stocks, &SuperList::CellHovered, w,
                         [w](int row, int column) { ShowStockProfileTip(*w, row, column, row < 0 ? 1 : 0); });
        QObject::connect(stocks, &SuperList::PointerLeft, w, [w] { ForgetStockProfileHover(*w); });
    }
    // The picture lies over the list: the pointer goes through it to the list's cells.
    if (auto* picture = window.Control<QLabel>("图片框EX1"))
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
}
