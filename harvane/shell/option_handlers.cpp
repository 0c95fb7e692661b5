#include "harvane/shell/option_handlers.h"

#include "common/kit/controls.h"
#include "common/kit/dialogs.h"
#include "common/kit/widgets.h"
#include "harvane/shell/wiring.h"
#include "harvane/state/settings.h"

namespace {

constexpr const char* kWired = "optionHandlerWired";

template <class T>
T* Unconnected(QWidget& window, const char* name) {
    return Unwired<T>(window, name, kWired);
}

// The boxes that write one flag and nothing else.
struct FlagBox {
    const char* name;
    SettingKey key;
};
constexpr FlagBox kFlagBoxes[] = {
    // (The sentiment and competition charts' boxes write their keys and reload their charts through
    // their pages: SaveSentimentSeriesOption, SaveCompetitionSeriesOption.)
    // The TongDaXin mark options.
    {"选择框_过滤ST", settings::kTdxFilterSt},
    {"选择框_连板高度", settings::kTdxLadderHeight},
};

}  // namespace

void ConnectOptionHandlers(QWidget& window) {
    QWidget* w = &window;
    if (auto* box = Unconnected<KitCheckBox>(window, "选择框_置顶"))
        QObject::connect(box, &QCheckBox::clicked, w, [w, box] { OnTopmostBoxClicked(*w, box->Checked()); });

    for (const FlagBox& f : kFlagBoxes) {
        auto* box = Unconnected<KitCheckBox>(window, f.name);
        if (!box) continue;
        const SettingKey key = f.key;
        QObject::connect(box, &QCheckBox::clicked, w, [box, key] { WriteSettingFlag(key, box->Checked()); });
    }

    // Both mark modes write the state of 单选框_覆盖标记.
    for (const char* name : {"单选框_覆盖标记", "单选框_叠加标记"}) {
        auto* radio = Unconnected<KitRadio>(window, name);
        if (!radio) continue;
        QObject::connect(radio, &QRadioButton::clicked, w, [w] {
            const auto* overwrite = FindControl<KitRadio>(*w, "单选框_覆盖标记");
            WriteSettingFlag(settings::kTdxOverwriteMarks, overwrite && overwrite->Checked());
        });
    }
}

void OnTopmostBoxClicked(QWidget& window, bool ticked) {
    SetWindowTopmost(&window, ticked);
    WriteSettingFlag(settings::kWindowTopmost, ticked);
}
