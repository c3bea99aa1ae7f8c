// Renders the main window on doubles into PNG files, so the layout and the
// chart can be looked at without a display:
//   QT_QPA_PLATFORM=offscreen build/tests/app/window_screenshot docs/ [all/]
// or under xvfb-run for the fonts of a desktop. The first folder receives
// the pictures of the README; the second, if given, every graph mode and
// sub-mode, with and without smoothing, on two sessions of ten and eight
// runs.
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "SampleRuns.h"
#include "TempDataFolders.h"

#include "app/KorvaneFmA.h"
#include "KorvaneForm.h"
#include "base/UiLanguage.h"
#include "dialogs/ConditionsFm.h"
#include "dialogs/SettingsFm.h"
#include "dialogs/dlgInputFm.h"
#include "storage/SessionTexts.h"
#include "storage/SessionConditions.h"
#include "ui_SettingsFm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

const QString kSession25 = QStringLiteral("2026_02_14 Трасса 25 м");
const QString kSession60 = QStringLiteral("2026_02_15 Склон 60 м");

// Colours a technician would pick for skis, one per run.
const TAlphaColor kColors[] = {0xFF1E90FF, 0xFFDC143C, 0xFF228B22, 0xFFFF8C00, 0xFF8A2BE2,
                               0xFF008B8B, 0xFFB8860B, 0xFFFF1493, 0xFF2F4F4F, 0xFF6B8E23};

void WriteSessions(const TTempDataFolders &AFolders)
{
    const QString root = AFolders.SessionsPath() + QLatin1Char('/');
    QDir().mkpath(root + kSession25);
    QDir().mkpath(root + kSession60);
    // Two waxes on the short layout, some runs faster, some slower; the
    // fourth is hidden.
    const double friction25[] = {0.30, 0.33, 0.28, 0.36, 0.31, 0.26, 0.34, 0.29, 0.32, 0.27};
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("%1_%2").arg(i < 5 ? QStringLiteral("Мазь А") : QStringLiteral("Мазь Б")).arg(i % 5 + 1, 2, 10, QLatin1Char('0'));
        std::unique_ptr<TLSResult> r = MakeRun25(name, friction25[i], i != 3);
        r->Color = kColors[i];
        SaveRunInto(root + kSession25, *r);
    }
    const double friction60[] = {0.35, 0.40, 0.32, 0.45, 0.38, 0.30, 0.42, 0.36};
    for (int i = 0; i < 8; ++i) {
        TLSResult r;
        r.Descr = QStringLiteral("Лыжа %1").arg(i + 1);
        FillRun60(r, friction60[i]);
        r.Color = kColors[(i + 3) % 10];
        r.Active = i != 5;
        SaveRunInto(root + kSession60, r);
    }
}

struct TShot
{
    const char *Name;
    std::function<void(TfmKorvane &)> Action;
};

void Click(QAbstractButton *AButton)
{
    AButton->click();
}

void Save(QWidget &AWindow, const QString &AFile)
{
    QApplication::processEvents();
    AWindow.grab().save(AFile);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const QString all = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    QDir().mkpath(out);
    if (!all.isEmpty())
        QDir().mkpath(all);

    TTempDataFolders folders;
    WriteSessions(folders);
    TFakeClock clock;
    TFakeDialogService dialogs;
    const auto makeWindow = [&](bool ABar) {
        TKorvaneEnvironment env;
        env.Dialogs = &dialogs;
        env.Clock = &clock;
        env.Folders = &folders;
        env.RunBarAvailable = ABar;
        return std::make_unique<TfmKorvane>(env);
    };
    const auto open = [](TfmKorvane &AWindow, const QString &ASession) {
        Form(AWindow)->cbSession->setCurrentIndex(Form(AWindow)->cbSession->findText(ASession));
        AWindow.show();
    };

    // The window as on a 10-inch tablet (1280 x 800) and a laptop
    // (1920 x 1080), with the run bar; as a viewer without an adapter; and
    // on the smallest screen it is made for (1024 x 600).
    const struct {
        bool Bar;
        QSize Size;
        const char *File;
    } windows[] = {{true, {1280, 800}, "/main-window.png"},
                   {true, {1920, 1080}, "/main-window-1920x1080.png"},
                   {false, {1280, 800}, "/main-window-viewer.png"},
                   {true, {1024, 600}, "/main-window-1024x600.png"}};
    for (const auto &shot : windows) {
        std::unique_ptr<TfmKorvane> w = makeWindow(shot.Bar);
        w->resize(shot.Size);
        open(*w, kSession25);
        Save(*w, out + QLatin1String(shot.File));
    }

    // The README's English picture: the tablet's window under the English
    // translation. With a second folder, the settings window's pages and
    // the conditions dialog as well, in both languages.
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ru")}) {
        InstallUiTranslators(language);
        if (language == QStringLiteral("en")) {
            std::unique_ptr<TfmKorvane> w = makeWindow(true);
            w->resize(1280, 800);
            open(*w, kSession25);
            Save(*w, out + QStringLiteral("/main-window-en.png"));
        }
        if (all.isEmpty())
            continue;
        TfmSettings settings;
        for (int i = 0; i < settings.ui->TabControl1->count(); ++i) {
            if (!settings.ui->TabControl1->isTabVisible(i))
                continue;
            settings.ui->TabControl1->setCurrentIndex(i);
            settings.show();
            Save(settings, all + QStringLiteral("/settings-%1-%2.png").arg(language).arg(i));
        }
        TfmConditions conditions;
        conditions.Execute(kSession25, TSessionConditions(), [](TfmConditions *, int) {});
        Save(conditions, all + QStringLiteral("/conditions-%1.png").arg(language));
        conditions.reject();
        // The input dialog as "Изменить" of the list opens it: name and colour.
        TfmDlgInput input;
        TfmDlgInputParams params;
        params.StringValue = QStringLiteral("Мазь А_01");
        params.StringValueLabel = SessionTexts::ResultNameLabel();
        params.ColorValue = kColors[0];
        params.ColorValueLabel = SessionTexts::ResultColorLabel();
        input.Execute(SessionTexts::EditResultCaption(), {dvString, dvColor}, params, [](TfmDlgInput *, int) {});
        Save(input, all + QStringLiteral("/input-%1.png").arg(language));
        input.reject();
    }

    // Every mode in the order the buttons reach it from the start state.
    const std::vector<TShot> shots = {
        {"time-smooth", [](TfmKorvane &) {}},
        {"time-segments", [](TfmKorvane &w) { Click(Form(w)->Button1); }},
        {"time-timeaxis", [](TfmKorvane &w) { Click(Form(w)->Button7); }},
        {"time-best-segments", [](TfmKorvane &w) { Click(Form(w)->Button7); Click(Form(w)->btTime); }},
        {"time-best-smooth", [](TfmKorvane &w) { Click(Form(w)->Button1); }},
        {"time-bestseg-segments", [](TfmKorvane &w) { Click(Form(w)->btTime); }},
        {"time-bestseg-smooth", [](TfmKorvane &w) { Click(Form(w)->Button1); }},
        {"velocity-smooth", [](TfmKorvane &w) { Click(Form(w)->btVelo); }},
        {"velocity-segments", [](TfmKorvane &w) { Click(Form(w)->Button1); }},
        {"velocity-timeaxis", [](TfmKorvane &w) { Click(Form(w)->Button7); }},
        {"acc-timeaxis", [](TfmKorvane &w) { Click(Form(w)->btAcc); }},
        {"acc-segments", [](TfmKorvane &w) { Click(Form(w)->Button7); }},
        {"acc-smooth", [](TfmKorvane &w) { Click(Form(w)->Button1); }},
        {"accspeed-smooth", [](TfmKorvane &w) { Click(Form(w)->btAcc); }},
        {"accspeed-segments", [](TfmKorvane &w) { Click(Form(w)->Button1); }},
        {"accdiff-segments", [](TfmKorvane &w) { Click(Form(w)->btAcc); }},
        {"accdiff-smooth", [](TfmKorvane &w) { Click(Form(w)->Button1); }},
        {"zoomed", [](TfmKorvane &w) {
             Click(Form(w)->btTime);
             QApplication::processEvents();
             const QRect plot = Form(w)->Chart1->axisRect()->rect();
             Form(w)->Chart1->ZoomRect(QRect(plot.left() + plot.width() / 2, plot.top() + plot.height() / 8,
                                      plot.width() / 3, plot.height() / 3));
         }},
    };
    // The README's four: smoothed time on the short layout, and velocity,
    // acceleration over speed and time behind the best on the long one.
    const QStringList readme = {"25-time-smooth", "60-velocity-smooth", "60-accspeed-smooth", "60-time-best-segments"};
    for (const auto &[tag, session] : {std::pair{QStringLiteral("25"), kSession25}, std::pair{QStringLiteral("60"), kSession60}}) {
        std::unique_ptr<TfmKorvane> w = makeWindow(false);
        open(*w, session);
        for (const TShot &shot : shots) {
            shot.Action(*w);
            const QString name = tag + QLatin1Char('-') + QLatin1String(shot.Name);
            if (!all.isEmpty())
                Save(*w, all + QStringLiteral("/chart-") + name + QStringLiteral(".png"));
            if (readme.contains(name))
                Save(*w, out + QStringLiteral("/chart-") + name + QStringLiteral(".png"));
        }
    }
    return 0;
}
