// Renders the test plan into PNG files: the main window following a plan
// (1280 x 800 and 1024 x 600) and the plan's dialog:
//   xvfb-run -a build/tests/app/plan_screenshot docs/
#include "FakeClock.h"
#include "FakeDialogService.h"
#include "SampleRuns.h"
#include "TempDataFolders.h"

#include "analysis/PlanController.h"
#include "app/KorvaneFmA.h"
#include "dialogs/TestPlanFm.h"
#include "KorvaneForm.h"
#include "storage/SessionPlan.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    TTempDataFolders folders;
    const QString session = QStringLiteral("2026_12_13 Тест лыж");
    const QString folder = folders.SessionsPath() + QLatin1Char('/') + session;
    QDir().mkpath(folder);
    TSessionPlan plan;
    plan.Skis = QStringList{"Лыжа A", "Лыжа B", "Лыжа C"};
    plan.Reference = QStringLiteral("Эталон");
    plan.Rounds = 3;
    // Position 2 marks two runs as done; the two runs saved below are named after the first two
    // entries, the reference and then Лыжа A.
    plan.Position = 2;
    // The plan is written into the session folder before any window opens, so it is already there
    // when the session is chosen.
    plan.Save(folder + QStringLiteral("/session.ini"));
    // The two runs made so far.
    const char *names[] = {"Эталон01", "Лыжа A02"};
    const double friction[] = {0.30, 0.33};
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<TLSResult> r = MakeRun25(QString::fromUtf8(names[i]), friction[i], true);
        SaveRunInto(folder, *r);
    }

    TFakeClock clock;
    TFakeDialogService dialogs;
    const struct {
        QSize Size;
        const char *File;
    } shots[] = {{{1280, 800}, "/test-plan-window.png"}, {{1024, 600}, "/test-plan-window-1024x600.png"}};
    for (const auto &shot : shots) {
        TKorvaneEnvironment env;
        env.Dialogs = &dialogs;
        env.Clock = &clock;
        env.Folders = &folders;
        env.RunBarAvailable = true;
        TfmKorvane w(env);
        w.resize(shot.Size);
        // Choosing the session by its shown name is what makes the window read that folder, with
        // its plan and its two runs.
        Form(w)->cbSession->setCurrentIndex(Form(w)->cbSession->findText(session));
        w.show();
        QApplication::processEvents();
        w.grab().save(out + QLatin1String(shot.File));
    }

    TfmTestPlan dlg;
    dlg.setWindowTitle(QStringLiteral("План теста: %1").arg(session));
    // The dialog gets the same plan with the reference-between order, set only after the file was
    // saved, so the window shots keep the order the file holds.
    plan.Order = TPlanOrder::poReferenceBetween;
    dlg.SetPlan(plan);
    dlg.show();
    QApplication::processEvents();
    dlg.grab().save(out + QStringLiteral("/test-plan-dialog.png"));
    return 0;
}
