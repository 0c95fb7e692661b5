#include "harvane/sectors/company_panels.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <atomic>
#include <memory>
#include <thread>

#include "common/client_link.h"
#include "common/kit/charts.h"
#include "common/kit/empty_view.h"
#include "common/kit/popups.h"
#include "common/platform/window_system.h"
#include "harvane/boards/kaipanla_form.h"
#include "harvane/sectors/company_profile.h"
#include "harvane/sectors/stock_list_view.h"
#include "harvane/sectors/stock_profile_tip.h"
#include "harvane/state/settings.h"
#include "sector_answers.h"
#include "sector_test_env.h"
#include "support/fake_window_system.h"
#include "support/fixtures.h"
#include "support/ink.h"

namespace {

QString VisibleTip() {
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void ExpectBlackOnWhite() {
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipText), QColor(0, 0, 0));
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(0xFF, 0xFF, 0xFF));
}

// Holds the answers of one route until released (a request still on its way). What the handlers count
// lives with them, not in the test's frame: a handler may still count its answer after the test has seen
// that answer and ended.
class HeldAnswer {
  public:
    HeldAnswer() = default;
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;
    ~HeldAnswer() { Release(); }
    void Release() { state_->released.store(true); }
    int Arrived() const { return state_->arrived.load(); }
    int Answered() const { return state_->answered.load(); }
    TestHandler Handler(std::string body) {
        return [state = state_, body](const RecordedRequest&, TestConnection& c) {
            ++state->arrived;
            for (int i = 0; i < 500 && !state->released.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            c.Send(OkAnswer(body));
            ++state->answered;
        };
    }

  private:
    struct State {
        std::atomic<bool> released{false};
        std::atomic<int> arrived{0}, answered{0};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class CompanyPanelsTest : public SectorWindowFixture {
  protected:
    void SetUp() override {
        SectorWindowFixture::SetUp();
        AnswerPlateStockRequests(server_);
        sectorWindowOpenMode.store(2);
        window_ = OpenSectorWindow();
        currentStockCode.Set("300001");
        currentStockName.Set("丁");
    }
    void TearDown() override {
        SetWindowSystem(nullptr);
        SetMessageBoxHook({});
        HideTip();
        SectorWindowFixture::TearDown();
    }
    template <class T>
    T* Get(const char* name) const {
        T* control = window_->Control<T>(name);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    SuperList* Profile() const { return Get<SuperList>("超级列表框_公司资料"); }
    KitTable* Businesses() const { return Get<KitTable>("高级表格EX1"); }
    SuperList* Competitors() const { return Get<SuperList>("超级列表框_业务竞争力"); }
    SuperList* Income() const { return Get<SuperList>("超级列表框_主营结构"); }
    PieChart* Pie() const { return Get<PieChart>("饼型图_主营结构"); }
    KitLabel* Total() const { return Get<KitLabel>("标签_主营收入"); }

    void FetchAndWait(const std::string& code) {
        ClearCompanyPanels(*window_);
        FetchCompanyPanels(*window_, code);
        ASSERT_TRUE(QTest::qWaitFor([&] { return CompanyPanelsFilled(*window_); }, 5000));
    }
    // The line each list or table of the panels says about why it is empty ("" when it says none).
    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        for (QWidget* view :
             std::initializer_list<QWidget*>{Profile(), Businesses(), Competitors(), Income()})
            notes.push_back(EmptyViewNoteShown(view) ? EmptyViewNote(view) : std::string());
        return notes;
    }
    // HV_SCREENSHOT_DIR set: the company panels as drawn are saved there as `file`.
    void SavePanels(const char* file) const {
        const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        QWidget* column = Get<KitLabel>("标签_股票名称")->parentWidget();
        EXPECT_TRUE(column->grab().save(dir + QStringLiteral("/") + QString::fromUtf8(file)));
    }
    // The recorded requests whose path contains `part`.
    std::vector<RecordedRequest> RequestsTo(const std::string& part) const {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& r : server_.Requests())
            if (r.path.find(part) != std::string::npos) found.push_back(r);
        return found;
    }

    SectorWindow* window_ = nullptr;
};

TEST_F(CompanyPanelsTest, FetchFillsTheThreePanels) {
    FetchAndWait("300001");
    const std::vector<std::pair<std::string, std::uint32_t>> info = {{"自动化设备-机器人", 0xFFF5F5F5u},
                                                                     {"江苏", 0xFFF5F5F5u},
                                                                     {"吴波（28.46%)", 0xFF00FFFFu},
                                                                     {"民营企业", 0xFF00FFFFu},
                                                                     {"工业机器人（35.2%)", 0xFFF5F5F5u},
                                                                     {"工业机器人及核心部件", 0xFFF5F5F5u},
                                                                     {"机器人", 0xFFF5F5F5u},
                                                                     {"减速器、伺服", 0xFFF5F5F5u}};
    ASSERT_EQ(Profile()->RowCount(), 8);
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(Profile()->Text(row, 0), kCompanyInfoTitles[std::size_t(row)]);
        EXPECT_EQ(Profile()->Text(row, 1), info[std::size_t(row)].first);
        EXPECT_EQ(Profile()->TextColor(row, 1), info[std::size_t(row)].second);
    }

    KitTable* table = Businesses();
    ASSERT_EQ(table->ColumnCount(), 2);
    ASSERT_EQ(table->RowCount(), 1);
    EXPECT_EQ(table->Text(0, 0), "减速器");
    EXPECT_EQ(table->Text(0, 1), "伺服");
    EXPECT_EQ(table->columnWidth(0), 60);
    EXPECT_EQ(table->columnWidth(1), 40);
    EXPECT_EQ(table->rowHeight(0), 35);
    EXPECT_EQ(table->TextColor(0, 1), 0xFFF5F5F5u);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 0);
    EXPECT_EQ(companyBusinessLines.Get(), "减速器|1\r\n伺服|2\r\n");

    // The competitors of the first business by income, the current stock marked.
    SuperList* competitors = Competitors();
    ASSERT_EQ(competitors->RowCount(), 3);
    EXPECT_EQ(competitors->Text(2, 1), "丁");
    EXPECT_EQ(competitors->Text(2, 2), "123.46万");
    EXPECT_EQ(competitors->TextColor(2, 1), 0xFFFF8C00u);
    EXPECT_EQ(competitors->TextColor(0, 1), 0xFFFFFFFFu);
    const auto asked = RequestsTo("company_competitiveness_list");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].query, "business_id=1&code=300001&market=33&type=stock&locale=zh_CN");

    // The main business by product: rows, their colour squares, the slices and the total.
    ASSERT_EQ(Income()->RowCount(), 3);
    EXPECT_EQ(Income()->Text(1, 0), "  减速器");
    EXPECT_EQ(Income()->Text(1, 1), "10000万  \r\n25%");
    ASSERT_EQ(Pie()->SliceCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Income()->CellSlotColor(i, 0, 0), MainBusinessColour(i));
        EXPECT_EQ(Pie()->SliceColor(i), MainBusinessColour(i));
    }
    EXPECT_EQ(Pie()->SliceValue(0), 10000);
    EXPECT_EQ(Total()->Text(), "2亿  \r\n主营收入");
    EXPECT_EQ(KitThreadViolations(), 0);
}

// Each main-business name starts clear of its colour swatch: its ink begins a digit's width after the
// swatch's, none of it under or beside the swatch.
TEST_F(CompanyPanelsTest, BusinessNamesStartClearOfTheirSwatches) {
    window_->resize(1600, 920);
    window_->show();
    FetchAndWait("300001");
    SuperList* income = Income();
    ASSERT_EQ(income->RowCount(), 3);
    income->SetCurrentRow(-1);
    QApplication::processEvents();
    const QImage image = income->viewport()->grab().toImage();
    const int gap = QFontMetrics(income->font()).horizontalAdvance(QLatin1Char('0'));
    for (int row = 0; row < income->RowCount(); ++row) {
        SCOPED_TRACE(income->Text(row, 0));
        const QRect cell = income->visualRect(income->Model()->index(row, 0));
        const QColor back = image.pixelColor(cell.bottomRight() - QPoint(1, 1));
        const ink::Span swatch = ink::Columns(image, cell, QColor::fromRgba(MainBusinessColour(row)), back);
        const ink::Span name = ink::Columns(image, cell, QColor(0xF5, 0xF5, 0xF5), back);
        ASSERT_FALSE(swatch.Empty());
        ASSERT_FALSE(name.Empty());
        EXPECT_GE(name.left - swatch.right, gap - 1) << "the name touches its swatch";
    }
}

TEST_F(CompanyPanelsTest, ToolbarsAndTheBusinessTableRefillTheirParts) {
    FetchAndWait("300001");
    auto* businessBar = Get<KitToolBar>("工具条_业务竞争力");
    EXPECT_EQ(businessBar->Pressed(), 0);

    // 业务总利润: the competitors of the first business by gross profit.
    businessBar->Button(1)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Competitors()->Text(0, 2) == "234.57万"; }, 5000));
    EXPECT_EQ(businessToolbarIndex.load(), 1);
    EXPECT_EQ(businessBar->Pressed(), 1);
    EXPECT_EQ(RequestsTo("company_competitiveness_list").back().query,
              "code=300001&market=33&type=stock&businessId=1&sort=gross_profit&locale=zh_CN");

    // 业务毛利率: the table again, the competitor list as it was.
    Businesses()->DeleteAllColumns();
    const std::size_t competitorQueries = RequestsTo("company_competitiveness_list").size();
    businessBar->Button(2)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Businesses()->ColumnCount() == 2; }, 5000));
    ASSERT_TRUE(WaitForWorkersToEnd());
    EXPECT_EQ(RequestsTo("company_competitiveness_list").size(), competitorQueries);
    EXPECT_EQ(Competitors()->Text(0, 2), "234.57万");

    // A click in the table asks for that business's competitors by income, whatever is pressed.
    const QRect cell = Businesses()->visualItemRect(Businesses()->item(0, 1));
    QTest::mouseClick(Businesses()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Competitors()->Text(0, 2) == "0.12亿"; }, 5000));
    EXPECT_EQ(RequestsTo("company_competitiveness_list").back().query,
              "business_id=2&code=300001&market=33&type=stock&locale=zh_CN");

    // 按地区: the area entries of the last period.
    auto* incomeBar = Get<KitToolBar>("工具条_主营结构");
    incomeBar->Button(2)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Income()->RowCount() == 2; }, 5000));
    EXPECT_EQ(Income()->Text(0, 0), "  国内");
    EXPECT_EQ(Pie()->SliceCount(), 2);
    EXPECT_EQ(mainBusinessToolbarIndex.load(), 2);
    EXPECT_EQ(incomeBar->Pressed(), 2);
}

// Failed answers empty every panel and each says so; none keeps a figure of the stock before, and there
// is no total. Answers that hold nothing say 无数据. The next load takes the words away.
TEST_F(CompanyPanelsTest, FailedAnswersEmptyThePanels) {
    window_->resize(1600, 920);
    window_->show();
    FetchAndWait("300001");
    CannedAnswer missing;
    missing.status = 404;
    server_.Answer("GET", ServerPath(CompanyBaseInfoUrl("x")), "code=000009", missing);
    server_.Answer("GET", ServerPath(CompanyBusinessListUrl("x")), "code=000009", missing);
    server_.Answer("GET", ServerPath(MainBusinessStructureUrl("000009")), missing);
    currentStockName.Set("癸");
    FetchCompanyPanels(*window_, "000009");
    const std::vector<std::string> failed(4, "数据获取失败");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notes() == failed; }, 5000))
        << Notes()[0] << "|" << Notes()[1] << "|" << Notes()[2] << "|" << Notes()[3];
    SavePanels("company_panels_failed.png");
    for (int row = 0; row < 8; ++row) EXPECT_EQ(Profile()->Text(row, 1), "") << row;
    EXPECT_EQ(Businesses()->ColumnCount(), 0);
    EXPECT_EQ(Competitors()->RowCount(), 0);
    EXPECT_EQ(Income()->RowCount(), 0);
    EXPECT_EQ(Pie()->SliceCount(), 0);
    EXPECT_EQ(Total()->Text(), "") << "no total of a failed answer";
    EXPECT_EQ(companyBusinessLines.Get(), "");

    // Answers that hold nothing.
    server_.Answer("GET", ServerPath(CompanyBaseInfoUrl("x")), "code=000008",
                   OkAnswer(R"({"status_code":0,"data":{"industry":null}})"));
    server_.Answer("GET", ServerPath(CompanyBusinessListUrl("x")), "code=000008",
                   OkAnswer(R"({"status_code":0,"data":{"business_name_list":[]}})"));
    server_.Answer("GET", ServerPath(MainBusinessStructureUrl("000008")),
                   OkAnswer(R"({"status_code":0,"data":{"product":[]}})"));
    FetchCompanyPanels(*window_, "000008");
    const std::vector<std::string> none(4, "无数据");
    ASSERT_TRUE(QTest::qWaitFor([&] { return Notes() == none; }, 5000));
    EXPECT_EQ(Total()->Text(), "");

    FetchAndWait("300001");
    EXPECT_EQ(Notes(), std::vector<std::string>(4)) << "the next load takes the words away";
}

// A main-business answer that failed (an error status, garbage, an error page, an answer of another
// shape) says 数据获取失败, one that holds no business 无数据; neither shows a total ("0亿"), a row or a
// slice, nor any of the stock before. The next load takes the word away.
TEST_F(CompanyPanelsTest, AFailedOrEmptyMainBusinessSaysSoWithoutATotal) {
    window_->resize(1600, 920);
    window_->show();
    Get<KitLabel>("标签_股票名称")->SetText("丁");
    FetchAndWait("300001");
    CannedAnswer error;
    error.status = 500;
    error.body = "Internal Server Error";
    CannedAnswer notFound;
    notFound.status = 404;
    notFound.body = "<html><body><h1>404 Not Found</h1></body></html>";
    const std::string failed = "数据获取失败", none = "无数据";
    const struct {
        const char* name;
        CannedAnswer answer;
        std::string note;
    } cases[] = {
        {"500", error, failed},
        {"404", notFound, failed},
        {"garbage", OkAnswer("\x1f\x8b{garbage"), failed},
        {"an error page", OkAnswer("<!DOCTYPE html><html><body>系统维护中</body></html>"), failed},
        {"an object where the periods stand", OkAnswer(R"({"data":{"product":{"list":[]}}})"), failed},
        {"an object where the entries stand", OkAnswer(R"({"data":{"product":[{"list":{"name":"x"}}]}})"),
         failed},
        {"no data", OkAnswer(R"({"status_code":-1,"status_msg":"error"})"), failed},
        {"no period", OkAnswer(R"({"status_code":0,"data":{"product":[]}})"), none},
        {"no category", OkAnswer(R"({"status_code":0,"data":{"product":null,"industry":null}})"), none},
        {"all null",
         OkAnswer(R"({"status_code":0,"data":{"product":[{"report_date":null,"list":[{"name":null,)"
                  R"("income":null,"gross_margin":null},null]}]}})"),
         none},
    };
    bool saved = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FetchMainBusinessStructure(*window_, "300001", 1);  // the figures of a stock first
        ASSERT_TRUE(QTest::qWaitFor([&] { return Income()->RowCount() == 3; }, 5000));
        server_.Answer("GET", ServerPath(MainBusinessStructureUrl("000009")), c.answer);
        const std::size_t asked = RequestsTo("/mapp/000009/").size();
        FetchMainBusinessStructure(*window_, "000009", 1);
        const bool said = QTest::qWaitFor([&] { return EmptyViewNoteShown(Income()); }, 3000);
        if (!saved) {  // the panels after the first failed answer, before any check
            ASSERT_TRUE(QTest::qWaitFor([&] { return RequestsTo("/mapp/000009/").size() > asked; }, 5000));
            QTest::qWait(200);
            SavePanels("company_panels_main_business_failed.png");
            saved = true;
        }
        ASSERT_TRUE(said);
        EXPECT_EQ(EmptyViewNote(Income()), c.note);
        EXPECT_EQ(Income()->RowCount(), 0);
        EXPECT_EQ(Pie()->SliceCount(), 0);
        EXPECT_EQ(Total()->Text(), "") << "no total";
    }
    SavePanels("company_panels_main_business_none.png");

    FetchMainBusinessStructure(*window_, "300001", 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Income()->RowCount() == 3; }, 5000));
    EXPECT_FALSE(EmptyViewNoteShown(Income())) << "the next load takes the word away";
    EXPECT_EQ(Total()->Text(), "2亿  \r\n主营收入");
}

// While the answers of a newly chosen stock, or of another category, are on their way, the panels
// show nothing of the stock or the category before.
TEST_F(CompanyPanelsTest, ASwitchOfStockShowsNoFigureOfTheStockBefore) {
    FetchAndWait("300001");
    HeldAnswer held;
    server_.Handle("GET", ServerPath(CompanyBaseInfoUrl("x")), "code=600001",
                   held.Handler(ReadFixture("sectors/company_base_info.json")));
    server_.Handle("GET", ServerPath(CompanyBusinessListUrl("x")), "code=600001",
                   held.Handler(ReadFixture("sectors/company_business_list.json")));
    server_.Handle("GET", ServerPath(MainBusinessStructureUrl("600001")),
                   held.Handler(ReadFixture("sectors/company_main_business.json")));
    currentStockName.Set("甲");
    FetchCompanyPanels(*window_, "600001");
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Arrived() == 3; }, 5000));
    QApplication::processEvents();
    for (int row = 0; row < 8; ++row) EXPECT_EQ(Profile()->Text(row, 1), "") << row;
    EXPECT_EQ(Businesses()->ColumnCount(), 0);
    EXPECT_EQ(Competitors()->RowCount(), 0);
    EXPECT_EQ(Income()->RowCount(), 0);
    EXPECT_EQ(Pie()->SliceCount(), 0);
    EXPECT_EQ(Total()->Text(), "");
    EXPECT_EQ(Notes(), std::vector<std::string>(4)) << "no word while the answers are on their way";
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return CompanyPanelsFilled(*window_); }, 5000));
    EXPECT_EQ(Income()->RowCount(), 3);

    // 按行业 pressed: the products are gone while the industries are on their way.
    HeldAnswer industries;
    server_.Handle("GET", ServerPath(MainBusinessStructureUrl("600001")),
                   industries.Handler(ReadFixture("sectors/company_main_business.json")));
    currentStockCode.Set("600001");
    Get<KitToolBar>("工具条_主营结构")->Button(1)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return industries.Arrived() == 1; }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(Income()->RowCount(), 0);
    EXPECT_EQ(Pie()->SliceCount(), 0);
    EXPECT_EQ(Total()->Text(), "");
    industries.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Income()->RowCount() == 1; }, 5000));
    EXPECT_EQ(Income()->Text(0, 0), "  专用设备");

    // Another business clicked in the table: the competitors in the one before go while its own are on
    // their way.
    ASSERT_EQ(Competitors()->RowCount(), 3);
    HeldAnswer competitors;
    server_.Handle("GET", ServerPath(CompetitorCompaniesUrl("x", kCompetitorsByIncome, "2")), "business_id=2",
                   competitors.Handler(ReadFixture("sectors/company_competitors.json")));
    const QRect cell = Businesses()->visualItemRect(Businesses()->item(0, 1));
    QTest::mouseClick(Businesses()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return competitors.Arrived() == 1; }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(Competitors()->RowCount(), 0);
    competitors.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Competitors()->RowCount() == 3; }, 5000));
}

// The competitors asked for do not come: the list keeps no ranking of before (another business's, or
// by income under 业务总利润) and says why it is empty.
TEST_F(CompanyPanelsTest, ACompetitorRankingThatDoesNotComeLeavesNoneOfBefore) {
    FetchAndWait("300001");
    ASSERT_EQ(Competitors()->Text(0, 2), "0.12亿");
    CannedAnswer error;
    error.status = 500;
    error.body = "error";

    // A business clicked in the table.
    server_.Answer("GET", ServerPath(CompetitorCompaniesUrl("x", kCompetitorsByIncome, "2")), "business_id=2",
                   error);
    const QRect cell = Businesses()->visualItemRect(Businesses()->item(0, 1));
    QTest::mouseClick(Businesses()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(Competitors()); }, 5000));
    EXPECT_EQ(EmptyViewNote(Competitors()), "数据获取失败");
    EXPECT_EQ(Competitors()->RowCount(), 0);

    // 业务总利润 pressed while the businesses do not come.
    FetchAndWait("300001");
    EXPECT_FALSE(EmptyViewNoteShown(Competitors()));
    server_.Answer("GET", ServerPath(CompanyBusinessListUrl("x")), "code=300001", error);
    Get<KitToolBar>("工具条_业务竞争力")->Button(1)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return EmptyViewNoteShown(Competitors()); }, 5000));
    EXPECT_EQ(EmptyViewNote(Competitors()), "数据获取失败");
    EXPECT_EQ(Competitors()->RowCount(), 0);
    EXPECT_EQ(EmptyViewNote(Businesses()), "数据获取失败");
    EXPECT_EQ(Businesses()->ColumnCount(), 0);
}

TEST_F(CompanyPanelsTest, ANewerStockSupersedesTheAnswersOfAnOlderOne) {
    // Every answer about 600001 arrives only after 300001 is shown.
    HeldAnswer held;
    server_.Handle("GET", ServerPath(CompanyBaseInfoUrl("x")), "code=600001",
                   held.Handler(R"({"data":{"area":{"province":"浙江"}}})"));
    server_.Handle("GET", ServerPath(CompanyBusinessListUrl("x")), "code=600001",
                   held.Handler(R"({"data":{"business_name_list":[{"name":"旧业务","id":"9"}]}})"));
    server_.Handle("GET", ServerPath(MainBusinessStructureUrl("600001")),
                   held.Handler(R"({"data":{"product":[{"list":[{"name":"旧","income":1}]}]}})"));
    FetchCompanyPanels(*window_, "600001");
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Arrived() == 3; }, 5000));
    FetchAndWait("300001");
    held.Release();
    // The older stock's answers have come and been dropped.
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_EQ(Profile()->Text(1, 1), "江苏");
    EXPECT_EQ(Businesses()->Text(0, 0), "减速器");
    EXPECT_EQ(Income()->Text(0, 0), "  工业机器人");
    EXPECT_EQ(companyBusinessLines.Get(), "减速器|1\r\n伺服|2\r\n");
}

TEST_F(CompanyPanelsTest, TipsOfTheBasicsAndTheSlices) {
    FetchAndWait("300001");
    ShowCompanyInfoTip(*window_, 2);
    EXPECT_EQ(VisibleTip(), QStringLiteral("吴波（28.46%)"));
    ExpectBlackOnWhite();
    HideCompanyInfoTip(*window_);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));

    // The pointer on a row of the basics, then off the list.
    window_->resize(1600, 920);
    window_->show();
    SuperList* profile = Profile();
    // A move to where the pointer already is (where an earlier window's test left it) moves nothing:
    // the pointer comes from off the list.
    QTest::mouseMove(profile->viewport(), QPoint(-10, -10));
    QTest::mouseMove(profile->viewport(), profile->visualRect(profile->Model()->index(4, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([] { return VisibleTip() == QStringLiteral("工业机器人（35.2%)"); }, 1500));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(profile, &leave);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));

    emit Pie()->SliceHovered(1, true);
    EXPECT_EQ(VisibleTip(), QStringLiteral("减速器\r\n收入占比:50%"));
    emit Pie()->SliceHovered(1, false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
}

// An answer with nulls: no "0万", "（0%)" or lone "%" in the panels, and a main business without its
// income takes no slice; each slice's tip is still its own row's.
TEST_F(CompanyPanelsTest, AnAnswerWithNullsShowsNoFigureForWhatIsMissing) {
    server_.Answer("GET", ServerPath(CompanyBaseInfoUrl("x")), "code=000007",
                   OkAnswer(ReadFixture("sectors/company_base_info_nulls.json")));
    server_.Answer("GET", ServerPath(CompetitorCompaniesUrl("x", kCompetitorsByIncome, "1")), "code=000007",
                   OkAnswer(ReadFixture("sectors/company_competitors_nulls.json")));
    server_.Answer("GET", ServerPath(MainBusinessStructureUrl("000007")),
                   OkAnswer(ReadFixture("sectors/company_main_business_nulls.json")));
    window_->resize(1600, 920);
    window_->show();
    FetchAndWait("000007");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Income()->RowCount() == 3 && Competitors()->RowCount() == 3; }, 5000));
    EXPECT_EQ(Profile()->Text(2, 1), "吴波");
    EXPECT_EQ(Profile()->Text(4, 1), "工业机器人");
    EXPECT_EQ(Competitors()->Text(0, 2), "");
    EXPECT_EQ(Competitors()->Text(1, 2), "");
    EXPECT_EQ(Competitors()->Text(2, 2), "123.46万");
    EXPECT_EQ(Income()->Text(0, 1), "  \r\n30.5%");
    EXPECT_EQ(Income()->Text(1, 1), "1亿  \r\n");
    EXPECT_EQ(Income()->Text(2, 1), "  \r\n");
    ASSERT_EQ(Pie()->SliceCount(), 1);
    EXPECT_EQ(Pie()->SliceValue(0), 10000);
    EXPECT_EQ(Pie()->SliceColor(0), MainBusinessColour(1)) << "the slice keeps its row's colour";
    emit Pie()->SliceHovered(0, true);
    EXPECT_EQ(VisibleTip(), QStringLiteral("减速器\r\n收入占比:100%"));
    emit Pie()->SliceHovered(0, false);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
}

TEST_F(CompanyPanelsTest, ACompetitorClickFollowsTheTongDaXinLink) {
    FetchAndWait("300001");
    FakeWindowSystem windows;
    windows.windows = {{7, kTdxWindowClass}};
    SetWindowSystem(&windows);
    std::vector<std::string> messages;
    SetMessageBoxHook(
        [&](const std::string&, const std::string& text, const std::string&) { messages.push_back(text); });

    LinkCompetitorStockToTdx(*window_, 0, SuperList::kLeftClick);
    EXPECT_TRUE(windows.posted.empty()) << "link off";
    ASSERT_TRUE(WriteSetting(settings::kLinkTongDaXin, "真"));
    LinkCompetitorStockToTdx(*window_, 0, SuperList::kRightClick);
    EXPECT_TRUE(windows.posted.empty()) << "only a left click";
    const QRect cell = Competitors()->visualRect(Competitors()->Model()->index(0, 1));
    QTest::mouseClick(Competitors()->viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(windows.posted.size(), 1u);
    EXPECT_EQ(windows.posted[0].wParam, 6300124u);
    windows.windows.clear();
    LinkCompetitorStockToTdx(*window_, 1, SuperList::kLeftClick);
    EXPECT_EQ(messages, std::vector<std::string>{"请打开通达信！"});
}

TEST_F(CompanyPanelsTest, FirstActivationNarrowsTheWindowWithoutTheProfile) {
    const struct {
        const char* value;
        bool narrow;
    } cases[] = {{"假", true}, {"真", false}, {"", false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteSetting(settings::kSectorShowProfile, c.value));
        SectorWindow* window = OpenSectorWindow();
        const int opened = window->width();  // 1600 where the screen holds it
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(window, &activate);
        auto* column = window->Control<KitLabel>("标签_股票名称")->parentWidget();
        if (c.narrow) {
            EXPECT_LE(window->width(), kNarrowSectorWindowWidth) << c.value;
            EXPECT_LT(window->width(), opened) << c.value;
        } else {
            EXPECT_EQ(window->width(), opened) << c.value;
        }
        EXPECT_EQ(column->isHidden(), c.narrow) << c.value;
        if (c.narrow) {
            const QPoint centre = window->screen()->availableGeometry().center();
            EXPECT_LE((window->frameGeometry().center() - centre).manhattanLength(), 2);
        }
        // Only the first activation counts.
        window->resize(1500, window->height());
        ASSERT_TRUE(WriteSetting(settings::kSectorShowProfile, "假"));
        QApplication::sendEvent(window, &activate);
        EXPECT_EQ(window->width(), 1500) << c.value;
    }
}

TEST_F(CompanyPanelsTest, TheFirstStockOfALoadAndAClickedRowFillThePanels) {
    ClearCompanyPanels(*window_);
    currentStockCode.Set("");
    LoadPlateStocksThread(*window_, "801001", "2024-02-08", "1", "1", "6");
    ASSERT_TRUE(QTest::qWaitFor([&] { return CompanyPanelsFilled(*window_); }, 5000));
    EXPECT_EQ(currentStockCode.Get(), "300001");
    EXPECT_EQ(RequestsTo("/mapp/").back().path, ServerPath(MainBusinessStructureUrl("300001")));
    auto* stocks = Get<SuperList>("超级列表框_涨停");
    ASSERT_TRUE(QTest::qWaitFor([&] { return stocks->RowCount() == 4; }, 5000));

    // A click on 乙 with 按行业 pressed: the industry entries of 688001.
    Get<KitToolBar>("工具条_主营结构")->SetPressed(1);
    SelectSectorStock(*window_, 2, 1, kStockRowClick);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Income()->RowCount() == 1; }, 5000));
    EXPECT_EQ(RequestsTo("/mapp/").back().path, ServerPath(MainBusinessStructureUrl("688001")));
    EXPECT_EQ(Income()->Text(0, 0), "  专用设备");
}

// ---- the stock profile tip ------------------------------------------------------------------------------

class StockProfileTipTest : public CompanyPanelsTest {
  protected:
    void SetUp() override {
        CompanyPanelsTest::SetUp();
        server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php",
                       "a=GetStockIDPlate", OkAnswer(ReadFixture("sectors/stock_plates.json")));
        LoadPlateStocksThread(*window_, "801001", "2024-02-08", "1", "1", "6");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return Stocks()->RowCount() == 4 && CompanyPanelsFilled(*window_); }, 5000));
    }
    SuperList* Stocks() const { return Get<SuperList>("超级列表框_涨停"); }
    QLabel* Picture() const { return Get<QLabel>("图片框EX1"); }
    // A picture of `width` x 10.
    static std::string PictureBytes(int width) {
        QImage image(width, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }
    // A picture of `width` x 10 answered for the URL.
    void AnswerPicture(const std::string& url, int width) {
        server_.Answer("GET", ServerPath(url), OkAnswer(PictureBytes(width)));
    }
};

TEST_F(StockProfileTipTest, TheHotPlateColumnShowsTheProfileTip) {
    ShowStockProfileTip(*window_, 0, 8, 0);
    const QString expected = QString::fromUtf8(
        StockProfileTipText(Stocks()->Text(0, 2), ReadFixture("sectors/company_base_info.json"),
                            ReadFixture("sectors/stock_plates.json")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleTip() == expected; }, 5000));
    EXPECT_TRUE(expected.startsWith(QStringLiteral("丁(300001)\r\n公司亮点:国内工业机器人龙头")));
    EXPECT_EQ(ShownTipWidth(), kProfileTipWidth);
    ExpectBlackOnWhite();
    const auto base = RequestsTo("base_info");
    EXPECT_EQ(base.back().query, "code=300001&market=33&type=stock");

    // Another column closes it; a plain tip afterwards is as wide as its text again.
    ShowStockProfileTip(*window_, 0, 3, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1500));
    ShowTip("x", 5000);
    EXPECT_EQ(ShownTipWidth(), 0);
}

// Plates whose figure the answer lacks are named in the tip without a figure, never as "0%".
TEST_F(StockProfileTipTest, APlateWithoutItsFigureShowsNoFigure) {
    server_.Answer(
        "GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php", "a=GetStockIDPlate",
        OkAnswer(R"({"ListJX":[["801001","机器人",null],["801002","减速器",1.5],["801003","AI"]]})"));
    window_->resize(1600, 920);
    window_->show();
    ShowStockProfileTip(*window_, 0, 8, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleTip().contains(QStringLiteral("减速器")); }, 5000));
    const QString tip = VisibleTip();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("减速器       1.5%\r\n机器人      \r\nAI          \r\n")))
        << tip.toStdString();
    EXPECT_FALSE(tip.contains(QStringLiteral(" 0%")));
    // HV_SCREENSHOT_DIR set: the window and the tip as drawn are saved there as profile_tip_nulls.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QWidget* label = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) label = w;
        ASSERT_NE(label, nullptr);
        QPixmap shot = window_->grab();
        QPainter painter(&shot);
        const QPoint at = window_->mapFromGlobal(label->mapToGlobal(QPoint(0, 0)));
        painter.drawPixmap(at.x() < 0 || at.x() > shot.width() - label->width() ? 0 : at.x(),
                           at.y() < 0 || at.y() > shot.height() - label->height() ? 0 : at.y(),
                           label->grab());
        painter.end();
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/profile_tip_nulls.png")));
    }
}

TEST_F(StockProfileTipTest, AnAnswerForACellThePointerHasLeftIsDropped) {
    HeldAnswer held;
    server_.Handle("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php",
                   "a=GetStockIDPlate&StockID=600001",
                   held.Handler(ReadFixture("sectors/stock_plates.json")));
    ShowStockProfileTip(*window_, 1, 8, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.Arrived() == 1; }, 5000));
    ShowStockProfileTip(*window_, 1, 3, 0);
    held.Release();
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_FALSE(QToolTip::isVisible());

    // Leaving the list drops it as well.
    HeldAnswer again;
    server_.Handle("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php",
                   "a=GetStockIDPlate&StockID=688001",
                   again.Handler(ReadFixture("sectors/stock_plates.json")));
    ShowStockProfileTip(*window_, 2, 8, 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Stocks(), &leave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.Arrived() == 1; }, 5000));
    again.Release();
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_FALSE(QToolTip::isVisible());
}

TEST_F(StockProfileTipTest, PicturesBesideTheListFollowTheSetting) {
    AnswerPicture(StockPictureUrl("sz300001", false), 30);
    AnswerPicture(StockPictureUrl("sh600001", true), 40);
    ASSERT_TRUE(WriteSetting(settings::kSectorShowKLine, "真"));
    ShowStockProfileTip(*window_, 0, 2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Picture()->isVisible(); }, 5000));
    EXPECT_EQ(Picture()->pixmap().width(), 30);
    EXPECT_EQ(Picture()->pos(), Stocks()->mapTo(window_, QPoint(kPictureLeft, kPictureTop)));
    EXPECT_EQ(stockPictureSymbol.Get(), "sz300001");

    // The daily picture from the number column.
    ShowStockProfileTip(*window_, 1, 0, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Picture()->pixmap().width() == 40; }, 5000));
    EXPECT_EQ(stockPictureSymbol.Get(), "sh600001");
    // Onto no cell: the picture goes.
    ShowStockProfileTip(*window_, -1, -1, 1);
    EXPECT_FALSE(Picture()->isVisible());

    // With "假" no picture is asked for, but the profile tip still shows.
    ASSERT_TRUE(WriteSetting(settings::kSectorShowKLine, "假"));
    const std::size_t pictures = RequestsTo("/newchart/").size();
    ShowStockProfileTip(*window_, 0, 2, 0);
    ShowStockProfileTip(*window_, 0, 8, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleTip().startsWith(QStringLiteral("丁(300001)")); }, 5000));
    EXPECT_EQ(RequestsTo("/newchart/").size(), pictures);
    EXPECT_FALSE(Picture()->isVisible());
}

// Answers that do not come say so in the tip, never as a stock without highlights or plates.
TEST_F(StockProfileTipTest, FailedAnswersSaySoInTheTip) {
    CannedAnswer error;
    error.status = 502;
    error.body = "<html>502 Bad Gateway</html>";
    server_.Answer("GET", ServerPath(ProfileTipBaseInfoUrl("x")), "code=300001", error);
    server_.Answer("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php",
                   "a=GetStockIDPlate&StockID=300001", error);
    window_->resize(1600, 920);
    window_->show();
    ShowStockProfileTip(*window_, 0, 8, 0);
    const bool shown =
        QTest::qWaitFor([&] { return VisibleTip().startsWith(QStringLiteral("丁(300001)")); }, 5000);
    // HV_SCREENSHOT_DIR set: the window and the tip as drawn are saved there as profile_tip_failed.png.
    if (const QString dir = qEnvironmentVariable("HV_SCREENSHOT_DIR"); shown && !dir.isEmpty()) {
        QPixmap shot = window_->grab();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) {
                QPainter painter(&shot);
                painter.drawPixmap(Stocks()->mapTo(window_, QPoint(kPictureLeft, kPictureTop)), w->grab());
            }
        EXPECT_TRUE(shot.save(dir + QStringLiteral("/profile_tip_failed.png")));
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(VisibleTip(),
              QStringLiteral("丁(300001)\r\n公司亮点:数据获取失败\r\n主营业务:数据获取失败\r\n\r\n"
                             "核心题材:数据获取失败\r\n\r\n"));
}

// The tip and the picture are of the stock under the pointer: over another stock's row nothing of the
// stock before stays while that stock's own is on its way, and a picture that does not come shows no
// empty box.
TEST_F(StockProfileTipTest, NothingOfTheStockBeforeStaysOverAnotherStock) {
    window_->resize(1600, 920);
    window_->show();
    ShowStockProfileTip(*window_, 0, 8, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleTip().startsWith(QStringLiteral("丁(300001)")); }, 5000));
    HeldAnswer plates;
    server_.Handle("GET", "/" + KaiPanLaHostName(KaiPanLaHost::kLive) + "/w1/api/index.php",
                   "a=GetStockIDPlate&StockID=600001",
                   plates.Handler(ReadFixture("sectors/stock_plates.json")));
    ShowStockProfileTip(*window_, 1, 8, 0);
    EXPECT_FALSE(QToolTip::isVisible()) << "the tip of the stock before";
    ASSERT_TRUE(QTest::qWaitFor([&] { return plates.Arrived() == 1; }, 5000));
    plates.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleTip().contains(QStringLiteral("(600001)")); }, 5000));

    ASSERT_TRUE(WriteSetting(settings::kSectorShowKLine, "真"));
    AnswerPicture(StockPictureUrl("sz300001", false), 30);
    HeldAnswer picture;
    server_.Handle("GET", ServerPath(StockPictureUrl("sh600001", false)), picture.Handler(PictureBytes(40)));
    CannedAnswer error;
    error.status = 500;
    error.body = "<html>error</html>";
    server_.Answer("GET", ServerPath(StockPictureUrl("sh688001", false)), error);

    ShowStockProfileTip(*window_, 0, 2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Picture()->isVisible(); }, 5000));
    ASSERT_EQ(Picture()->pixmap().width(), 30);
    ShowStockProfileTip(*window_, 1, 2, 0);  // its picture on its way
    EXPECT_FALSE(Picture()->isVisible()) << "the picture of the stock before";
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture.Arrived() == 1; }, 5000));
    picture.Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Picture()->isVisible(); }, 5000));
    EXPECT_EQ(Picture()->pixmap().width(), 40);

    // A picture that does not come.
    const std::size_t asked = RequestsTo("/newchart/min/n/sh688001").size();
    ShowStockProfileTip(*window_, 2, 2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RequestsTo("/newchart/min/n/sh688001").size() > asked; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([] { return WaitForWorkersToEnd(); }, 10000));
    EXPECT_FALSE(Picture()->isVisible()) << "an empty picture";

    // Onto another stock's row in a column that asks no picture.
    ShowStockProfileTip(*window_, 0, 2, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Picture()->isVisible(); }, 5000));
    ShowStockProfileTip(*window_, 0, 5, 0);
    EXPECT_TRUE(Picture()->isVisible()) << "the same stock's row keeps its picture";
    ShowStockProfileTip(*window_, 1, 5, 0);
    EXPECT_FALSE(Picture()->isVisible());
}

}  // namespace
