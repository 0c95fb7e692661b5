// Filling a super list of 15 columns with 5,000 rows built by a worker and handed to the window
// thread, until the last row is shown (offscreen). Columns are never resized per row.
//   BM_FillSuperListPerRow   one hand-over per row (the pattern of the page loaders)
//   BM_FillSuperListBatched  rows handed over in batches of 250 (AddRows)
//   BM_SortSuperList         numeric column sort of the filled list
// Counter bytes_per_row: heap growth of the filled list divided by the rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <thread>

#include "bench_support.h"
#include "common/kit/kit.h"
#include "common/kit/super_list.h"

namespace {

constexpr int kRows = 5000;
constexpr int kColumns = 15;

std::vector<std::string> RowTexts(int r) {
    std::vector<std::string> texts;
    texts.reserve(kColumns);
    texts.push_back(std::to_string(r + 1));
    texts.push_back("贵州茅台\r\n" + std::to_string(600000 + r));
    texts.push_back(std::to_string(r % 7 + 1));
    texts.push_back("白酒、消费复苏、高股息");
    texts.push_back("09:25:00");
    for (int c = 5; c < kColumns; ++c)
        texts.push_back(std::to_string((r * 31 + c * 17) % 2000 / 100.0).substr(0, 5));
    return texts;
}

SuperList* MakeList() {
    auto* list = Named(new SuperList, "超级列表框_基准");
    for (int c = 0; c < kColumns; ++c) list->InsertColumn("列" + std::to_string(c), 70);
    list->SetRowHeight(40);
    list->resize(1200, 700);
    list->show();
    QCoreApplication::processEvents();
    return list;
}

// Runs window events until the list holds all rows, then brings the last row into view and paints.
void ShowLastRow(SuperList* list) {
    while (list->RowCount() < kRows) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    list->ScrollToRow(kRows - 1);
    list->viewport()->repaint();
}

void Fill(benchmark::State& state, bool batched) {
    double bytesPerRow = 0;
    for (auto _ : state) {
        SuperList* list = MakeList();
        LoadGeneration loads;
        size_t before = HeapInUse();
        QElapsedTimer timer;
        timer.start();
        auto load = loads.Begin();
        std::thread worker([&] {
            loads.Post(list, load, [list] { list->DeleteAllRows(); });
            if (!batched) {
                for (int r = 0; r < kRows; ++r)
                    loads.Post(list, load, [list, texts = RowTexts(r), r] { list->AddRow(texts, r + 1); });
                return;
            }
            for (int r = 0; r < kRows; r += 250) {
                std::vector<std::vector<std::string>> rows;
                for (int i = r; i < std::min(kRows, r + 250); ++i) rows.push_back(RowTexts(i));
                loads.Post(list, load, [list, rows = std::move(rows)] { list->AddRows(rows); });
            }
        });
        ShowLastRow(list);
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        worker.join();
        QCoreApplication::processEvents();
        bytesPerRow = double(HeapInUse() - before) / kRows;
        delete list;
        QCoreApplication::processEvents();
    }
    state.counters["bytes_per_row"] = bytesPerRow;
    state.counters["rows"] = kRows;
    if (KitThreadViolations() != 0) state.SkipWithError("a widget was touched off the window thread");
}

void BM_FillSuperListPerRow(benchmark::State& state) {
    Fill(state, false);
}
void BM_FillSuperListBatched(benchmark::State& state) {
    Fill(state, true);
}

void BM_SortSuperList(benchmark::State& state) {
    SuperList* list = MakeList();
    for (int r = 0; r < kRows; ++r) list->AddRow(RowTexts(r), r + 1);
    bool ascending = true;
    for (auto _ : state) {
        SortSuperListByColumn(list, 5, 0, true, ascending);
        ascending = !ascending;
    }
    delete list;
}

BENCHMARK(BM_FillSuperListPerRow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FillSuperListBatched)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SortSuperList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWidgetBenchmarks(argc, argv);
}
