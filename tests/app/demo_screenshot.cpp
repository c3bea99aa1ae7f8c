// Renders what a new user meets into PNG files: the empty first start
// without an adapter, which offers the demo device and the demo session;
// a demo run finished on the chart; and the help window. Each window at
// 1280 x 800 and 1024 x 600:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/app/demo_screenshot docs/
#include "FakeAdapterWatch.h"
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "KorvaneForm.h"
#include "ManualTimer.h"
#include "TempDataFolders.h"

#include "app/KorvaneFmA.h"
#include "device/DemoDevice.h"
#include "dialogs/HelpViewer.h"
#include "timing/RunController.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QUrl>

namespace {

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
    QDir().mkpath(out);

    for (const QSize size : {QSize(1280, 800), QSize(1024, 600)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        TTempDataFolders folders;
        TFakeClock clock(5000);
        TFakeDialogService dialogs;
        TFakeAdapterWatch adapter(false);
        TManualTimer *replies = nullptr;
        TManualTimer *commands = nullptr;
        TKorvaneEnvironment env;
        env.Dialogs = &dialogs;
        env.Clock = &clock;
        env.Folders = &folders;
        env.Adapter = &adapter;
        env.HelpUrl = QUrl::fromLocalFile(QStringLiteral(QUORVEL_HELP_PAGE)).toString();
        env.DemoSessionsPath = QStringLiteral(QUORVEL_DEMO_SESSIONS);
        env.MakeDemoConnection = [&]() {
            auto c = std::make_unique<TManualTimer>(clock);
            auto r = std::make_unique<TManualTimer>(clock);
            commands = c.get();
            replies = r.get();
            return std::make_unique<TDemoDevice>(clock, std::move(c), std::move(r), 17);
        };
        TfmKorvane w(env);
        w.resize(size);
        w.show();
        Save(w, out + QStringLiteral("/first-start-") + tag + QStringLiteral(".png"));

        // The demo session, the demo device, one run from "Старт" to saved.
        w.findChild<QPushButton *>(QStringLiteral("btDemoSession"))->click();
        w.findChild<QPushButton *>(QStringLiteral("btDemoDevice"))->click();
        w.Runs().Timer1Timer();
        w.UpdateForm();
        Form(w)->btStart->click();
        // Halfway: the circles of the reflectors passed.
        for (int i = 0; i < 4 && replies; ++i)
            replies->Tick();
        Save(w, out + QStringLiteral("/demo-run-armed-") + tag + QStringLiteral(".png"));
        for (int i = 0; i < 200 && replies && w.Runs().Mode() == TLSMode::lsmMeasure; ++i)
            replies->Tick();
        w.Runs().Timer1Timer();
        if (commands)
            commands->Tick();
        Save(w, out + QStringLiteral("/demo-run-") + tag + QStringLiteral(".png"));

        w.ShowHelp();
        w.HelpWindow()->resize(size.width() * 3 / 4, size.height() * 9 / 10);
        Save(*w.HelpWindow(), out + QStringLiteral("/help-viewer-") + tag + QStringLiteral(".png"));
        w.HelpWindow()->close();
    }
    return 0;
}
